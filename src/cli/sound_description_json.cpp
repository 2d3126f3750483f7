/*
 * Builds one JSON object line by hand: Number rounds values to fixed decimals, Quoted escapes
 * strings, and JsonObject appends key-value pairs in call order, writing absent optional values as
 * null. DescriptionJson adds the fields in a fixed order, and the pitch fields only when a pitch
 * was found.
 */
#include "cli/sound_description_json.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "analysis/spectrum.h"
#include "core/labels.h"
#include "engine/sample_buffer.h"

namespace murmitron::cli {
namespace {

constexpr int kDbDecimals = 2;
constexpr int kSecondsDecimals = 4;
constexpr int kHzDecimals = 1;
constexpr int kRatioDecimals = 4;

std::string Number(double value, int decimals) {
  // A value that rounds to zero prints without a sign ("-0.00" reads as a fault).
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0.0;
  char text[64];
  // %.*f takes the decimals from the argument: Number(1.23456, 2) gives "1.23", and Number(-0.004,
  // 2) was zeroed above because 0.004 is below 0.005, giving "0.00".
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

class JsonObject {
 public:
  void Add(const char* key, const std::string& json) {
    // The first pair opens the brace; each later pair is preceded by a comma.
    text_ += text_.empty() ? "{" : ",";
    text_ += Quoted(key) + ":" + json;
  }
  void Add(const char* key, const std::optional<double>& value, int decimals) {
    Add(key, value ? Number(*value, decimals) : "null");
  }
  void Add(const char* key, const std::vector<std::optional<double>>& values, int decimals) {
    std::string list = "[";
    for (size_t i = 0; i < values.size(); ++i) {
      if (i > 0) list += ",";
      list += values[i] ? Number(*values[i], decimals) : "null";
    }
    Add(key, list + "]");
  }
  // Closes the brace; an object with nothing added prints as {}.
  std::string Text() const { return text_.empty() ? "{}" : text_ + "}"; }

 private:
  std::string text_;
};

}  // namespace

std::string DescriptionJson(const std::string& file, const analysis::SoundDescription& d) {
  JsonObject json;
  json.Add("file", Quoted(file));
  json.Add("samples", std::to_string(d.Samples));
  json.Add("seconds", d.Seconds, kSecondsDecimals);
  json.Add("peak_dbfs", d.Level.PeakDbfs, kDbDecimals);
  json.Add("rms_dbfs", d.Level.RmsDbfs, kDbDecimals);
  json.Add("loudness_lufs", d.Level.LoudnessLufs, kDbDecimals);
  json.Add("true_peak_dbtp", d.Level.TruePeakDbtp, kDbDecimals);
  json.Add("audible_seconds", d.AudibleSeconds, kSecondsDecimals);
  json.Add("attack_seconds", d.Envelope.AttackSeconds, kSecondsDecimals);
  json.Add("decay_seconds", d.Envelope.DecaySeconds, kSecondsDecimals);
  json.Add("centroid_hz", d.Spectral.MeanCentroidHz, kHzDecimals);
  json.Add("flatness", d.Spectral.MeanFlatness, kRatioDecimals);
  // The time between spectrum frames: the hop in samples divided by the sample rate.
  json.Add("frame_seconds", static_cast<double>(analysis::kShapeHop) / kSampleRate,
           kSecondsDecimals);
  json.Add("centroid_hz_frames", d.Spectral.CentroidHz, kHzDecimals);
  json.Add("flatness_frames", d.Spectral.Flatness, kRatioDecimals);
  // Written as a bare JSON literal, not quoted.
  json.Add("pitched", d.Pitch ? "true" : "false");
  if (d.Pitch) {
    json.Add("fundamental_hz", d.Pitch->Hz, kHzDecimals);
    json.Add("note", Quoted(NoteName(analysis::NearestKey(d.Pitch->Hz))));
    json.Add("pitch_start_hz", d.Pitch->StartHz, kHzDecimals);
    json.Add("pitch_end_hz", d.Pitch->EndHz, kHzDecimals);
    json.Add("glide", Quoted(std::string(analysis::GlideName(d.Pitch->Direction))));
    // The glide in semitones keeps two decimals, like the levels.
    json.Add("glide_semitones", d.Pitch->GlideSemitones, kDbDecimals);
  }
  return json.Text();
}

}  // namespace murmitron::cli
