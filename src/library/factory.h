// The factory library: presets of every category, drawn by the category's generator from seeds
// that keep the category's bounds, and named for what they are measured to be.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "library/categories.h"

namespace murmitron::library {

inline constexpr int32_t kFactoryPresetsPerCategory = 8;

struct FactoryPreset {
  const Category* Kind;
  std::string Name;  // "Kick - Deep Boom": also its file name, with ".mrp"
  uint64_t Seed;
};

// Makes every factory preset on the core in turn and hands each, its sound rendered, to `take`
// (which saves it). The seeds are searched here: each preset takes the first seed from its own
// start that keeps its category's bounds without clipping.
void BuildFactory(MurmitronCore& core, const std::function<void(const FactoryPreset&)>& take);

// The file of a preset below the library's folder: "Kick/Kick - Deep Boom.mrp".
std::string FactoryFile(const FactoryPreset& preset);

}  // namespace murmitron::library
