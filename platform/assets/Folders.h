#pragma once
// Where a package's files live on the device (internal to the package system).
//   built-in: <builtin>/Packages/<package>/{<package>.version, <package>_<version>.json, bundles}
//   sandbox:  <sandbox root>/<package>/Manifests/{version file, manifests}
//             <sandbox root>/<package>/Bundles/<bundle files>
//             <sandbox root>/<package>/Downloading/<files being fetched>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/assets/Manifest.h"

namespace Engine::Assets::Detail {

struct PackageFolder {
  std::filesystem::path metaDir;
  std::filesystem::path bundleDir;

  std::optional<std::filesystem::path> VersionPath(const std::string& package) const;
  std::optional<std::filesystem::path> ManifestPath(const std::string& package, const std::string& version) const;
  std::optional<std::filesystem::path> BundlePath(const std::string& fileName) const;

  // The recorded version; nullopt when missing or not a safe name.
  std::optional<std::string> ReadVersion(const std::string& package) const;
  std::optional<PackageManifest> ReadManifest(const std::string& package, const std::string& version,
                                              std::string& error) const;
};

PackageFolder BuiltinFolder(const std::string& package);
PackageFolder SandboxFolder(const std::string& package);
std::filesystem::path StagingFolder(const std::string& package);

// Parses a manifest and checks that it is the one of `package` at `version`.
std::optional<PackageManifest> ParseManifestOf(std::string_view text, const std::string& package,
                                               const std::string& version, std::string& error);

}  // namespace Engine::Assets::Detail
