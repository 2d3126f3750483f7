/*
 * A small LV2 host for the plugin tests, built on lilv. The constructor maps URIs into a table,
 * loads the bundle, instantiates the one plugin and binds every port to a buffer this object owns.
 * Run then forges queued MIDI and atoms into the event input, runs one block, performs any worker
 * requests the run scheduled, and appends the first two audio ports to Left and Right. Save and
 * Restore pass state through SavedState, which is keyed by URI strings rather than URIDs. Presets
 * are found in the loaded world by their rdfs:label.
 */
#include "lv2_host.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>
#include <lv2/presets/presets.h>
#include <lv2/midi/midi.h>
#include <lv2/state/state.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace murmitron::plugin_test {
namespace {

// The only plugin looked up in the bundle; it is also the prefix of the preset file state key.
constexpr char kPluginUri[] = "urn:murmitron:instrument";
// Bytes for each atom port's buffer; everything forged into one Run must fit in it.
constexpr size_t kAtomCapacity = 1 << 16;
// WaitForRenders runs 256-frame blocks and sleeps 5 ms after each, for at most 30000 steps, which
// is about 150 s of sleeping before it gives up.
constexpr uint32_t kWaitBlock = 256;
constexpr auto kWaitStep = std::chrono::milliseconds(5);
constexpr int kMostWaitSteps = 30000;

struct Retrieval {
  Lv2Host* Host;
  const SavedState* State;
  LV2_URID_Map* Map;
  LV2_URID_Unmap* Unmap;
  std::vector<uint8_t> Bytes;
};

}  // namespace

// True only around lilv_instance_run on the calling thread, so code running on that same thread
// can tell that it is inside the plugin's run.
thread_local bool Lv2Host::InRun = false;

// Linear search. A URID is its index plus one, so 0 is never handed out: the first URI gets 1 and
// the second gets 2. An unknown URI is appended.
LV2_URID Lv2Host::Map(LV2_URID_Map_Handle handle, const char* uri) {
  auto& uris = static_cast<Lv2Host*>(handle)->uris_;
  for (size_t i = 0; i < uris.size(); ++i) {
    if (uris[i] == uri) return static_cast<LV2_URID>(i + 1);
  }
  uris.emplace_back(uri);
  return static_cast<LV2_URID>(uris.size());
}

