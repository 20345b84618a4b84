#pragma once
// The package system's front: packages by name, the sandbox root and the per-frame update.
//
//   auto package = Engine::Assets::CreatePackage("DefaultPackage");
//   auto init = package->InitializeAsync(Engine::Assets::OfflinePlayModeParameters{decryption});
//   co_await *init;
//   auto handle = package->LoadAssetSync<Engine::Assets::TextAsset>("Assets/Marigold/Bundles/Configs/Mainline.json");
//
// The frame loop calls Engine::Assets::UpdateOperations() (Operation.h) once per frame.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/Catalog.h"
#include "platform/assets/Decoders.h"
#include "platform/assets/Logger.h"
#include "platform/assets/Operation.h"
#include "platform/assets/Package.h"
#include "platform/assets/PackageOperations.h"

namespace Engine::Assets {

// Installs the logger (null: the engine log). Packages can be made without it.
void Initialize(std::shared_ptr<ILogger> logger = nullptr);
// Destroys every package and forgets every operation.
void Shutdown();

// A new package; null with an error log when the name is not a safe name or is taken.
std::shared_ptr<ResourcePackage> CreatePackage(std::string_view packageName);
std::shared_ptr<ResourcePackage> TryGetPackage(std::string_view packageName);
// The same lookup for a package that must exist: an error log when it does not.
std::shared_ptr<ResourcePackage> GetPackage(std::string_view packageName);
bool ContainsPackage(std::string_view packageName);
// Unloads the package and forgets its name; its files stay on disk.
void DestroyPackage(std::string_view packageName);

// The sandbox cache: one folder per package under <persistent data>/<DefaultCacheFolderName()>.
std::string DefaultCacheFolderName();
std::filesystem::path DefaultSandboxRoot();

}  // namespace Engine::Assets
