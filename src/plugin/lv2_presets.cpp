// Build step: the factory library as the LV2 bundle's presets. Every preset file below the
// folder given becomes one pset:Preset whose state is the plugin's own state after loading that
// file (the sound with its samples), so a host's preset menu gives exactly what "preset file"
// gives. Writes presets.ttl, and the lines the bundle's manifest needs to list them.
// Run from the folder that holds the samples the presets name.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "extra/String.hpp"
#include "plugin/key_renderer.h"
#include "plugin/sound_archive.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPluginUri[] = "urn:murmitron:instrument";
constexpr char kSoundKey[] = "urn:distrho:sound";

// "Kick/Kick - High 808.mrp" as a name fit for a URI: letters and digits kept, the rest "-".
std::string Slug(const std::string& text) {
  std::string slug;
  for (const char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (plain) {
      slug.push_back(c);
    } else if (!slug.empty() && slug.back() != '-') {
      slug.push_back('-');
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: murmitron_lv2_presets PRESET_FOLDER PRESETS_TTL MANIFEST_LINES\n", stderr);
    return 2;
  }
  const fs::path root = argv[1];
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".mrp") files.push_back(entry);
  }
  // The menu in the library's order: by category, then by name.
  std::sort(files.begin(), files.end());

  std::ofstream presets(argv[2]);
  std::ofstream manifest(argv[3]);
  presets << "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
             "@prefix owl:   <http://www.w3.org/2002/07/owl#> .\n"
             "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
             "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
             "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n\n"
             "<"
          << kSoundKey
          << ">\n"
             "    a owl:DatatypeProperty ;\n"
             "    rdfs:label \"The whole sound, as the plugin keeps it in a project\" ;\n"
             "    rdfs:domain state:State ;\n"
             "    rdfs:range xsd:string .\n\n";
  manifest << "\n@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n\n";

  murmitron::plugin::KeyRenderer renderer;
  for (const fs::path& file : files) {
    if (const std::string problem = renderer.OpenPresetFile(file.string()); !problem.empty()) {
      std::cerr << file.string() << ": " << problem << '\n';
      return 1;
    }
    const std::vector<uint8_t> bytes = murmitron::plugin::EncodeSoundArchive(renderer.Capture());
    const std::string uri = std::string(kPluginUri) + "#preset-" +
                            Slug(fs::relative(file, root).replace_extension().string());
    const std::string label = Quoted(file.stem().string());
    manifest << "<" << uri << ">\n"
             << "    a pset:Preset ;\n"
             << "    lv2:appliesTo <" << kPluginUri << "> ;\n"
             << "    rdfs:label " << label << " ;\n"
             << "    rdfs:seeAlso <presets.ttl> .\n\n";
    presets << "<" << uri << ">\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo <" << kPluginUri << "> ;\n"
            << "    rdfs:label " << label << " ;\n"
            << "    state:state [\n"
            << "        <" << kSoundKey << "> \""
            << DISTRHO_NAMESPACE::String::asBase64(bytes.data(), bytes.size()).buffer()
            << "\"\n    ] .\n\n";
  }
  presets.close();
  manifest.close();
  if (!presets || !manifest) {
    std::cerr << "the presets could not be written\n";
    return 1;
  }
  std::cout << files.size() << " presets\n";
  return 0;
}
