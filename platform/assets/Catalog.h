#pragma once
// Which folders of the asset roots make which package. Each asset root (the committed `assets/`
// and the build's `generated-assets/`) holds files by asset path without the leading "Assets/"
// and may hold a "packages.json":
//
//   { "defaultPackage": "DefaultPackage",
//     "packages": [ { "name": "DefaultPackage", "generation": "1", "builtin": true,
//                     "folders": [ "Assets/Marigold/Bundles/Root" ] } ] }
//
// The catalogue is the union of every root's file: a package named twice gets the union of its
// folders and must have one generation. Every file under a listed folder belongs to the package.
// Used by the editor-simulate play mode and by the packing tool.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Assets {

struct PackageDefinition {
  std::string name;
  std::string generation;
  bool builtin = false;
  std::vector<std::string> folders;  // asset paths of folders, "Assets/..."
  std::string hostFolder;            // folder of the content host holding "Bundles/", "" for its root
};

struct PackageAsset {
  std::string assetPath;
  std::filesystem::path file;
};

struct PackageFolderContent {
  std::string folder;
  std::vector<PackageAsset> assets;  // sorted by asset path
};

class PackageCatalog {
 public:
  static constexpr const char* kFileName = "packages.json";

  // Roots that do not exist are skipped. Fails on a malformed file, an unsafe package name,
  // generation or folder, a second default package, or two generations of one package.
  static std::optional<PackageCatalog> Load(const std::vector<std::filesystem::path>& roots, std::string& error);

  const std::string& DefaultPackage() const { return _defaultPackage; }
  const std::vector<PackageDefinition>& Packages() const { return _packages; }
  const std::vector<std::filesystem::path>& Roots() const { return _roots; }
  const PackageDefinition* Find(std::string_view name) const;
  // The catalogue files that were read.
  const std::vector<std::filesystem::path>& Files() const { return _files; }

  // The files of every folder of the package, in folder order. Fails when a folder exists in no
  // root or an asset path turns up twice in the package.
  std::optional<std::vector<PackageFolderContent>> Collect(const PackageDefinition& package, std::string& error) const;

 private:
  std::string _defaultPackage;
  std::vector<PackageDefinition> _packages;
  std::vector<std::filesystem::path> _roots;
  std::vector<std::filesystem::path> _files;
};

// $MARIGOLD_ASSET_ROOTS (folders separated by ':'), else the source `assets/` and the build's
// `generated-assets/`.
std::vector<std::filesystem::path> DefaultAssetRoots();

}  // namespace Engine::Assets