// Returns nullptr for 0 and for ids never issued.
const char* Lv2Host::Unmap(LV2_URID_Unmap_Handle handle, LV2_URID urid) {
  auto& uris = static_cast<Lv2Host*>(handle)->uris_;
  return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

// The options point at blockLength_ and rate_, so both must be set before instantiation. Both the
// maximum and the nominal block length report maxBlock, and the list ends with an all-zero entry.
Lv2Host::Lv2Host(const std::string& bundle, double rate, uint32_t maxBlock) : maxBlock_(maxBlock) {
  // Every URI the host maps is mapped up front, so that the plugin's run never grows the table.
  uris_.reserve(1024);
  map_ = {this, &Lv2Host::Map};
  unmap_ = {this, &Lv2Host::Unmap};
  mapFeature_ = {LV2_URID__map, &map_};
  unmapFeature_ = {LV2_URID__unmap, &unmap_};
  blockLength_ = static_cast<int32_t>(maxBlock);
  rate_ = static_cast<float>(rate);
  const LV2_URID intType = Map(this, LV2_ATOM__Int);
  options_ = {
      {LV2_OPTIONS_INSTANCE, 0, Map(this, LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), intType,
       &blockLength_},
      {LV2_OPTIONS_INSTANCE, 0, Map(this, LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t),
       intType, &blockLength_},
      {LV2_OPTIONS_INSTANCE, 0, Map(this, LV2_PARAMETERS__sampleRate), sizeof(float),
       Map(this, LV2_ATOM__Float), &rate_},
      {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  optionsFeature_ = {LV2_OPTIONS__options, options_.data()};
  schedule_ = {this, &Lv2Host::Schedule};
  workerFeature_ = {LV2_WORKER__schedule, &schedule_};
  features_ = {&mapFeature_, &unmapFeature_, &optionsFeature_, &workerFeature_, nullptr};
  lv2_atom_forge_init(&forge_, &map_);

  world_ = lilv_world_new();
  const std::string uri = "file://" + bundle + (bundle.back() == '/' ? "" : "/");
  LilvNode* bundleNode = lilv_new_uri(world_, uri.c_str());
  lilv_world_load_bundle(world_, bundleNode);
  lilv_node_free(bundleNode);
  LilvNode* pluginUri = lilv_new_uri(world_, kPluginUri);
  plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), pluginUri);
  lilv_node_free(pluginUri);
  if (plugin_ == nullptr) throw std::runtime_error("no plugin in " + bundle);
  instance_ = lilv_plugin_instantiate(plugin_, rate, features_.data());
  if (instance_ == nullptr) throw std::runtime_error("the plugin did not instantiate");

  LilvNode* audio = lilv_new_uri(world_, LILV_URI_AUDIO_PORT);
  LilvNode* control = lilv_new_uri(world_, LILV_URI_CONTROL_PORT);
  LilvNode* atom = lilv_new_uri(world_, LV2_ATOM__AtomPort);
  LilvNode* input = lilv_new_uri(world_, LILV_URI_INPUT_PORT);
  const uint32_t count = lilv_plugin_get_num_ports(plugin_);
  std::vector<float> defaults(count), minima(count), maxima(count);
  // lilv leaves a default NaN when a port declares none; such controls start at 0 below.
  lilv_plugin_get_port_ranges_float(plugin_, minima.data(), maxima.data(), defaults.data());
  for (uint32_t i = 0; i < count; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
    const bool isInput = lilv_port_is_a(plugin_, port, input);
    if (lilv_port_is_a(plugin_, port, audio)) {
      // Every audio port gets a maxBlock-long buffer. Run copies ports 0 and 1 of this list, so
      // the plugin needs at least two audio ports.
      audioOut_.push_back({i, std::vector<float>(maxBlock_)});
      lilv_instance_connect_port(instance_, i, audioOut_.back().Audio.data());
    } else if (lilv_port_is_a(plugin_, port, control)) {
      const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin_, port));
      // The value lives on the heap, so the pointer given to the plugin does not move when
      // controls_ changes.
      auto value = std::make_unique<float>(std::isnan(defaults[i]) ? 0.0F : defaults[i]);
      lilv_instance_connect_port(instance_, i, value.get());
      controls_[symbol] = std::make_pair(i, std::move(value));
    } else if (lilv_port_is_a(plugin_, port, atom)) {
      // Only the first input atom port receives the forged event sequence. Later inputs and every
      // output share otherAtoms_ and receive nothing.
      if (isInput && eventIn_ == UINT32_MAX) {
        eventIn_ = i;
        eventBuffer_.resize(kAtomCapacity);
        lilv_instance_connect_port(instance_, i, eventBuffer_.data());
      } else {
        otherAtoms_.emplace_back(kAtomCapacity);
        otherAtomPorts_.push_back(i);
        lilv_instance_connect_port(instance_, i, otherAtoms_.back().data());
      }
    }
  }
  for (LilvNode* node : {audio, control, atom, input}) lilv_node_free(node);
  // The MIDI type and the sequence's own are mapped now, before any run.
  Map(this, LV2_MIDI__MidiEvent);
  Map(this, LV2_ATOM__Sequence);
  Map(this, LV2_ATOM__Chunk);
  lilv_instance_activate(instance_);
}

Lv2Host::~Lv2Host() {
  if (instance_ != nullptr) {
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
  }
  if (presets_ != nullptr) lilv_nodes_free(presets_);
  lilv_world_free(world_);
}

