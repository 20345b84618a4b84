/*
 * Keeps the registry of packages by name, from which the other functions create, look up and
 * destroy them. The registry shares ownership with callers, so a package object can outlive its
 * entry.
 */
#include "platform/assets/Assets.h"

#include <map>

#include "platform/core/Paths.h"

namespace Engine::Assets {
namespace {

// Built on first use; std::less<> lets find take a string_view without making a string.
std::map<std::string, std::shared_ptr<ResourcePackage>, std::less<>>& Packages() {
  static std::map<std::string, std::shared_ptr<ResourcePackage>, std::less<>> packages;
  return packages;
}

}  // namespace

void Initialize(std::shared_ptr<ILogger> logger) { SetLogger(std::move(logger)); }

void Shutdown() {
  // The registry is emptied before the first Destroy, so a lookup made during teardown finds no
  // package half destroyed. The local map keeps the packages alive until the loop is done.
  auto packages = std::move(Packages());
  Packages().clear();
  for (auto& [name, package] : packages) package->Destroy();
  ClearOperations();
}

std::shared_ptr<ResourcePackage> CreatePackage(std::string_view packageName) {
  if (!Files::IsSafeName(packageName)) {
    // Printable is applied to the refused name; the message below can use the name as it is,
    // because it passed the check.
    Detail::LogError("refused to create the package \"" + Printable(packageName) + "\": not a safe name");
    return nullptr;
  }
  auto& packages = Packages();
  if (packages.find(packageName) != packages.end()) {
    Detail::LogError("the package " + std::string(packageName) + " exists already");
    return nullptr;
  }
  auto package = std::make_shared<ResourcePackage>(std::string(packageName));
  packages.emplace(std::string(packageName), package);
  return package;
}

std::shared_ptr<ResourcePackage> TryGetPackage(std::string_view packageName) {
  auto& packages = Packages();
  auto it = packages.find(packageName);
  return it == packages.end() ? nullptr : it->second;
}

std::shared_ptr<ResourcePackage> GetPackage(std::string_view packageName) {
  auto package = TryGetPackage(packageName);
  if (!package) Detail::LogError("there is no package named \"" + Printable(packageName) + "\"");
  return package;
}

bool ContainsPackage(std::string_view packageName) { return TryGetPackage(packageName) != nullptr; }

void DestroyPackage(std::string_view packageName) {
  auto& packages = Packages();
  auto it = packages.find(packageName);
  if (it == packages.end()) return;
  // Taken out before the erase, which would otherwise drop the registry's reference and leave
  // nothing to call Destroy on.
  auto package = std::move(it->second);
  packages.erase(it);
  package->Destroy();
}

std::string DefaultCacheFolderName() { return "PackageCache"; }

std::filesystem::path DefaultSandboxRoot() { return Paths::PersistentDataPath() / DefaultCacheFolderName(); }

}  // namespace Engine::Assets
