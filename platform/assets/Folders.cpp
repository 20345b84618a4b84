/*
 * Maps package names and versions to paths and reads the version and manifest files found there.
 * PackageFolder builds its paths with SafeJoin, and a name that gets no path ends the read before
 * any file is touched. Every manifest read passes through ParseManifestOf, which compares its
 * contents with what was asked for.
 */
#include "platform/assets/Folders.h"

#include "platform/assets/Assets.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;

namespace Engine::Assets::Detail {

std::optional<fs::path> PackageFolder::VersionPath(const std::string& package) const {
  return Files::SafeJoin(metaDir, VersionFileName(package));
}

std::optional<fs::path> PackageFolder::ManifestPath(const std::string& package, const std::string& version) const {
  return Files::SafeJoin(metaDir, ManifestFileName(package, version));
}

std::optional<fs::path> PackageFolder::BundlePath(const std::string& fileName) const {
  return Files::SafeJoin(bundleDir, fileName);
}

// A refused name, an unreadable file and bad text all give nullopt, so the caller cannot tell them
// apart.
std::optional<std::string> PackageFolder::ReadVersion(const std::string& package) const {
  auto path = VersionPath(package);
  if (!path) return std::nullopt;
  auto text = Files::ReadAll(*path);
  if (!text) return std::nullopt;
  return ParseVersionText(*text);
}

std::optional<PackageManifest> PackageFolder::ReadManifest(const std::string& package, const std::string& version,
                                                           std::string& error) const {
  auto path = ManifestPath(package, version);
  if (!path) {
    error = "the manifest name of " + package + " " + Printable(version) + " is not a safe name";
    return std::nullopt;
  }
  auto text = Files::ReadAll(*path);
  if (!text) {
    error = "cannot read " + path->string();
    return std::nullopt;
  }
  return ParseManifestOf(*text, package, version, error);
}

// Version file, manifests and bundles share one directory here, so both members are the same path.
PackageFolder BuiltinFolder(const std::string& package) {
  fs::path dir = Paths::BuiltinPath() / "Packages" / package;
  return {dir, dir};
}

// Only computes the paths; no directory is created.
PackageFolder SandboxFolder(const std::string& package) {
  fs::path dir = DefaultSandboxRoot() / package;
  return {dir / "Manifests", dir / "Bundles"};
}

// A sibling of "Bundles", so BundlePath does not lead to files still being fetched.
fs::path StagingFolder(const std::string& package) { return DefaultSandboxRoot() / package / "Downloading"; }

std::optional<PackageManifest> ParseManifestOf(std::string_view text, const std::string& package,
                                               const std::string& version, std::string& error) {
  auto manifest = PackageManifest::Parse(text, error);
  if (!manifest) return std::nullopt;
  // The file name proves nothing about the contents: a file named for version 2 whose text says
  // version 1 is refused here.
  if (manifest->PackageName() != package || manifest->PackageVersion() != version) {
    error = "the manifest is of " + manifest->PackageName() + " " + manifest->PackageVersion() + ", not of " + package +
            " " + version;
    return std::nullopt;
  }
  return manifest;
}

}  // namespace Engine::Assets::Detail
