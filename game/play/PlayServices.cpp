/*
 * Forwards the level controller's requests to the download queue, the resource kit, the pools, the
 * remote configuration, analytics and adverts. The class holds no state of its own; each call
 * looks up the service it needs. Calls that depend on the resource kit do nothing or return an
 * empty result while it is absent, and the remote values fall back to built-in defaults.
 */
#include "game/play/PlayServices.h"

#include <utility>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/core/PoolKit.h"
#include "framework/res/ResKit.h"
#include "game/data/Define.h"
#include "game/play/GamePlayManager.h"
#include "platform/assets/Decoders.h"
#include "services/ads/AdManager.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/hub/ThirdSDK.h"
#include "services/remote/GameConfigs.h"

namespace Marigold {

using Loom::App;

// Only passes the request on; the callbacks are moved into the queue, which from then on decides
// when they run.
void PlayServices::StartDownload(const std::string& packageName, const std::string& generation,
                                 std::optional<std::string> version, Loom::EDownloadTaskPriority priority,
                                 Loom::PackageCallback onSuccess, Loom::PackageCallback onFail,
                                 Loom::PackageProgressCallback onProgress, bool immediately) {
  Loom::DownLoadTaskQueueMgr::Instance().StartDownload(packageName, generation, std::move(version), priority,
                                                       std::move(onSuccess), std::move(onFail), std::move(onProgress),
                                                       immediately);
}

void PlayServices::ResumeDownload() { Loom::DownLoadTaskQueueMgr::Instance().ResumeDownload(); }

// Reads the table from the level's own package, under a folder named after its assetId: an assetId
// of "lv7" gives ".../Art/Levels/lv7/PatchDB.json". A missing resource kit and a failed load both
// come back as nullopt, so the caller cannot tell them apart.
std::optional<std::string> PlayServices::LoadPatchTable(const LevelConfigData& level) {
  auto* res = App::Res();
  if (!res) return std::nullopt;
  const std::string path = "Assets/Marigold/Bundles/Art/Levels/" + level.assetId + "/PatchDB.json";
  auto text = res->LoadAsset<Engine::Assets::TextAsset>(path, "GameView", level.GetLevelPackage());
  if (!text) return std::nullopt;
  return text->Text();
}

void PlayServices::UnloadPackage(const std::string& packageName) {
  if (auto* res = App::Res()) res->DestroyPackage(packageName, false);
}

// Builds the pool from which patch nodes are taken, so it has to run before the first patch is
// requested. If the template cannot be loaded, the error is logged and no pool is created.
void PlayServices::CreatePatchTemplatePool() {
  auto* res = App::Res();
  auto* pools = App::Pool();
  if (!res || !pools) return;
  auto prefab = res->LoadAsset<Engine::Node>(GamePlayManager::PatchTemplatePath, GamePlayManager::ResTag);
  if (!prefab) {
    Loom::LogKit::E(std::string("GamePlayManager: cannot load ") + GamePlayManager::PatchTemplatePath);
    return;
  }
  pools->CreateEntityPool(GamePlayManager::PatchTemplatePoolName, prefab, 30, false);
}

void PlayServices::Track(const std::string& key, const Third::Params& data) { Third::Analytics::Track(key, data); }

// The remote record wins when there is one; otherwise the game's constant applies, so a level can
// start without remote configuration.
int PlayServices::MaxHp() {
  auto config = Third::ThirdSDK::GetRemoteConfig<GameplayConfig>(Define::RemoteConfig::GAMEPLAYCONFIG);
  return config ? config->GetMaxHp() : Define::Const::MAXHP;
}

int PlayServices::MainViewType() {
  auto config = Third::ThirdSDK::GetRemoteConfig<MainViewConfig>(Define::RemoteConfig::MAINVIEWCONFIG);
  // Type 1 is the default while no remote record is available.
  return config ? config->GetMainViewType() : 1;
}

void PlayServices::LevelStart(const LevelConfigData& level, bool isContinue, bool hasHistoryData) {
  AnalyticsManager::Instance().LevelStart(level, isContinue, hasHistoryData);
}

void PlayServices::EarnVirtualCurrency(const std::string& scene, int value, const LevelConfigData* runningLevel) {
  AnalyticsManager::Instance().EarnVirtualCurrency(scene, value, runningLevel);
}

void PlayServices::LevelPause(bool isPause) { AnalyticsManager::Instance().LevelPause(isPause); }

void PlayServices::SetLevelStartPatchNumber(int foundPatchCount) {
  AnalyticsManager::Instance().SetLevelStartPatchNumber(foundPatchCount);
}

// PlayRules::UseHint ends up here for each hint spent outside the tutorial level; runningLevel may
// be null.
void PlayServices::SpendVirtualCurrency(const LevelConfigData* runningLevel) {
  AnalyticsManager::Instance().SpendVirtualCurrency(runningLevel);
}

// All three callbacks are handed over to the ad manager, which decides which of them run.
void PlayServices::ShowRewardAd(const std::string& placement, std::function<void()> onRewarded,
                                std::function<void(const std::string&)> onFailed, std::function<void()> onDismiss) {
  AdManager::Instance().ShowRewardAd(placement, std::move(onRewarded), std::move(onFailed), std::move(onDismiss));
}

}  // namespace Marigold
