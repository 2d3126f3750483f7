// The CLAP build in a small host of our own on the CLAP headers: it loads the built file, gives
// the plugin a preset file through its state, plays a CLAP note event at a frame within the
// block, and hears the renderer's sound for the key; a damaged state is refused and reported.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "clap/entry.h"
#include "clap/events.h"
#include "clap/ext/params.h"
#include "clap/ext/state.h"
#include "clap/host.h"
#include "clap/plugin-factory.h"
#include "clap/process.h"
#include "plugin_fixture.h"

namespace murmitron::plugin_test {
namespace {

// Sample rate and block size passed to activate; blocks always have kBlock frames.
constexpr double kRate = 44100.0;
constexpr uint32_t kBlock = 256;
// Float samples times this value give the int16 scale of the expected render.
constexpr float kFullScale = 32768.0F;
// Separator between the keys and values in the saved state.
constexpr char kStateSeparator = '\0';

// Returning null gives the plugin no host extensions.
const void* NoExtension(const clap_host_t*, const char*) { return nullptr; }
void Nothing(const clap_host_t*) {}

// The plugin's state as the framework writes it: keys and values between \0 separators.
struct Buffer {
  std::string Bytes;
  size_t Read = 0;
};

class ClapHost {
 public:
  // Loads the built file, inits the entry with its path, requires a factory with exactly one
  // plugin, then creates, inits, activates (1 to kBlock frames) and starts processing it before
  // fetching the params and state extensions. Any failing step throws std::runtime_error.
  ClapHost() {
    library_ = dlopen(MURMITRON_CLAP_FILE, RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) throw std::runtime_error(dlerror());
    entry_ = static_cast<const clap_plugin_entry_t*>(dlsym(library_, "clap_entry"));
    if (entry_ == nullptr || !entry_->init(MURMITRON_CLAP_FILE)) {
      throw std::runtime_error("no CLAP entry");
    }
    const auto* factory = static_cast<const clap_plugin_factory_t*>(
        entry_->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr || factory->get_plugin_count(factory) != 1) {
      throw std::runtime_error("no CLAP plugin");
    }
    const clap_plugin_descriptor_t* descriptor = factory->get_plugin_descriptor(factory, 0);
    id_ = descriptor->id;
    host_.clap_version = CLAP_VERSION;
    host_.name = "murmitron-test";
    host_.vendor = "murmitron";
    host_.url = "";
    host_.version = "1";
    host_.get_extension = NoExtension;
    host_.request_restart = Nothing;
    host_.request_process = Nothing;
    host_.request_callback = Nothing;
    plugin_ = factory->create_plugin(factory, &host_, descriptor->id);
    if (plugin_ == nullptr || !plugin_->init(plugin_)) throw std::runtime_error("no instance");
    if (!plugin_->activate(plugin_, kRate, 1, kBlock)) throw std::runtime_error("no activation");
    plugin_->start_processing(plugin_);
    params_ = static_cast<const clap_plugin_params_t*>(
        plugin_->get_extension(plugin_, CLAP_EXT_PARAMS));
    state_ = static_cast<const clap_plugin_state_t*>(
        plugin_->get_extension(plugin_, CLAP_EXT_STATE));
  }
  // Undoes the constructor's steps in reverse order.
  ~ClapHost() {
    plugin_->stop_processing(plugin_);
    plugin_->deactivate(plugin_);
    plugin_->destroy(plugin_);
    entry_->deinit();
    dlclose(library_);
  }

  std::string Id() const { return id_; }

  // One block; a note-on at `noteAt` when it is not negative.
  void Run(int32_t noteAt = -1, int16_t key = 60, bool off = false) {
    std::vector<float> left(kBlock), right(kBlock);
    float* channels[2] = {left.data(), right.data()};
    clap_audio_buffer_t output{};
    output.data32 = channels;
    output.channel_count = 2;
    clap_event_note_t note{};
    note.header = {sizeof(note), static_cast<uint32_t>(std::max(noteAt, 0)), CLAP_CORE_EVENT_SPACE_ID,
                   static_cast<uint16_t>(off ? CLAP_EVENT_NOTE_OFF : CLAP_EVENT_NOTE_ON), 0};
    note.note_id = -1;
    note.port_index = 0;
    note.channel = 0;
    note.key = key;
    note.velocity = 1.0;
    struct Events {
      const clap_event_header_t* Note;
      uint32_t Count;
    } events{&note.header, noteAt >= 0 ? 1u : 0u};
    clap_input_events_t in{&events,
                           [](const clap_input_events_t* list) {
                             return static_cast<const Events*>(list->ctx)->Count;
                           },
                           [](const clap_input_events_t* list, uint32_t) {
                             return static_cast<const Events*>(list->ctx)->Note;
                           }};
    // Events the plugin sends out are accepted and dropped.
    clap_output_events_t out{nullptr, [](const clap_output_events_t*, const clap_event_header_t*) {
                               return true;
                             }};
    clap_process_t process{};
    // -1 marks the steady time as unknown.
    process.steady_time = -1;
    process.frames_count = kBlock;
    process.audio_outputs = &output;
    process.audio_outputs_count = 1;
    process.in_events = &in;
    process.out_events = &out;
    plugin_->process(plugin_, &process);
    Left.insert(Left.end(), left.begin(), left.end());
    Right.insert(Right.end(), right.begin(), right.end());
  }

