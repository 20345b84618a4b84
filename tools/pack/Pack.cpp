/*
 * Turns the asset roots into packages of bundles and writes them out for the content host and the
 * built-in copy. BuildPackages loads the catalogue, lets PackPackage gather each package's files
 * into an in-memory map, merges those maps into one for the host and one for the built-in folder,
 * and adds the verbatim folders. Helpers report trouble by throwing Failure, which BuildPackages
 * turns into the result's error. Output folders are cleared and written only after everything has
 * been gathered, so that order has to stay. InputFingerprint walks the same inputs on its own,
 * taking sizes and times.
 */
#include "tools/pack/Pack.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/Archive.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/Manifest.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;
using namespace Engine::Assets;

namespace Tools::Pack {
namespace {

constexpr const char* kResources = "Resources";
constexpr const char* kBuildinFileManifest = "BuildinFileManifest.json";
constexpr const char* kContentHost = "ContentHost";
constexpr const char* kGameSetting = "GameSetting.json";

// Relative to the CDN folder: a host folder "eu" gives "eu/Bundles/Android", an empty one plain
// "Bundles/Android" with no leading slash.
std::string HostBundles(const PackageDefinition& package) {
  return (package.hostFolder.empty() ? "" : package.hostFolder + "/") + "Bundles/Android";
}

// The message reaches the caller unchanged as PackResult::error, so it has to name the file or
// package concerned.
struct Failure {
  std::string message;
};

std::string Hex8(std::uint32_t value) {
  // Eight digits and the closing null; 0x1a2b becomes "00001a2b".
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// The last segment of the folder, lower-cased and cut short; unique within its package.
std::string BundleStem(const std::string& folder, std::set<std::string>& used) {
  // "Art/Tiles" gives "tiles", and a second folder ending in "Tiles" gives "tiles-2". A folder
  // without a slash is taken whole, because rfind's npos plus 1 wraps to 0.
  std::string stem = folder.substr(folder.rfind('/') + 1);
  for (char& c : stem)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Without the min, resize would pad shorter names with null characters.
  stem.resize(std::min<std::size_t>(stem.size(), 40));
  std::string unique = stem;
  for (int n = 2; !used.insert(unique).second; ++n) unique = stem + "-" + std::to_string(n);
  return unique;
}

// Output files by path relative to their output folder.
using Outputs = std::map<std::string, std::string>;

// The encryption service is handed a file rather than bytes, so the plain bundle passes through
// the staging folder and is removed once encrypted. With no encryption set, nothing touches the
// disk.
std::string Scramble(const PackOptions& options, const std::string& name, std::string plain, const fs::path& staging) {
  if (!options.encryption) return plain;
  const fs::path file = staging / name;
  if (!Engine::Files::WriteAtomic(file, plain)) throw Failure{"cannot write " + file.string()};
  auto result = options.encryption->Encrypt({name, file});
  fs::remove(file);
  if (!result.encryptedData) throw Failure{"the encryption of " + name + " failed"};
  return std::move(*result.encryptedData);
}

PackageManifest PackPackage(const PackOptions& options, const PackageCatalog& catalog, const PackageDefinition& package,
                            Outputs& files, const fs::path& staging) {
  // The generation is part of the manifest's file name, so the name is checked before any asset is
  // read.
  if (!Engine::Files::IsSafeName(ManifestFileName(package.name, package.generation)))
    throw Failure{"the manifest name of " + package.name + " " + package.generation + " is too long"};
  std::string error;
  auto folders = catalog.Collect(package, error);
  if (!folders) throw Failure{error};
  std::vector<BundleInfo> bundles;
  std::set<std::string> stems;
  for (const auto& folder : *folders) {
    // A folder without assets yields no bundle and uses up no stem.
    if (folder.assets.empty()) continue;
    std::vector<BundleArchive::File> archiveFiles;
    BundleInfo bundle;
    for (const auto& asset : folder.assets) {
      auto bytes = Engine::Files::ReadAll(asset.file);
      if (!bytes) throw Failure{"cannot read " + asset.file.string()};
      archiveFiles.push_back({asset.assetPath, std::move(*bytes)});
      bundle.assets.push_back(asset.assetPath);
    }
    const std::string stem = BundleStem(folder.folder, stems);
    // The service sees the name without its CRC, since the CRC is taken from the bytes it returns.
    std::string stored = Scramble(options, stem + ".bundle", BundleArchive::Write(archiveFiles), staging);
    // Size and CRC describe the bytes as stored, after scrambling, so they match the file on the
    // host and not the plain archive.
    const auto crc = Crc32(stored);
    bundle.fileName = stem + "_" + Hex8(crc) + ".bundle";
    bundle.fileSize = stored.size();
    bundle.fileCRC = FormatCrc(crc);
    files[bundle.fileName] = std::move(stored);
    bundles.push_back(std::move(bundle));
  }
  PackageManifest manifest(package.name, package.generation, std::move(bundles));
  files[VersionFileName(package.name)] = package.generation;
  files[ManifestFileName(package.name, package.generation)] = manifest.ToJson();
  return manifest;
}

// Every file of every root's `folder` ("Resources/", "ContentHost/"), by relative path; a path in
// two roots is an error.
Outputs CollectVerbatim(const std::vector<fs::path>& roots, const char* folder) {
  Outputs resources;
  for (const auto& root : roots) {
    const fs::path dir = root / folder;
    for (const auto& file : Engine::Files::Enumerate(dir, /*recursive=*/true)) {
      const std::string name = file.lexically_relative(dir).generic_string();
      // Names are relative to the folder, so only a file directly inside it can clash; the same
      // name in a subfolder passes.
      if (name == kBuildinFileManifest) throw Failure{file.string() + " would replace the generated " + name};
      auto bytes = Engine::Files::ReadAll(file);
      if (!bytes) throw Failure{"cannot read " + file.string()};
      if (!resources.emplace(name, std::move(*bytes)).second)
        throw Failure{"the file " + std::string(folder) + "/" + name + " turns up in two asset roots"};
    }
  }
  return resources;
}

// The settings asset lists every built-in package with the generation and version of its built-in
// copy, which is what requests for it expect; a row already written for a package stays as it is.
void ListBuiltinPackages(Outputs& resources, const std::vector<const PackageDefinition*>& builtins) {
  // Without a settings asset or built-in packages the resources stay byte for byte as collected.
  auto it = resources.find(kGameSetting);
  if (it == resources.end() || builtins.empty()) return;
  // With exceptions turned off, malformed JSON gives a discarded value, which is no object and so
  // ends in the same Failure. The ordered type keeps the keys in the order of the source file.
  nlohmann::ordered_json setting = nlohmann::ordered_json::parse(it->second, nullptr, false);
  if (!setting.is_object()) throw Failure{std::string(kResources) + "/" + kGameSetting + " is not a JSON object"};
  auto& rows = setting["builtinPackageList"];
  // A missing key arrives here as null and becomes an empty list.
  if (!rows.is_array()) rows = nlohmann::ordered_json::array();
  std::set<std::string> listed;
  for (const auto& row : rows)
    if (row.is_object() && row.contains("packageName") && row["packageName"].is_string())
      listed.insert(row["packageName"]);
  for (const PackageDefinition* package : builtins) {
    if (listed.count(package->name)) continue;
    // A package's version is its generation (PackPackage); the copy is read in host play mode (2).
    rows.push_back({{"packageName", package->name},
                    {"playMode", 2},
                    {"generation", package->generation},
                    {"vantryVersion", package->generation}});
  }
  it->second = setting.dump(2) + "\n";
}

void WriteAll(const fs::path& dir, const Outputs& files) {
  for (const auto& [relative, bytes] : files)
    if (!Engine::Files::WriteAtomic(dir / relative, bytes)) throw Failure{"cannot write " + (dir / relative).string()};
}

// Leaves an existing, empty folder when the map is empty, which BuildPackages uses to clear the
// host folders.
void ReplaceFolder(const fs::path& dir, const Outputs& files) {
  if (!Engine::Files::DeleteRecursive(dir)) throw Failure{"cannot clear " + dir.string()};
  Engine::Files::CreateDirectories(dir);
  WriteAll(dir, files);
}

}  // namespace

PackResult BuildPackages(const PackOptions& options) {
  PackResult result;
  const fs::path staging = options.cdnDir / ".pack-staging";
  try {
    std::string error;
    auto catalog = PackageCatalog::Load(options.assetRoots, error);
    if (!catalog) throw Failure{error};
    if (!catalog->DefaultPackage().empty() && !catalog->Find(catalog->DefaultPackage()))
      throw Failure{"the default package " + catalog->DefaultPackage() + " is not in the package list"};

    Outputs cdn, builtin;
    // The default folder is listed even if no package goes there, so it is cleared and created on
    // every successful run; the packing tool's up-to-date test looks for it.
    std::set<std::string> hostDirs{"Bundles/Android"};
    nlohmann::json builtinFiles = nlohmann::json::array();
    // These point at the catalogue's own entries, which have to stay in place until
    // ListBuiltinPackages has run.
    std::vector<const PackageDefinition*> builtinPackages;
    for (const auto& package : catalog->Packages()) {
      Outputs files;
      auto manifest = PackPackage(options, *catalog, package, files, staging);
      result.bundleCount += static_cast<int>(manifest.Bundles().size());
      for (const auto& [name, bytes] : files) {
        const std::string relative = package.name + "/" + name;
        cdn[HostBundles(package) + "/" + relative] = bytes;
        if (package.builtin) builtin[relative] = bytes;
      }
      if (package.builtin) {
        builtinPackages.push_back(&package);
        for (const auto& bundle : manifest.Bundles())
          builtinFiles.push_back(
              {{"PackageName", package.name}, {"FileName", bundle.fileName}, {"FileCRC32", bundle.fileCRC}});
      }
      hostDirs.insert(HostBundles(package));
      ++result.packageCount;
    }
    // Added after the packages, so a verbatim file with the same path as a package file takes its
    // place.
    for (auto& [relative, bytes] : CollectVerbatim(catalog->Roots(), kContentHost)) cdn[relative] = std::move(bytes);
    Outputs resources = CollectVerbatim(catalog->Roots(), kResources);
    resources[kBuildinFileManifest] = nlohmann::json{{"BuildinFiles", builtinFiles}}.dump(2) + "\n";
    ListBuiltinPackages(resources, builtinPackages);

    // All host folders are cleared before the first file is written: verbatim files may land
    // inside them, and a later clearing would delete them. The rest of the CDN folder, like
    // Resources below, is written over without being cleared.
    for (const auto& dir : hostDirs) ReplaceFolder(options.cdnDir / dir, {});
    WriteAll(options.cdnDir, cdn);
    ReplaceFolder(options.builtinDir / "Packages", builtin);
    WriteAll(options.builtinDir / kResources, resources);
    result.ok = true;
  } catch (const Failure& failure) {
    result.error = failure.message;
  }
  // Runs after success and failure alike, as a Failure thrown in Scramble can leave a plain bundle
  // behind.
  Engine::Files::DeleteRecursive(staging);
  return result;
}

std::string InputFingerprint(const PackOptions& options) {
  std::vector<fs::path> inputs;
  std::string error;
  // If the catalogue does not load, only the roots, output paths and scrambling flag go into the
  // text; BuildPackages is the one to report the error.
  if (auto catalog = PackageCatalog::Load(options.assetRoots, error)) {
    inputs = catalog->Files();
    for (const auto& package : catalog->Packages()) {
      if (auto folders = catalog->Collect(package, error))
        for (const auto& folder : *folders)
          for (const auto& asset : folder.assets) inputs.push_back(asset.file);
    }
    for (const auto& root : catalog->Roots())
      for (const char* folder : {kResources, kContentHost})
        for (const auto& file : Engine::Files::Enumerate(root / folder, true)) inputs.push_back(file);
  }
  std::string fingerprint;
  for (const auto& root : options.assetRoots) fingerprint += "root " + root.string() + "\n";
  fingerprint += "out " + options.builtinDir.string() + " " + options.cdnDir.string() + "\n";
  fingerprint += std::string("scrambled ") + (options.encryption ? "yes" : "no") + "\n";
  for (const auto& file : inputs) {
    // The error_code overloads return a fixed value instead of throwing, so a file that vanishes
    // meanwhile still gets a line.
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    const auto time = fs::last_write_time(file, ec).time_since_epoch().count();
    fingerprint += file.string() + " " + std::to_string(size) + " " + std::to_string(time) + "\n";
  }
  return fingerprint;
}

}  // namespace Tools::Pack
