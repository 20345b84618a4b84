/*
 * Merges the package lists of several asset roots into one catalogue and resolves a package's
 * folders to files. Load takes the roots in order, checks each entry with ReadPackage and folds it
 * in with Merge; the first error ends the load without a catalogue. Collect then searches the
 * roots that Load recorded. Definitions keep folders in their "Assets/..." form, and
 * FolderRelative strips the prefix where a path on disk is needed.
 */
#include "platform/assets/Catalog.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/assets/Manifest.h"
#include "platform/core/Json.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;

#ifndef MARIGOLD_DEFAULT_ASSET_ROOTS
#define MARIGOLD_DEFAULT_ASSET_ROOTS ""
#endif

namespace Engine::Assets {
namespace {

constexpr std::string_view kAssetsPrefix = "Assets/";

// Empty items are dropped, so "a::b" gives the two roots "a" and "b". Without a colon, find gives
// npos and substr takes the whole rest as the last item.
std::vector<fs::path> SplitRoots(std::string_view list) {
  std::vector<fs::path> roots;
  while (!list.empty()) {
    auto colon = list.find(':');
    auto item = list.substr(0, colon);
    if (!item.empty()) roots.emplace_back(std::string(item));
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
  }
  return roots;
}

// "Assets/a/b" with every segment after "Assets/" a safe name; gives "a/b".
std::optional<std::string> FolderRelative(const std::string& folder) {
  if (folder.rfind(kAssetsPrefix, 0) != 0) return std::nullopt;
  std::string_view rest = std::string_view(folder).substr(kAssetsPrefix.size());
  // A trailing slash has to be caught here: for "a/" the loop below would check "a", find nothing
  // left and stop without seeing the empty segment.
  if (rest.empty() || rest.back() == '/') return std::nullopt;
  for (std::string_view left = rest; !left.empty();) {
    auto slash = left.find('/');
    if (!Files::IsSafeName(left.substr(0, slash))) return std::nullopt;
    left = slash == std::string_view::npos ? std::string_view{} : left.substr(slash + 1);
  }
  return std::string(rest);
}

// Fills `out` step by step, so after a false return it is partly written and must be dropped. The
// name is checked first because later messages print it without Printable.
bool ReadPackage(const nlohmann::json& entry, PackageDefinition& out, std::string& error) {
  // The order matters: `[]` on a const json object needs the key to exist, so contains comes
  // before it.
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("generation") ||
      !entry["generation"].is_string()) {
    error = "a package needs a \"name\" and a \"generation\" text";
    return false;
  }
  out.name = entry["name"].get<std::string>();
  out.generation = entry["generation"].get<std::string>();
  if (!Files::IsSafeName(out.name)) {
    error = "the package name \"" + Printable(out.name) + "\" is not a safe name";
    return false;
  }
  if (!Files::IsSafeName(out.generation)) {
    error = "the generation \"" + Printable(out.generation) + "\" of " + out.name + " is not a safe name";
    return false;
  }
  out.builtin = entry.value("builtin", false);
  out.hostFolder = entry.value("hostFolder", std::string());
  if (!out.hostFolder.empty() && !Files::IsSafeName(out.hostFolder)) {
    error = "the host folder \"" + Printable(out.hostFolder) + "\" of " + out.name + " is not a safe name";
    return false;
  }
  auto folders = entry.find("folders");
  if (folders != entry.end() && !folders->is_array()) {
    error = "the folders of " + out.name + " are not a list";
    return false;
  }
  // A package without a folder list is accepted and stays empty unless another root's file adds
  // folders.
  if (folders == entry.end()) return true;
  for (const auto& folder : *folders) {
    // The type test comes first because get<std::string>() throws on any other json type; the
    // message uses dump() for such entries.
    if (!folder.is_string() || !FolderRelative(folder.get<std::string>())) {
      error = "the package " + out.name + " lists a folder that is not \"Assets/<safe names>\": " +
              Printable(folder.is_string() ? folder.get<std::string>() : folder.dump());
      return false;
    }
    out.folders.push_back(folder.get<std::string>());
  }
  return true;
}

// Returns nothing, so a conflict shows only as text in `error`, which must be empty on entry.
void Merge(std::vector<PackageDefinition>& packages, PackageDefinition incoming, std::string& error) {
  auto existing = std::find_if(packages.begin(), packages.end(), [&](auto& p) { return p.name == incoming.name; });
  if (existing == packages.end()) {
    packages.push_back(std::move(incoming));
    return;
  }
  if (existing->generation != incoming.generation) {
    error = "the package " + incoming.name + " has the generation \"" + existing->generation + "\" in one " +
            PackageCatalog::kFileName + " and \"" + incoming.generation + "\" in another";
    return;
  }
  existing->builtin = existing->builtin || incoming.builtin;
  // The first root that gives a host folder decides it; later ones only fill a gap.
  if (existing->hostFolder.empty()) existing->hostFolder = incoming.hostFolder;
  // Folders are compared as exact text and keep their order: [A, B] merged with [B, C] gives [A,
  // B, C].
  for (auto& folder : incoming.folders)
    if (std::find(existing->folders.begin(), existing->folders.end(), folder) == existing->folders.end())
      existing->folders.push_back(std::move(folder));
}

}  // namespace