  // Looks the parameter up by display name with a linear search over all of them; throws when no
  // parameter has that name.
  double Param(const std::string& name) {
    for (uint32_t i = 0; i < params_->count(plugin_); ++i) {
      clap_param_info_t info{};
      params_->get_info(plugin_, i, &info);
      if (name == info.name) {
        double value = 0.0;
        params_->get_value(plugin_, info.id, &value);
        return value;
      }
    }
    throw std::runtime_error("no parameter " + name);
  }

  void WaitForRenders() {
    // Runs blocks until "Keys rendering" reads 0 on two checks in a row, or gives up after 5000
    // tries, sleeping 5 ms after each one.
    for (int i = 0, quiet = 0; i < 5000 && quiet < 2; ++i) {
      Run();
      quiet = Param("Keys rendering") == 0.0 ? quiet + 1 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::string Save() {
    Buffer buffer;
    // Appends everything the plugin writes and reports that it was all written.
    clap_ostream_t stream{&buffer, [](const clap_ostream_t* s, const void* data, uint64_t size) {
                            static_cast<Buffer*>(s->ctx)->Bytes.append(
                                static_cast<const char*>(data), size);
                            return static_cast<int64_t>(size);
                          }};
    EXPECT_TRUE(state_->save(plugin_, &stream));
    return buffer.Bytes;
  }
  bool Load(const std::string& bytes) {
    Buffer buffer{bytes, 0};
    clap_istream_t stream{&buffer, [](const clap_istream_t* s, void* data, uint64_t size) {
                            auto* b = static_cast<Buffer*>(s->ctx);
                            // Returns at most the bytes left; 0 signals the end of the stream.
                            const size_t count = std::min<size_t>(size, b->Bytes.size() - b->Read);
                            std::memcpy(data, b->Bytes.data() + b->Read, count);
                            b->Read += count;
                            return static_cast<int64_t>(count);
                          }};
    return state_->load(plugin_, &stream);
  }

  std::vector<float> Left, Right;

 private:
  void* library_ = nullptr;
  const clap_plugin_entry_t* entry_ = nullptr;
  clap_host_t host_{};
  const clap_plugin_t* plugin_ = nullptr;
  const clap_plugin_params_t* params_ = nullptr;
  const clap_plugin_state_t* state_ = nullptr;
  std::string id_;
};

// The saved state with one value replaced.
std::string WithValue(const std::string& state, const std::string& key, const std::string& value) {
  // The key must be followed by the separator; everything from the end of that marker up to the
  // next separator is replaced, e.g. "sound\0OLD\0" with "" becomes "sound\0\0".
  const std::string marker = key + kStateSeparator;
  const size_t at = state.find(marker);
  EXPECT_NE(at, std::string::npos) << key;
  const size_t start = at + marker.size();
  const size_t end = state.find(kStateSeparator, start);
  return state.substr(0, start) + value + state.substr(end);
}

TEST(ClapPlugin, APresetFileInTheStatePlaysTheRenderersSoundForTheKey) {
  const std::string preset = GoldenPreset("filters.mrp");
  const std::vector<int16_t> expected = PlayLoop(RenderedKey(preset, 62));
  ClapHost host;
  EXPECT_EQ(host.Id(), "org.murmitron.instrument");
  host.WaitForRenders();
  // Only the preset file: no sound of its own, no parameter values of the sound saved before.
  std::string state = WithValue(WithValue(host.Save(), "preset_file", preset), "sound", "");
  // Cuts the state at the parameters marker, so no saved parameter values are loaded.
  state = state.substr(0, state.find("__dpf_parameters_begin__")) + "\xfe";
  ASSERT_TRUE(host.Load(state));
  host.WaitForRenders();
  host.Run(30, 62);
  host.Run(0, 62, true);
  host.WaitForRenders();
  // The measured note starts 30 frames into the next block, counted from all the samples gathered
  // so far.
  const size_t start = host.Left.size() + 30;
  host.Run(30, 62);
  while (host.Left.size() < start + expected.size()) host.Run();
  size_t mismatches = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    // Every left sample, scaled to the int16 range, must equal the render exactly, and the right
    // channel must match the left.
    if (host.Left[start + i] * kFullScale != expected[i] ||
        host.Right[start + i] != host.Left[start + i]) {
      ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0u);
}

TEST(ClapPlugin, ADamagedSoundIsRefusedAndReported) {
  ClapHost host;
  host.WaitForRenders();
  EXPECT_EQ(host.Param("State refused"), 0.0);
  // A damaged sound value still loads without error; the refusal shows only in the parameter after
  // the next block.
  EXPECT_TRUE(host.Load(WithValue(host.Save(), "sound", "TVVSTVNORDF-damaged")));
  host.Run();
  EXPECT_EQ(host.Param("State refused"), 1.0);
}

}  // namespace
}  // namespace murmitron::plugin_test
