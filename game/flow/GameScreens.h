#pragma once
// The game's real screens and flow behind the interfaces of the layers below: the level
// controller's screens (loading view, play screen, popups), the home screens' targets (room
// screen, hint popups, debug menu, toast), the network's login view, the tools' toast and the
// moves between home and a level.
// InstallGameScreens() puts them in place once at start-up, before the application object exists.
#include "game/data/GameFlow.h"
#include "game/home/HomeScreens.h"
#include "game/home/RateModel.h"
#include "game/play/GameSuccessView.h"
#include "game/play/PlayScreens.h"
#include "game/protocol/NetManager.h"
#include "game/tools/ToolToast.h"

namespace Marigold {

class GameScreens : public IPlayScreens,
                    public IGameFlow,
                    public IHomeScreens,
                    public IResultScreens,
                    public IRatingPopups,
                    public INetScreens,
                    public IToolToasts {
 public:
  void OpenLoadingView() override;
  void SetLoadingProgress(float progress) override;
  void CloseLoadingView() override;
  IGameScreen* OpenGameView() override;
  void CloseGameView(std::function<void()> callback) override;
  void OpenGameFailedPopup() override;
  void OpenToastPopup(const std::string& text) override;
  void OpenGameSuccessView() override;
  void OpenGameHardStartPopup() override;
  void OpenGameHardEndPopup() override;
  void OpenSettingView(bool fromLevel) override;
  void EnterCheckMode(const Loom::ObjectArray& args) override;
  bool IsQuickPatch() override;
  bool IsShowRaycastArea() override;

  bool ShowRate() override;
  bool IsRatePromptOpen() const override;
  void OpenHintsPopup() override;
  void ShowCheckModePanel(Engine::Node* panel, const LevelConfigData& level) override;
  CheckModePlace LocateCheckModeLevel(const LevelConfigData& played) override;
  LevelConfigPtr NextCheckModeLevel() override;

  void OpenRatingUsPopup() override;

  void EnterHome(const Loom::ObjectArray& args) override;
  void EnterLevel(const GameplayParam& param) override;

  void EnterRoom() override;
  void EnterCheckMode() override;
  void OpenCollectHintsPopup() override;
  void OpenCollectHintsNofullPopup() override;
  void OpenLvPlayedPopup(const LevelConfigPtr& level) override;
  void OpenCheatView() override;
  void ShowToast(const std::string& text, float duration, HomeToastPosition position) override;
  bool IsGameSuccessViewOpen() override;

  void OpenLoginView() override;
  void ShowToolToast(const std::string& text) override;
};

void InstallGameScreens();

}  // namespace Marigold
