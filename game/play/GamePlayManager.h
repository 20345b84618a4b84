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
// The screens (loading view, play screen, popups, toast, the first-level guide) are reached
// through IPlayScreens, which the game root installs; the services below through IPlayServices;
// leaving for home through the game flow. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/EventKit.h"
#include "framework/core/Singleton.h"
#include "framework/res/DownLoadTaskQueueMgr.h"
#include "game/play/GamePlayModel.h"
#include "game/play/PlayScreens.h"
#include "game/play/PlayServices.h"
#include "services/analytics/Params.h"

namespace Marigold {

class GamePlayManager : public Loom::Singleton<GamePlayManager>, public Loom::EventOwner {
 public:
  static constexpr const char* ResTag = "GamePlay";
  static constexpr const char* PatchTemplatePath = "Assets/Marigold/Bundles/Prefab/UI/Game/PatchTemplate.prefab";
  static constexpr const char* PatchTemplatePoolName = "PatchTemplate";

  // The screens the controller drives; null (the default) logs and opens nothing. The caller
  // keeps them alive while they are set.
  void SetScreens(IPlayScreens* screens);
  // The services it asks; null puts the real ones back.
  void SetServices(std::shared_ptr<IPlayServices> services);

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
  // The play screen is going (closed by the result screen or the level's end): forget it.
  void OnGameViewClosed(const IGameScreen* view) {
    if (_gameView == view) _gameView = nullptr;
  }
  bool IsInited() const { return _isInited; }
  // The level state as a weak reference: views that outlive a frame hold this, not the model.
  std::weak_ptr<GamePlayModel> GetGamePlayModelRef() const { return _gamePlayModel; }
  // What the level reaches above it; the play screen uses the same.
  IPlayScreens& Screens() const;
  IPlayServices& Services() const { return *_services; }

 private:
  friend class Loom::Singleton<GamePlayManager>;
  GamePlayManager();

  void OnDownloadSuccess(const LevelConfigPtr& level, const std::string& packageName);
  void OnDownloadFail(const std::string& packageName);
  void OnDownloadProgress(float progress);
  // Back home with the network toast.
  void LeaveForHome();
  void UnloadWonLevel();
  std::string PackageVersion(const std::string& packageName) const;
  void Track(const std::string& key, const Third::Params& data) const;

  std::shared_ptr<GamePlayModel> _gamePlayModel;
  IGameScreen* _gameView = nullptr;
  bool _isInited = false;
  IPlayScreens* _screens = nullptr;
  std::shared_ptr<IPlayServices> _services;
};

}  // namespace Marigold
