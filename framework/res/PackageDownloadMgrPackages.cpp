/*
 * Wraps the asset system's package registry for the downloads: InitSimulate and InitHost differ in
 * the parameters they build and share Init, which creates the package and starts its
 * initialisation. The returned operation has to be awaited before the package is used.
 */
#include "framework/res/PackageDownloadMgrPackages.h"

#include "framework/res/BuildinQueryServices.h"
#include "framework/res/GameSetting.h"
#include "framework/res/HTXOR.h"
#include "framework/res/RemoteServices.h"
#include "platform/assets/Assets.h"

namespace Loom::Packages {

namespace Assets = Engine::Assets;

std::shared_ptr<Assets::ResourcePackage> TryGet(const std::string& packageName) {
  return Assets::TryGetPackage(packageName);
}

namespace {
std::shared_ptr<Assets::InitializationOperation> Init(const std::string& packageName,
                                                      Assets::InitializeParameters parameters) {
  // Tested first so that an existing package is never initialised a second time; the caller gets
  // null and has to look the package up itself.
  if (Assets::TryGetPackage(packageName)) return nullptr;
  auto package = Assets::CreatePackage(packageName);
  return package ? package->InitializeAsync(std::move(parameters)) : nullptr;
}
}  // namespace

std::shared_ptr<Assets::InitializationOperation> InitSimulate(const std::string& packageName) {
  return Init(packageName, Assets::EditorSimulateModeParameters{});
}

std::shared_ptr<Assets::InitializationOperation> InitHost(const std::string& packageName,
                                                          const std::string& generation) {
  auto* setting = GameSettingData::Setting();
  Assets::HostPlayModeParameters parameters;
  parameters.decryptionServices = std::make_shared<DecryptoHTXOR>();
  parameters.buildinQueryServices = std::make_shared<BuildinQueryServices>();
  // Without a settings asset both host addresses are empty, and initialisation is started all the
  // same. The generation given here is the starting one, which DownLoadPackage can change later
  // through SetGeneration.
  parameters.remoteServices =
      std::make_shared<RemoteServices>(setting ? setting->GetCdnUrl() : std::string(),
                                       setting ? setting->GetCdnUrlFallback() : std::string(), generation, packageName);
  parameters.resumeThreshold = 1024 * 1024;
  return Init(packageName, std::move(parameters));
}

std::optional<std::string> LoadDefaultPackageText(const std::string& assetPath, const std::string&) {
  auto* setting = GameSettingData::Setting();
  // The default package is looked up, not created, so this gives nullopt until something else has
  // made it.
  auto package = setting ? Assets::TryGetPackage(setting->defaultPackageName) : nullptr;
  if (!package) return std::nullopt;
  auto handle = package->LoadAssetSync<Assets::TextAsset>(assetPath);
  auto text = handle ? handle->GetAsset<Assets::TextAsset>() : nullptr;
  if (!text) return std::nullopt;
  // The result holds its own string, so it stays valid after the local handle is gone.
  return text->Text();
}

void Destroy(const std::string& packageName) { Assets::DestroyPackage(packageName); }

}  // namespace Loom::Packages
