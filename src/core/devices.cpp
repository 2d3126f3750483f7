#include "core/devices.h"

#include <algorithm>

namespace murmitron {
namespace {

constexpr size_t kMaxRowNameBytes = 31;
// A UTF-8 continuation byte is 10xxxxxx.
constexpr unsigned char kUtf8TagMask = 0xC0;
constexpr unsigned char kUtf8ContinuationTag = 0x80;

}  // namespace

std::string DeviceRowName(const std::string& name) {
  size_t end = std::min(name.size(), kMaxRowNameBytes);
  // Cutting in front of a continuation byte would split a character.
  while (end > 0 && end < name.size() &&
         (static_cast<unsigned char>(name[end]) & kUtf8TagMask) == kUtf8ContinuationTag) {
    --end;
  }
  return name.substr(0, end);
}

}  // namespace murmitron
