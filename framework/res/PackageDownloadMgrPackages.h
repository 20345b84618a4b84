#pragma once
// The package lookups and initialisations the downloads make, with the resource kit's parameters
// (host mode: the built-in file query, bundle unscrambling, the content hosts of the settings
// asset and the request's generation, resumed transfers from 1 MiB).
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/Package.h"
#include "platform/assets/PackageOperations.h"

namespace Loom::Packages {

std::shared_ptr<Engine::Assets::ResourcePackage> TryGet(const std::string& packageName);
// Null when a package of that name exists already (or the name is refused).
std::shared_ptr<Engine::Assets::InitializationOperation> InitSimulate(const std::string& packageName);
std::shared_ptr<Engine::Assets::InitializationOperation> InitHost(const std::string& packageName,
                                                                  const std::string& generation);
// The text asset at the path in the default package; nullopt when it cannot be loaded.
std::optional<std::string> LoadDefaultPackageText(const std::string& assetPath, const std::string& tag);
// Unloads the package and forgets it; its sandbox files stay.
void Destroy(const std::string& packageName);

}  // namespace Loom::Packages
