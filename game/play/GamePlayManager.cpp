/*
 * Takes a level from its download to its win or loss and clears it away afterwards. StartGame
 * begins the package download, whose success callback builds a new GamePlayModel and opens the
 * play screen once the pictures are decoded. A tap goes through ClickPatch to the screen; the
 * patch leaves the model later, when the PatchRemoved event arrives, and the win check follows.
 * Late callbacks test _isInited before they touch the screens, so Initialize has to come before
 * StartGame, and Dispose clears the flag.
 */
#include "game/play/GamePlayManager.h"

#include <utility>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/GameSetting.h"
#include "framework/ui/LingoKit.h"
#include "framework/res/ResKit.h"
#include "game/data/ConfigDefine.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/GameFlow.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/GameGuideManager.h"
#include "game/play/LevelSprites.h"
#include "platform/render/PictureDecoding.h"
#include "game/play/PlayComponents.h"
#include "game/play/PlayRules.h"

namespace Marigold {

namespace {

using Loom::App;
using Loom::EDownloadTaskPriority;
using Loom::LogKit;

// While this flag is set, package versions are reported empty and no next levels are queued.
bool IsCheckMode() { return App::GetData<bool>(Define::Const::ISCHECKMODE); }

// The bytes of the pictures the board shows first: the level picture and every remaining patch.
Engine::PictureDecoding::Pictures BoardPictures(const GamePlayModel& model) {
  Engine::PictureDecoding::Pictures pictures;
  Loom::ResKit* res = App::Res();
  const LevelConfigPtr& level = model.GetLevelData();
  if (!res || !level) return pictures;
  auto package = res->TryGetPackage(level->GetLevelPackage());
  auto add = [&](std::string path) {
    // A picture whose bytes cannot be loaded is left out of the list; the others are still
    // prepared.
    if (auto bytes = res->LoadRawData(path, GamePlayManager::ResTag, package))
      pictures.emplace_back(path, std::move(*bytes));
  };
  add(LevelSprites::BasePicturePath(level->assetId));
  for (const PatchPtr& patch : model.GetRemainPatchList())
    if (patch) add(LevelSprites::PatchPicturePath(level->assetId, patch->name));
  return pictures;
}

}  // namespace

// _services is never null: it starts with the real services, and SetServices replaces a null
// argument with new ones. The calls through it therefore need no check.
GamePlayManager::GamePlayManager() : _services(std::make_shared<PlayServices>()) {}

void GamePlayManager::SetScreens(IPlayScreens* screens) { _screens = screens; }

void GamePlayManager::SetServices(std::shared_ptr<IPlayServices> services) {
  _services = services ? std::move(services) : std::make_shared<PlayServices>();
}

void HeadlessPlayScreens::Missing(const std::string& what) {
  LogKit::W("GamePlayManager: no screen installed for " + what);
}

IPlayScreens& GamePlayManager::Screens() const {
  static HeadlessPlayScreens headless;
  // Falls back to a shared headless object, so callers can use the result without testing whether
  // screens are installed.
  return _screens ? *_screens : headless;
}

void GamePlayManager::Initialize() {
  _isInited = true;
  RegisterPlayComponentTypes();
  // The provider reads _services when it is called, so services installed later also decide the
  // heart limit. The model asks HistoryManager for that limit when it loads or creates progress.
  HistoryManager::SetMaxHpProvider([this] { return _services->MaxHp(); });
}

void GamePlayManager::Track(const std::string& key, const Third::Params& data) const { _services->Track(key, data); }

std::string GamePlayManager::PackageVersion(const std::string& packageName) const {
  // The version is empty in check mode, and also when the settings or the package's row are
  // absent.
  if (IsCheckMode()) return "";
  auto* setting = Loom::GameSettingData::Setting();
  const auto* row = setting ? setting->GetDefaultPackageElement(packageName) : nullptr;
  return row ? row->vantryVersion : "";
}

void GamePlayManager::StartGame(int levelIdx) {
  auto level = ConfigManager::Instance().GetLevelConfigData(levelIdx, LevelType::Mainline);
  if (!level) {
    LogKit::E("GamePlayManager: no mainline level " + std::to_string(levelIdx));
    GoHome();
    return;
  }
  StartGame(level);
}

void GamePlayManager::StartGame(const LevelConfigPtr& levelConfigData) {
  if (!levelConfigData) {
    LogKit::E("GamePlayManager: no level to start");
    GoHome();
    return;
  }
  // The previous model stays in place until the new download succeeds, so its package can still be
  // found here. Replaying a level from the same package skips the unload, because that package is
  // needed again at once.
  if (const LevelConfigPtr& played = _gamePlayModel ? _gamePlayModel->GetLevelData() : nullptr;
      played && played->GetLevelPackage() != levelConfigData->GetLevelPackage())
    UnloadWonLevel();
  auto* bus = App::Event();
  // Drops the subscription of an earlier level first; otherwise a restart without Dispose would
  // handle each removed patch twice.
  if (bus) bus->RemoveEventTarget(this);
  _services->CreatePatchTemplatePool();
  PlayerDataManager::Instance().RecordLocalLevelData(levelConfigData);

  const std::string packageName = levelConfigData->GetLevelPackage();
  const std::string version = PackageVersion(packageName);
  _services->ResumeDownload();
  Screens().OpenLoadingView();
  Track("qv_dl_start",
        {{"package_name", packageName}, {"generation", levelConfigData->assetGeneration}, {"vantry_version", version}});

  // The callback captures this shared pointer by value, which keeps the level row alive however
  // long the download takes.
  LevelConfigPtr level = levelConfigData;
  _services->StartDownload(
      packageName, level->assetGeneration, version, EDownloadTaskPriority::VeryHigh,
      [this, level](const std::string& name) { OnDownloadSuccess(level, name); },
      [this](const std::string& name) { OnDownloadFail(name); },
      [this](const std::string&, float progress) { OnDownloadProgress(progress); }, true);

  // A download that failed inside the call has left the level already: no subscription then.
  if (bus && _isInited)
    bus->AddEvent(Define::Event::PatchRemoved, Loom::EventDelegate(this, &GamePlayManager::OnPatchRemoved), this);
}

void GamePlayManager::OnDownloadSuccess(const LevelConfigPtr& level, const std::string& packageName) {
  // The result is tracked before the _isInited test, so a download that ends after the level was
  // left is still counted.
  Track("qv_dl_result", {{"package_name", packageName}, {"result", "success"}});
  if (!_isInited) return;

  auto model = std::make_shared<GamePlayModel>();
  auto table = _services->LoadPatchTable(*level);
  // An unreadable patch table ends the same way as a failed download: back home with the toast.
  // The new model is still local here, so _gamePlayModel is not touched.
  if (!table || !model->Initalize(level, *table)) {
    LogKit::E("GamePlayManager: level " + level->assetId + " cannot be played");
    LeaveForHome();
    return;
  }
  _services->LevelStart(*level, model->IsContinue(), model->HadHistoryData());
  _gamePlayModel = std::move(model);
  // The board opens whole once its pictures are decoded, off the main thread while the loading
  // view shows; a level left meanwhile opens nothing.
  auto open = [this, level, model = _gamePlayModel] {
    // The lambda holds its own reference to the model it was made for. If Dispose or another start
    // has replaced _gamePlayModel during decoding, the pointers differ and no screen opens for the
    // old level.
    if (!_isInited || _gamePlayModel != model) return;
    Screens().CloseLoadingView();
    _gameView = Screens().OpenGameView();
    Track("qv_enter_gameplay", {{"level", level->levelIdx}});
  };
  auto pictures = BoardPictures(*_gamePlayModel);
  // With nothing to decode, the play screen opens straight away.
  if (pictures.empty())
    open();
  else
    Engine::PictureDecoding::Prepare(std::move(pictures), std::move(open));
}

void GamePlayManager::OnDownloadFail(const std::string& packageName) {
  Track("qv_dl_result", {{"package_name", packageName}, {"result", "fail"}});
  if (_isInited) LeaveForHome();
}

void GamePlayManager::LeaveForHome() {
  Screens().CloseLoadingView();
  GoHome();
  auto* lingo = App::Lingo();
  // Without the language service the toast shows the key itself.
  Screens().OpenToastPopup(lingo ? lingo->Translate("check_net") : std::string("check_net"));
}

void GamePlayManager::OnDownloadProgress(float progress) {
  if (_isInited) Screens().SetLoadingProgress(progress);
}

// A won level's package goes with it; an unfinished level's stays loaded for its return.
void GamePlayManager::UnloadWonLevel() {
  if (_gamePlayModel && _gamePlayModel->GetLevelData() && _gamePlayModel->CheckGameOver())
    _services->UnloadPackage(_gamePlayModel->GetLevelData()->GetLevelPackage());
}

void GamePlayManager::Dispose(std::function<void()> callback) {
  // Has to run before the model is dropped, since the model tells whether the level was won and
  // which package it used.
  UnloadWonLevel();
  _gamePlayModel = nullptr;
  _gameView = nullptr;
  // From here on, download callbacks still in flight leave the screens alone. Initialize must set
  // the flag again before another level can open.
  _isInited = false;
  if (auto* bus = App::Event()) bus->RemoveEventTarget(this);
  Screens().CloseGameView(std::move(callback));
}

void GamePlayManager::ClickPatch(IPatchItem* patchItem, bool isTutorialClick) {
  // Until the guide is complete, an ordinary tap counts only on the patch the guide points at, or
  // on any patch while it points at none. Taps from the guide's own overlay skip this test.
  if (!GameGuideManager::Instance().IsGuideComplete() && !isTutorialClick) {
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
  // The screen collects the patch and toggles its linked layers. The model still lists the patch
  // as remaining until OnPatchRemoved runs.
  _gameView->ClickPatch(*patchItem, _gamePlayModel->GetHide2DisplayPatch(*patch),
                        _gamePlayModel->GetDisplay2HidePatch(*patch));
  if (level->levelIdx == 1) {
    int found = 0, total = 0;
    // Collected items count as found although the model has not removed them yet, so the first tap
    // on level 1 reports step 1.
    _gamePlayModel->GetPatchNumber(found, total, _gameView);
    Track("qv_firstlevel_click", {{"find_item", patch->name}, {"step", found}});
  }
}

void GamePlayManager::OnPatchRemoved(const PatchPtr& patchData) {
  if (!_gamePlayModel) return;
  // The model is updated first, so the screen's counter and the win check both see the patch as
  // gone.
  _gamePlayModel->RemovePatchData(patchData);
  if (_gameView) _gameView->OnPatchRemoved(patchData);
  CheckGameOver();
}

void GamePlayManager::AddHp(int value) {
  if (!_gamePlayModel) return;
  _gamePlayModel->AddHp(value);
  // A loss of hearts comes through here too: with one heart left, a value of -1 brings it to 0 and
  // the check opens the failed popup.
  CheckGameOver();
}

void GamePlayManager::CheckGameOver() {
  if (!_gamePlayModel) return;
  const bool finished = _gamePlayModel->CheckGameOver();
  const int hp = _gamePlayModel->GetHp();
  auto& player = PlayerDataManager::Instance();
  auto* bus = App::Event();
  if (finished) {
    // For a level already played under this main view type, only the success event goes out; the
    // play count, the hint reward and the level number stay as they were.
    if (_services->MainViewType() == 2 && player.CheckCurrLevelPlayed(player.curLevelCfgData.get())) {
      if (bus) bus->DispatchEvent(Define::Event::LevelSuccess);
      return;
    }
    player.SetBPlay(player.BPlay() + 1);
    // The hint-reward progress with this level counted as finished.
    if (ConfigDefine::GetLevelPassRewardProgress(player.CurrMainlineLevel()).IsFull()) {
      _services->EarnVirtualCurrency("level_success", Define::Const::HINTSNUMBER, _gamePlayModel->GetLevelData().get());
      PlayRules::CreditUnclaimedHints(Define::Const::HINTSNUMBER);
    }
    if (bus) bus->DispatchEvent(Define::Event::LevelSuccess);
    // The number advances after the reward check and the event. Winning level 7 checks the reward
    // with 7, and a listener running during the dispatch still reads 7; afterwards the current
    // level is 8.
    player.SetCurrMainlineLevel(player.CurrMainlineLevel() + 1);
  }
  if (hp <= 0) Screens().OpenGameFailedPopup();
}

bool GamePlayManager::IsHardLevel(int levelIdx) const {
  auto level = ConfigManager::Instance().GetLevelConfigData(levelIdx, LevelType::Mainline);
  return level && level->IsHardLevel();
}

void GamePlayManager::PreDownloadNextLevel() {
  if (IsCheckMode()) return;
  const int current = PlayerDataManager::Instance().CurrMainlineLevel();
  // With current level 12, level 13 is queued at VeryHigh, 14 and 15 at High, 16 and 17 at Normal.
  // A number without a catalogue row is skipped and the later ones are still queued.
  for (int n = current + 1; n <= current + 5; ++n) {
    auto level = ConfigManager::Instance().GetLevelConfigData(n, LevelType::Mainline);
    if (!level) continue;
    const std::string idx = std::to_string(level->levelIdx);
    const std::string assetId = level->assetId;
    LogKit::I(Loom::Format("开始预下载: {0}, {1}", {idx, assetId}));
    const auto priority = n == current + 1   ? EDownloadTaskPriority::VeryHigh
                          : n <= current + 3 ? EDownloadTaskPriority::High
                                             : EDownloadTaskPriority::Normal;
    _services->StartDownload(
        level->GetLevelPackage(), level->assetGeneration, std::string(), priority,
        [idx, assetId](const std::string&) {
          LogKit::I(Loom::Format("预下载完成：level {0}, psd {1}", {idx, assetId}));
        },
        [idx, assetId](const std::string&) {
          LogKit::I(Loom::Format("预下载失败：level {0}, psd {1}", {idx, assetId}));
        },
        nullptr, false);
  }
}

}  // namespace Marigold
