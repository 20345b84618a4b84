/*
 * Answers whether a package file is built in by looking it up in a manifest that the first query
 * loads into maps, by package and then by file name. The maps are static, so all query objects
 * share them until Reset.
 */
#include "framework/res/BuildinQueryServices.h"

#include <nlohmann/json.hpp>

#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "platform/core/Paths.h"

namespace Loom {

bool BuildinQueryServices::Query(const std::string& packageName, const std::string& fileName,
                                 const std::string& fileCRC) {
  return StreamingAssetsHelper::FileExists(packageName, fileName, fileCRC);
}

void StreamingAssetsHelper::Init() {
  if (_isInit) return;
  // Set before reading, so a missing or unreadable manifest is not tried again on every query.
  _isInit = true;
  auto text = Engine::Paths::LoadBuiltinResource("BuildinFileManifest");
  if (!text) return;  // nothing is built in
  auto manifest = Utility::Json::TryDeserialize<nlohmann::json>(*text);
  if (!manifest || !manifest->is_object() || !manifest->contains("BuildinFiles") ||
      !(*manifest)["BuildinFiles"].is_array()) {
    LogKit::E("[Res] BuildinFileManifest is not readable; nothing counts as built in");
    return;
  }
  for (const auto& row : (*manifest)["BuildinFiles"]) {
    if (!row.is_object()) continue;
    Element element;
    for (auto [field, name] : {std::pair{&element.PackageName, "PackageName"},
                               {&element.FileName, "FileName"},
                               {&element.FileCRC32, "FileCRC32"}}) {
      // A missing or non-text field leaves its member empty, and the row is still added.
      if (auto it = row.find(name); it != row.end() && it->is_string()) *field = it->get<std::string>();
    }
    // A file listed twice for one package keeps its first row.
    _packages[element.PackageName].Elements.emplace(element.FileName, element);
  }
}

bool StreamingAssetsHelper::FileExists(const std::string& packageName, const std::string& fileName,
                                       const std::string& fileCRC32) {
  Init();
  auto package = _packages.find(packageName);
  // find is used rather than operator[], which would insert an entry for each unknown package.
  if (package == _packages.end()) return false;
  auto row = package->second.Elements.find(fileName);
  if (row == package->second.Elements.end()) return false;
  // The CRCs are compared as text, so "1A2B" does not match "1a2b".
  return !BuildinQueryServices::CompareFileCRC || row->second.FileCRC32 == fileCRC32;
}

void StreamingAssetsHelper::Reset() {
  _isInit = false;
  _packages.clear();
}

}  // namespace Loom
