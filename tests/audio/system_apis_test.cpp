#include "audio/system_apis.h"

#include <gtest/gtest.h>

#include <string>

namespace murmitron {
namespace {

TEST(DeviceRowNameTest, NamesAreCutTo31BytesWithoutSplittingACharacter) {
  const std::string kThirtyOne(31, 'a');
  const struct {
    std::string Name, Row;
  } kCases[] = {
      {"system", "system"},
      {kThirtyOne, kThirtyOne},
      {kThirtyOne + "bc", kThirtyOne},
      // "é" is two bytes; the first would be the 31st.
      {std::string(30, 'a') + "\xC3\xA9" + "z", std::string(30, 'a')},
      {std::string(29, 'a') + "\xC3\xA9" + "z", std::string(29, 'a') + "\xC3\xA9"},
  };
  for (const auto& c : kCases) EXPECT_EQ(DeviceRowName(c.Name), c.Row) << c.Name;
}

}  // namespace
}  // namespace murmitron
