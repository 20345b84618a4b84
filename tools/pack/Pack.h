#pragma once
// The packing tool's work: builds every package of the asset roots' "packages.json" into
//   <cdn>/Bundles/Android/<package>/{<package>.version, <package>_<version>.json, bundles}
// (a folder any static HTTP server can serve as the content host; a package with a "hostFolder"
// goes to <cdn>/<hostFolder>/Bundles/Android/ instead), copies each root's "ContentHost/" into
// <cdn> as it stands, and, for the packages marked
// "builtin", the same files into <builtin>/Packages/<package>/; copies each root's "Resources/"
// into <builtin>/Resources/ and writes <builtin>/Resources/BuildinFileManifest.json.
//
// Each listed folder becomes one bundle, named after the folder and its CRC32
// ("root_0a1b2c3d.bundle"); a package's version is its generation.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Services.h"

namespace Tools::Pack {

struct PackOptions {
  std::vector<std::filesystem::path> assetRoots;
  std::filesystem::path builtinDir;
  std::filesystem::path cdnDir;
  // Scrambles each bundle; null writes them plain.
  std::shared_ptr<Engine::Assets::IEncryptionServices> encryption;
};

struct PackResult {
  bool ok = false;
  std::string error;
  int packageCount = 0;
  int bundleCount = 0;
};

// Builds everything in memory first; the output folders are replaced only when all of it worked.
PackResult BuildPackages(const PackOptions& options);

// A text that changes whenever a file the build reads changes (name, size or time).
std::string InputFingerprint(const PackOptions& options);

}  // namespace Tools::Pack
