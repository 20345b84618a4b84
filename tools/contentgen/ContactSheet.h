#pragma once
// A contact sheet of every level for a person to look at: each picture as the level starts
// (base, decorations, shadows and things to find, read back from the written files), with a box
// around every thing to find and around every linked layer.
#include <filesystem>
#include <string>
#include <vector>

namespace ContentGen {

bool WriteContactSheet(const std::filesystem::path& root, const std::vector<std::string>& assetIds,
                       const std::filesystem::path& out, std::string& error);

}  // namespace ContentGen