// Throws when frames exceeds maxBlock. Each MIDI event is three bytes at its own frame, and queued
// atoms follow it at frame 0. Without an event input port, the events are dropped and the queue is
// kept for later.
void Lv2Host::Run(uint32_t frames, const std::vector<MidiAt>& events) {
  if (frames > maxBlock_) throw std::runtime_error("block longer than the host's buffers");
  if (eventIn_ != UINT32_MAX) {
    lv2_atom_forge_set_buffer(&forge_, eventBuffer_.data(), eventBuffer_.size());
    LV2_Atom_Forge_Frame frame;
    lv2_atom_forge_sequence_head(&forge_, &frame, 0);
    const LV2_URID midi = Map(this, LV2_MIDI__MidiEvent);
    for (const MidiAt& event : events) {
      lv2_atom_forge_frame_time(&forge_, event.Frame);
      lv2_atom_forge_atom(&forge_, 3, midi);
      lv2_atom_forge_write(&forge_, event.Bytes, 3);
    }
    for (const std::vector<uint8_t>& bytes : pendingAtoms_) {
      const auto* atom = reinterpret_cast<const LV2_Atom*>(bytes.data());
      lv2_atom_forge_frame_time(&forge_, 0);
      lv2_atom_forge_atom(&forge_, atom->size, atom->type);
      lv2_atom_forge_write(&forge_, atom + 1, atom->size);
    }
    pendingAtoms_.clear();
    lv2_atom_forge_pop(&forge_, &frame);
  }
  // Output sequences say how much room they have, as a host sets them before each run.
  const LV2_URID chunk = Map(this, LV2_ATOM__Chunk);
  for (std::vector<uint8_t>& buffer : otherAtoms_) {
    auto* header = reinterpret_cast<LV2_Atom*>(buffer.data());
    header->type = chunk;
    header->size = static_cast<uint32_t>(buffer.size() - sizeof(LV2_Atom));
  }
  InRun = true;
  lilv_instance_run(instance_, frames);
  InRun = false;
  // Worker requests run here, on the caller's thread, after the block has finished.
  DoScheduledWork();
  // Left and Right grow by `frames` on every run and are never cleared here.
  Left.insert(Left.end(), audioOut_[0].Audio.begin(), audioOut_[0].Audio.begin() + frames);
  Right.insert(Right.end(), audioOut_[1].Audio.begin(), audioOut_[1].Audio.begin() + frames);
}

// Copies `size` bytes. Run later reads the body length from the atom's own header, so `size` must
// cover the header and the body.
void Lv2Host::SendAtom(const void* atom, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(atom);
  pendingAtoms_.emplace_back(bytes, bytes + size);
}

LV2_Worker_Status Lv2Host::Schedule(LV2_Worker_Schedule_Handle handle, uint32_t size,
                                   const void* data) {
  // Only a test's own requests come here, outside the counted run.
  const auto* bytes = static_cast<const uint8_t*>(data);
  static_cast<Lv2Host*>(handle)->scheduled_.emplace_back(bytes, bytes + size);
  return LV2_WORKER_SUCCESS;
}

// Requests run in the order they were scheduled. Responses are discarded, and the queue is emptied
// afterwards.
void Lv2Host::DoScheduledWork() {
  if (scheduled_.empty()) return;
  const auto* worker = static_cast<const LV2_Worker_Interface*>(
      lilv_instance_get_extension_data(instance_, LV2_WORKER__interface));
  for (const std::vector<uint8_t>& request : scheduled_) {
    worker->work(
        lilv_instance_get_handle(instance_),
        [](LV2_Worker_Respond_Handle, uint32_t, const void*) { return LV2_WORKER_SUCCESS; },
        nullptr, static_cast<uint32_t>(request.size()), request.data());
  }
  scheduled_.clear();
}

// std::map::at throws std::out_of_range for a symbol the plugin does not have.
void Lv2Host::SetControl(const std::string& symbol, float value) {
  *controls_.at(symbol).second = value;
}

float Lv2Host::Control(const std::string& symbol) const { return *controls_.at(symbol).second; }

// Succeeds once "rendering" reads 0 after two runs in a row, and any nonzero reading resets the
// count. Readings 1, 0, 1, 0, 0 return true on the fifth run; false comes only after
// kMostWaitSteps runs.
bool Lv2Host::WaitForRenders() {
  bool idle = false;
  // The count is only reported after a run; two quiet runs in a row make sure it is fresh.
  for (int step = 0, quiet = 0; step < kMostWaitSteps && quiet < 2; ++step) {
    Run(kWaitBlock);
    quiet = Control("rendering") == 0.0F ? quiet + 1 : 0;
    // The worker looks for requests every few milliseconds.
    std::this_thread::sleep_for(kWaitStep);
    idle = quiet >= 2;
  }
  return idle;
}

std::string Lv2Host::PresetFileKey() const { return std::string(kPluginUri) + "#preset_file"; }

