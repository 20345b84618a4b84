#include "game/play/GamePlayManager.h"

#include <utility>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/PoolKit.h"
#include "framework/res/GameSetting.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "game/flow/ConfigDefine.h"
#include "game/flow/ConfigManager.h"
#include "game/flow/Define.h"
#include "game/flow/PlayerDataManager.h"
#include "platform/assets/Decoders.h"
#include "services/analytics/Analytics.h"
#include "services/hub/ThirdSDK.h"
#include "services/remote/GameConfigs.h"

namespace Marigold {

namespace {

using Loom::App;
using Loom::EDownloadTaskPriority;
using Loom::LogKit;

bool IsCheckMode() { return App::GetData<bool>(Define::Const::ISCHECKMODE); }

// Stands in for a screen that is not in the tree yet.
std::function<void()> Placeholder(const char* what) {
  return [what] { LogKit::W(std::string("GamePlayManager: no ") + what + " yet"); };
}

template <class F>
void Fill(F& hook, F fallback) {
  if (!hook) hook = std::move(fallback);
}

}  // namespace

GamePlayManager::GamePlayManager() : _hooks(DefaultHooks()) {}

GamePlayManager::Hooks GamePlayManager::DefaultHooks() {
  Hooks h;
  h.openLoadingView = Placeholder("LoadingView");
  h.setLoadingProgress = [](float) {};
  h.closeLoadingView = Placeholder("LoadingView");
  h.openGameView = [] {
    LogKit::W("GamePlayManager: no GameView yet");
    return static_cast<IGameScreen*>(nullptr);
  };
  h.closeGameView = [](std::function<void()> callback) {
    if (callback) callback();
  };
  h.openGameFailedPopup = Placeholder("GameFailedPopup");
  h.openToastPopup = [](const std::string& text) { LogKit::W("GamePlayManager: no ToastPopup yet: " + text); };
  h.goHome = Placeholder("home procedure");
  h.isGuideComplete = [] { return true; };
  h.levelStart = [](const LevelConfigData&, bool, bool) {};
  h.earnVirtualCurrency = [](const std::string&, int) {};

  h.startDownload = [](const std::string& packageName, const std::string& generation, std::optional<std::string> version,
                       EDownloadTaskPriority priority, Loom::PackageCallback onSuccess, Loom::PackageCallback onFail,
                       Loom::PackageProgressCallback onProgress, bool immediately) {
    Loom::DownLoadTaskQueueMgr::Instance().StartDownload(packageName, generation, std::move(version), priority,
                                                         std::move(onSuccess), std::move(onFail),
                                                         std::move(onProgress), immediately);
  };
  h.resumeDownload = [] { Loom::DownLoadTaskQueueMgr::Instance().ResumeDownload(); };
  h.loadPatchTable = [](const LevelConfigData& level) -> std::optional<std::string> {
    auto* res = App::Res();
    if (!res) return std::nullopt;
    const std::string path = "Assets/Marigold/Bundles/Art/Levels/" + level.assetId + "/PatchDB.json";
    auto text = res->LoadAsset<Engine::Assets::TextAsset>(path, "GameView", level.GetLevelPackage());
    if (!text) return std::nullopt;
    return text->Text();
  };
  h.unloadPackage = [](const std::string& packageName) {
    if (auto* res = App::Res()) res->DestroyPackage(packageName, false);
  };
  h.createPatchTemplatePool = [] {
    auto* res = App::Res();
    auto* pools = App::Pool();
    if (!res || !pools) return;
    auto prefab = res->LoadAsset<Engine::Node>(PatchTemplatePath, ResTag);
    if (!prefab) {
      LogKit::E(std::string("GamePlayManager: cannot load ") + PatchTemplatePath);
      return;
    }
    pools->CreateEntityPool(PatchTemplatePoolName, prefab, 30, false);
  };
  h.track = [](const std::string& key, const Third::Params& data) { Third::Analytics::Track(key, data); };
  h.maxHp = [] {
    auto config = Third::ThirdSDK::GetRemoteConfig<GameplayConfig>(Define::RemoteConfig::GAMEPLAYCONFIG);
    return config ? config->GetMaxHp() : Define::Const::MAXHP;
  };
  h.mainViewType = [] {
    auto config = Third::ThirdSDK::GetRemoteConfig<MainViewConfig>(Define::RemoteConfig::MAINVIEWCONFIG);
    return config ? config->GetMainViewType() : 1;
  };
  return h;
}

void GamePlayManager::SetHooks(Hooks hooks) {
  Hooks d = DefaultHooks();
  Fill(hooks.openLoadingView, d.openLoadingView);
  Fill(hooks.setLoadingProgress, d.setLoadingProgress);
  Fill(hooks.closeLoadingView, d.closeLoadingView);
  Fill(hooks.openGameView, d.openGameView);
  Fill(hooks.closeGameView, d.closeGameView);
  Fill(hooks.openGameFailedPopup, d.openGameFailedPopup);
  Fill(hooks.openToastPopup, d.openToastPopup);
  Fill(hooks.goHome, d.goHome);
  Fill(hooks.isGuideComplete, d.isGuideComplete);
  Fill(hooks.levelStart, d.levelStart);
  Fill(hooks.earnVirtualCurrency, d.earnVirtualCurrency);
  Fill(hooks.startDownload, d.startDownload);
  Fill(hooks.resumeDownload, d.resumeDownload);
  Fill(hooks.loadPatchTable, d.loadPatchTable);
  Fill(hooks.unloadPackage, d.unloadPackage);
  Fill(hooks.createPatchTemplatePool, d.createPatchTemplatePool);
  Fill(hooks.track, d.track);
  Fill(hooks.maxHp, d.maxHp);
  Fill(hooks.mainViewType, d.mainViewType);
  _hooks = std::move(hooks);
}

void GamePlayManager::Initialize() {
  _isInited = true;
  HistoryManager::SetMaxHpProvider([this] { return _hooks.maxHp(); });
}

void GamePlayManager::Track(const std::string& key, const Third::Params& data) const { _hooks.track(key, data); }

std::string GamePlayManager::PackageVersion(const std::string& packageName) const {
  if (IsCheckMode()) return "";
  auto* setting = Loom::GameSettingData::Setting();
  const auto* row = setting ? setting->GetDefaultPackageElement(packageName) : nullptr;
  return row ? row->vantryVersion : "";
}

void GamePlayManager::StartGame(int levelIdx) {
  auto level = ConfigManager::Instance().GetLevelConfigData(levelIdx, LevelType::Mainline);
  if (!level) {
    LogKit::E("GamePlayManager: no mainline level " + std::to_string(levelIdx));
    _hooks.goHome();
    return;
  }
  StartGame(level);
}

void GamePlayManager::StartGame(const LevelConfigPtr& levelConfigData) {
  if (!levelConfigData) {
    LogKit::E("GamePlayManager: no level to start");
    _hooks.goHome();
    return;
  }
  auto* bus = App::Event();
  if (bus) bus->RemoveEventTarget(this);
  _hooks.createPatchTemplatePool();
  PlayerDataManager::Instance().RecordLocalLevelData(levelConfigData);

  const std::string packageName = levelConfigData->GetLevelPackage();
  const std::string version = PackageVersion(packageName);
  _hooks.resumeDownload();
  _hooks.openLoadingView();
  Track("qv_dl_start",
        {{"package_name", packageName}, {"generation", levelConfigData->assetGeneration}, {"vantry_version", version}});

  LevelConfigPtr level = levelConfigData;
  _hooks.startDownload(
      packageName, level->assetGeneration, version, EDownloadTaskPriority::VeryHigh,
      [this, level](const std::string& name) { OnDownloadSuccess(level, name); },
      [this](const std::string& name) { OnDownloadFail(name); },
      [this](const std::string&, float progress) { OnDownloadProgress(progress); }, true);

  // A download that failed inside the call has left the level already: no subscription then.
  if (bus && _isInited)
    bus->AddEvent(Define::Event::PatchRemoved, Loom::EventDelegate(this, &GamePlayManager::OnPatchRemoved), this);
}

void GamePlayManager::OnDownloadSuccess(const LevelConfigPtr& level, const std::string& packageName) {
  Track("qv_dl_result", {{"package_name", packageName}, {"result", "success"}});
  if (!_isInited) return;

  auto model = std::make_shared<GamePlayModel>();
  auto table = _hooks.loadPatchTable(*level);
  if (!table || !model->Initalize(level, *table)) {
    LogKit::E("GamePlayManager: level " + level->assetId + " cannot be played");
    LeaveForHome();
    return;
  }
  _hooks.levelStart(*level, model->IsContinue(), model->HadHistoryData());
  _gamePlayModel = std::move(model);
  _hooks.closeLoadingView();
  _gameView = _hooks.openGameView();
  Track("qv_enter_gameplay", {{"level", level->levelIdx}});
}

void GamePlayManager::OnDownloadFail(const std::string& packageName) {
  Track("qv_dl_result", {{"package_name", packageName}, {"result", "fail"}});
  if (_isInited) LeaveForHome();
}

void GamePlayManager::LeaveForHome() {
  _hooks.closeLoadingView();
  _hooks.goHome();
  auto* lingo = App::Lingo();
  _hooks.openToastPopup(lingo ? lingo->Translate("check_net") : std::string("check_net"));
}

void GamePlayManager::OnDownloadProgress(float progress) {
  if (_isInited) _hooks.setLoadingProgress(progress);
}

void GamePlayManager::Dispose(std::function<void()> callback) {
  if (_gamePlayModel && _gamePlayModel->GetLevelData() && _gamePlayModel->CheckGameOver())
    _hooks.unloadPackage(_gamePlayModel->GetLevelData()->GetLevelPackage());
  _gamePlayModel = nullptr;
  _gameView = nullptr;
  _isInited = false;
  if (auto* bus = App::Event()) bus->RemoveEventTarget(this);
  _hooks.closeGameView(std::move(callback));
}

void GamePlayManager::ClickPatch(IPatchItem* patchItem, bool isTutorialClick) {
  if (!_hooks.isGuideComplete() && !isTutorialClick) {
    if (!_gameView) return;
    IPatchItem* pointed = _gameView->GetCurTutorialItem();
    if (pointed && pointed != patchItem) return;
  }
  if (!_gamePlayModel || !patchItem || !_gameView) return;
  // A patch is collected once: a second tap while it flies to the tray changes nothing.
  if (patchItem->IsCollected()) return;
  const auto& level = _gamePlayModel->GetLevelData();
  if (!level) {
    LogKit::E("LevelConfigData is null, cannot click patch.");
    return;
  }
  PatchPtr patch = patchItem->GetPatchData();
  if (!patch) return;
  _gameView->ClickPatch(*patchItem, _gamePlayModel->GetHide2DisplayPatch(*patch),
                        _gamePlayModel->GetDisplay2HidePatch(*patch));
  if (level->levelIdx == 1) {
    int found = 0, total = 0;
    _gamePlayModel->GetPatchNumber(found, total, _gameView);
    Track("qv_firstlevel_click", {{"find_item", patch->name}, {"step", found}});
  }
}

void GamePlayManager::OnPatchRemoved(const PatchPtr& patchData) {
  if (!_gamePlayModel) return;
  _gamePlayModel->RemovePatchData(patchData);
  if (_gameView) _gameView->OnPatchRemoved(patchData);
  CheckGameOver();
}

void GamePlayManager::AddHp(int value) {
  if (!_gamePlayModel) return;
  _gamePlayModel->AddHp(value);
  CheckGameOver();
}

void GamePlayManager::CheckGameOver() {
  if (!_gamePlayModel) return;
  const bool finished = _gamePlayModel->CheckGameOver();
  const int hp = _gamePlayModel->GetHp();
  auto& player = PlayerDataManager::Instance();
  auto* bus = App::Event();
  if (finished) {
    if (_hooks.mainViewType() == 2 && player.CheckCurrLevelPlayed(player.curLevelCfgData.get())) {
      if (bus) bus->DispatchEvent(Define::Event::LevelSuccess);
      return;
    }
    player.SetBPlay(player.BPlay() + 1);
    // The hint-reward progress with this level counted as finished.
    if (ConfigDefine::GetLevelPassRewardProgress(player.CurrMainlineLevel()).IsFull()) {
      _hooks.earnVirtualCurrency("level_success", Define::Const::HINTSNUMBER);
      player.SetUnclaimedHintsNumber(player.UnclaimedHintsNumber() + Define::Const::HINTSNUMBER);
    }
    if (bus) bus->DispatchEvent(Define::Event::LevelSuccess);
    player.SetCurrMainlineLevel(player.CurrMainlineLevel() + 1);
  }
  if (hp <= 0) _hooks.openGameFailedPopup();
}

bool GamePlayManager::IsHardLevel(int levelIdx) const {
  auto level = ConfigManager::Instance().GetLevelConfigData(levelIdx, LevelType::Mainline);
  return level && level->IsHardLevel();
}

void GamePlayManager::PreDownloadNextLevel() {
  if (IsCheckMode()) return;
  const int current = PlayerDataManager::Instance().CurrMainlineLevel();
  for (int n = current + 1; n <= current + 5; ++n) {
    auto level = ConfigManager::Instance().GetLevelConfigData(n, LevelType::Mainline);
    if (!level) continue;
    const std::string idx = std::to_string(level->levelIdx);
    const std::string assetId = level->assetId;
    LogKit::I(Loom::Format("开始预下载: {0}, {1}", {idx, assetId}));
    const auto priority = n == current + 1   ? EDownloadTaskPriority::VeryHigh
                          : n <= current + 3 ? EDownloadTaskPriority::High
                                             : EDownloadTaskPriority::Normal;
    _hooks.startDownload(
        level->GetLevelPackage(), level->assetGeneration, std::string(), priority,
        [idx, assetId](const std::string&) { LogKit::I(Loom::Format("预下载完成：level {0}, psd {1}", {idx, assetId})); },
        [idx, assetId](const std::string&) { LogKit::I(Loom::Format("预下载失败：level {0}, psd {1}", {idx, assetId})); },
        nullptr, false);
  }
}

}  // namespace Marigold
