#pragma once
// One level of the sample set: its background, decorations, things to find and their linked
// layers, written as the level folder (base picture, atlas sprites, patch table) and thumbnail.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentgen/Scenes.h"

namespace ContentGen {

struct LevelPlan {
  int index = 0;        // place in play order, from 0
  std::string assetId;  // "<psd id>_<word>"
  const Theme* theme = nullptr;
  int variant = 0;
  bool hard = false;
  bool builtin = false;  // shipped inside the game as well as on the content host
};

std::vector<LevelPlan> PlanLevels(int count);

// Folders of a level below an asset root (paths without the leading "Assets/").
std::filesystem::path LevelFolder(const std::string& assetId);
std::filesystem::path ThumbnailFolder(const std::string& assetId);

// Paints and writes one level; false with `error` set on failure.
bool BuildLevel(const LevelPlan& plan, std::uint64_t seed, const std::filesystem::path& root, std::string& error);

}  // namespace ContentGen