std::optional<PackageCatalog> PackageCatalog::Load(const std::vector<fs::path>& roots, std::string& error) {
  PackageCatalog catalog;
  // Cleared up front because the test after Merge takes any text in here as a failure.
  error.clear();
  for (const auto& root : roots) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    // Recorded before looking for a catalogue file: a root without one can still hold files of
    // packages that other roots define.
    catalog._roots.push_back(root);
    const fs::path file = root / kFileName;
    if (!Files::Exists(file)) continue;
    catalog._files.push_back(file);
    auto text = Files::ReadAll(file);
    // A file that cannot be read is parsed as empty text, so the shape check below judges it too.
    auto json = Engine::ParseJson(text.value_or(""));
    if (!json.is_object() || (json.contains("packages") && !json["packages"].is_array())) {
      error = file.string() + " is not a package list";
      return std::nullopt;
    }
    if (json.contains("defaultPackage")) {
      auto name = json["defaultPackage"].is_string() ? json["defaultPackage"].get<std::string>() : "";
      if (!Files::IsSafeName(name)) {
        error = file.string() + " names an unsafe default package";
        return std::nullopt;
      }
      // Several files may name the default package as long as they agree.
      if (!catalog._defaultPackage.empty() && catalog._defaultPackage != name) {
        error = file.string() + " names a second default package, " + name;
        return std::nullopt;
      }
      catalog._defaultPackage = name;
    }
    for (const auto& entry : json.value("packages", nlohmann::json::array())) {
      PackageDefinition package;
      if (!ReadPackage(entry, package, error)) {
        error = file.string() + ": " + error;
        return std::nullopt;
      }
      Merge(catalog._packages, std::move(package), error);
      if (!error.empty()) return std::nullopt;
    }
  }
  return catalog;
}

// The pointer leads into the catalogue's own list, so it must not outlive the catalogue. Merge
// keeps names unique, so the first match is the only one.
const PackageDefinition* PackageCatalog::Find(std::string_view name) const {
  for (const auto& package : _packages)
    if (package.name == name) return &package;
  return nullptr;
}

std::optional<std::vector<PackageFolderContent>> PackageCatalog::Collect(const PackageDefinition& package,
                                                                         std::string& error) const {
  std::vector<PackageFolderContent> contents;
  // Spans all folders and roots of the package. Listing both "Assets/a" and "Assets/a/b" therefore
  // fails on the first file under a/b, as does the same file in two roots.
  std::set<std::string> seen;
  for (const auto& folder : package.folders) {
    PackageFolderContent content{folder, {}};
    // Checked again because the definition is a plain struct that a caller can fill without Load.
    const auto relative = FolderRelative(folder);
    if (!relative) {
      error = "the package " + package.name + " lists an unsafe folder " + Printable(folder);
      return std::nullopt;
    }
    bool found = false;
    for (const auto& root : _roots) {
      const fs::path dir = root / *relative;
      std::error_code ec;
      if (!fs::is_directory(dir, ec)) continue;
      // The directory alone counts, so an empty folder is no error.
      found = true;
      for (const auto& file : Files::Enumerate(dir, /*recursive=*/true)) {
        // Taken relative to the root, not to `dir`, so the folder stays in the name:
        // <root>/a/b/c.png becomes "Assets/a/b/c.png".
        std::string assetPath = std::string(kAssetsPrefix) + file.lexically_relative(root).generic_string();
        if (!seen.insert(assetPath).second) {
          error = "the asset " + assetPath + " turns up twice in the package " + package.name;
          return std::nullopt;
        }
        content.assets.push_back({std::move(assetPath), file});
      }
    }
    if (!found) {
      error = "the folder " + folder + " of the package " + package.name + " exists in no asset root";
      return std::nullopt;
    }
    // Makes the result independent of root and enumeration order; `seen` has already ruled out
    // equal paths.
    std::sort(content.assets.begin(), content.assets.end(),
              [](const auto& a, const auto& b) { return a.assetPath < b.assetPath; });
    contents.push_back(std::move(content));
  }
  return contents;
}

std::vector<fs::path> DefaultAssetRoots() {
  // The variable replaces the built-in list instead of adding to it, and an empty value counts as
  // unset.
  if (const char* env = std::getenv("MARIGOLD_ASSET_ROOTS"); env != nullptr && *env != '\0') return SplitRoots(env);
  return SplitRoots(MARIGOLD_DEFAULT_ASSET_ROOTS);
}

}  // namespace Engine::Assets
