#pragma once
// Runs one level at a time: downloads the level package, builds the level state, opens the play
// screen, routes every found patch and every change of hearts, decides when the level is won or
// lost, keeps the player's progress in step with a win, queues the next levels' packages and tears
// the level down when the level procedure is left.
//
//   GamePlayManager::Instance().Initialize();
//   GamePlayManager::Instance().StartGame(PlayerDataManager::Instance().CurrMainlineLevel());
//   ...
//   GamePlayManager::Instance().Dispose([] { /* the play screen has closed */ });
//
// The screens (loading view, play screen, popups, toast), the home procedure, the first-level
// guide and the level analytics are reached through Hooks. Until those screens are in the tree
// the defaults do nothing but log; their owners fill them in. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/EventKit.h"
#include "framework/core/Singleton.h"
#include "framework/res/DownLoadTaskQueueMgr.h"
#include "game/play/GamePlayModel.h"
#include "services/analytics/Params.h"

namespace Marigold {

class GamePlayManager : public Loom::Singleton<GamePlayManager>, public Loom::EventOwner {
 public:
  static constexpr const char* ResTag = "GamePlay";
  static constexpr const char* PatchTemplatePath = "Assets/Marigold/Bundles/Prefab/UI/Game/PatchTemplate";
  static constexpr const char* PatchTemplatePoolName = "PatchTemplate";

  struct Hooks {
    // --- Screens. The play screen stays valid until closeGameView's callback.
    std::function<void()> openLoadingView;
    std::function<void(float progress)> setLoadingProgress;
    std::function<void()> closeLoadingView;
    std::function<IGameScreen*()> openGameView;
    std::function<void(std::function<void()> callback)> closeGameView;  // at once
    std::function<void()> openGameFailedPopup;
    std::function<void(const std::string& text)> openToastPopup;
    // Leaves the level for the home procedure.
    std::function<void()> goHome;
    // The first-level guide has ended (true while there is no guide).
    std::function<bool()> isGuideComplete;
    // Level analytics: the level start, and hints earned.
    std::function<void(const LevelConfigData& level, bool isContinue, bool hasHistoryData)> levelStart;
    std::function<void(const std::string& scene, int value)> earnVirtualCurrency;

    // --- Services; the defaults are the real ones.
    std::function<void(const std::string& packageName, const std::string& generation, std::optional<std::string> version,
                       Loom::EDownloadTaskPriority priority, Loom::PackageCallback onSuccess,
                       Loom::PackageCallback onFail, Loom::PackageProgressCallback onProgress, bool immediately)>
        startDownload;
    std::function<void()> resumeDownload;
    // The text of the level's "PatchDB.json" from its package; nullopt when it cannot be read.
    std::function<std::optional<std::string>(const LevelConfigData& level)> loadPatchTable;
    std::function<void(const std::string& packageName)> unloadPackage;
    std::function<void()> createPatchTemplatePool;
    std::function<void(const std::string& key, const Third::Params& data)> track;
    std::function<int()> maxHp;         // "gameplay_config" max_hp
    std::function<int()> mainViewType;  // "mian_view_config" type
  };
  // The real services and the logging screen placeholders.
  static Hooks DefaultHooks();
  // Replaces the hooks; an empty one keeps its default.
  void SetHooks(Hooks hooks);

  void Initialize() override;

  // Starts the mainline level of that number; a number without a catalogue row is logged and
  // sends the player home.
  void StartGame(int levelIdx);
  void StartGame(const LevelConfigPtr& levelConfigData);
  // Ends the level; the callback runs when the play screen has closed.
  void Dispose(std::function<void()> callback);

  // A tap on a patch's hit area (isTutorialClick from the guide's own overlay).
  void ClickPatch(IPatchItem* patchItem, bool isTutorialClick);
  // "PatchFindAndRemovedEvent" (argument PatchPtr): the found patch has left the tray.
  void OnPatchRemoved(const PatchPtr& patchData);
  void AddHp(int value);
  int GetHp() const { return _gamePlayModel ? _gamePlayModel->GetHp() : 0; }
  // The win and loss check, run after every removal and every change of hearts.
  void CheckGameOver();
  bool IsHardLevel(int levelIdx) const;
  // Queues the packages of the five levels after the current one.
  void PreDownloadNextLevel();

  GamePlayModel* GetGamePlayModel() const { return _gamePlayModel.get(); }
  IGameScreen* GetGameView() const { return _gameView; }
  bool IsInited() const { return _isInited; }

 private:
  friend class Loom::Singleton<GamePlayManager>;
  GamePlayManager();

  void OnDownloadSuccess(const LevelConfigPtr& level, const std::string& packageName);
  void OnDownloadFail(const std::string& packageName);
  void OnDownloadProgress(float progress);
  // Back home with the network toast.
  void LeaveForHome();
  std::string PackageVersion(const std::string& packageName) const;
  void Track(const std::string& key, const Third::Params& data) const;

  std::shared_ptr<GamePlayModel> _gamePlayModel;
  IGameScreen* _gameView = nullptr;
  bool _isInited = false;
  Hooks _hooks;
};

}  // namespace Marigold