// Keys and types are stored as unmapped URI strings, so a SavedState can be restored into another
// host with different URID numbers. A key saved twice keeps its last value.
SavedState Lv2Host::Save() {
  const auto* state = static_cast<const LV2_State_Interface*>(
      lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
  SavedState saved;
  struct Store {
    Lv2Host* Host;
    SavedState* Out;
  } store{this, &saved};
  state->save(
      lilv_instance_get_handle(instance_),
      [](LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
         uint32_t) -> LV2_State_Status {
        auto* s = static_cast<Store*>(handle);
        const auto* bytes = static_cast<const uint8_t*>(value);
        s->Out->Values[Unmap(s->Host, key)] = {Unmap(s->Host, type),
                                              std::vector<uint8_t>(bytes, bytes + size)};
        return LV2_STATE_SUCCESS;
      },
      &store, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features_.data());
  return saved;
}

// Writes state.ttl into `folder`. True only when lilv_state_save returns 0.
bool Lv2Host::SaveStateBundle(const std::string& folder) {
  LilvState* state = lilv_state_new_from_instance(plugin_, instance_, &map_, nullptr, nullptr,
                                                  nullptr, folder.c_str(), nullptr, nullptr,
                                                  LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                                  features_.data());
  if (state == nullptr) return false;
  const int result =
      lilv_state_save(world_, &map_, &unmap_, state, nullptr, folder.c_str(), "state.ttl");
  lilv_state_free(state);
  return result == 0;
}

// A key missing from `state` returns nullptr to the plugin. Every value found is reported as POD
// and portable, and its type is remapped, which may append a URI. The returned pointers point into
// `state`, which stays alive for the whole call.
bool Lv2Host::Restore(const SavedState& state) {
  const auto* interface = static_cast<const LV2_State_Interface*>(
      lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
  struct Fetch {
    Lv2Host* Host;
    const SavedState* State;
  } fetch{this, &state};
  const LV2_State_Status status = interface->restore(
      lilv_instance_get_handle(instance_),
      [](LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
         uint32_t* flags) -> const void* {
        auto* f = static_cast<Fetch*>(handle);
        const auto found = f->State->Values.find(Unmap(f->Host, key));
        if (found == f->State->Values.end()) return nullptr;
        *size = found->second.second.size();
        *type = Map(f->Host, found->second.first.c_str());
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return found->second.second.data();
      },
      &fetch, 0, features_.data());
  return status == LV2_STATE_SUCCESS;
}

}  // namespace murmitron::plugin_test

namespace murmitron::plugin_test {

// The preset nodes are fetched once and cached in presets_, which the destructor frees. Labels are
// looked up again on every call, only the first one is used, and a preset without a label is left
// out.
std::vector<std::pair<const LilvNode*, std::string>> Lv2Host::Presets() {
  if (presets_ == nullptr) {
    LilvNode* preset = lilv_new_uri(world_, LV2_PRESETS__Preset);
    presets_ = lilv_plugin_get_related(plugin_, preset);
    lilv_node_free(preset);
  }
  std::vector<std::pair<const LilvNode*, std::string>> found;
  LilvNode* label = lilv_new_uri(world_, LILV_NS_RDFS "label");
  LILV_FOREACH(nodes, i, presets_) {
    const LilvNode* node = lilv_nodes_get(presets_, i);
    LilvNodes* labels = lilv_world_find_nodes(world_, node, label, nullptr);
    if (labels != nullptr && lilv_nodes_size(labels) > 0) {
      found.emplace_back(node, lilv_node_as_string(lilv_nodes_get_first(labels)));
    }
    lilv_nodes_free(labels);
  }
  lilv_node_free(label);
  return found;
}

std::vector<std::string> Lv2Host::PresetLabels() {
  std::vector<std::string> labels;
  for (const auto& [node, label] : Presets()) labels.push_back(label);
  return labels;
}

// Restores the first preset whose label matches. Any worker requests the restore scheduled are
// done before returning. False when no label matches or lilv cannot build the state.
bool Lv2Host::LoadPreset(const std::string& label) {
  for (const auto& [node, name] : Presets()) {
    if (name != label) continue;
    lilv_world_load_resource(world_, node);
    LilvState* state = lilv_state_new_from_world(world_, &map_, node);
    if (state == nullptr) return false;
    lilv_state_restore(state, instance_, nullptr, nullptr, 0, features_.data());
    lilv_state_free(state);
    DoScheduledWork();
    return true;
  }
  return false;
}

}  // namespace murmitron::plugin_test
