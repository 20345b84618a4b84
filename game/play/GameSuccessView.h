#pragma once
// The result screen after a won level, over the play screen: the whole picture revealed, the
// hint-reward bar and its claim, the hard marks, the coins, the room button with its badge, the
// next-level and home buttons and, once unlocked, the multiplier slider. On start it settles the
// rewards of the first levels, asks the rating policy, shows the level-end interstitial and sends
// the level-end analytics. The first clear of a level is marked in the preference store under
// "GamePlayedLv" + assetId as soon as the screen starts, so leaving it early never repeats it.
#include <memory>
#include <vector>

#include "framework/ui/UIView.h"
#include "game/data/LevelConfigData.h"
#include "game/play/PatchDB.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace Engine {
class CanvasGroup;
class Text;
}  // namespace Engine

namespace RevadadIvi::SliderGame {
class SliderGameItem;
}

namespace Marigold {

// Where the played level stands in the check-mode review list.
struct CheckModePlace {
  int position = 0;  // 1-based place of its last entry; 0 when the list does not hold it
  int count = 0;     // entries in the list
  int cursor = 0;    // the list's cursor, on the entry the next button plays (0-based)
};

// What the result screen opens above its own layer; the game root installs the real one.
class IResultScreens {
 public:
  virtual ~IResultScreens() = default;
  // The rating policy: true when it showed a prompt of any kind.
  virtual bool ShowRate() = 0;
  // Whether a prompt of the rating ask is still open.
  virtual bool IsRatePromptOpen() const = 0;
  // The free hints offer; "GameCollectHintsPopupCompleteEvent" follows when it closes.
  virtual void OpenHintsPopup() = 0;
  virtual void OpenSettingView(bool fromLevel) = 0;
  virtual void EnterRoom() = 0;
  // The check-mode list (element 0 of args, when present, the reviewer's name), or the review
  // panel's hooks on this screen.
  virtual void EnterCheckMode(const Loom::ObjectArray& args) = 0;
  virtual void ShowCheckModePanel(Engine::Node* panel, const LevelConfigData& level) = 0;
  // Finds the played level in the review list and puts the list's cursor just after it.
  virtual CheckModePlace LocateCheckModeLevel(const LevelConfigData& played) = 0;
  // The entry under the cursor; null past the end of the list.
  virtual LevelConfigPtr NextCheckModeLevel() = 0;
};

class GameSuccessView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::BaseLayer, "Assets/Marigold/Bundles/Prefab/UI/Game/GameSuccessView.prefab"};
  static constexpr const char* PlayedMarkPrefix = "GamePlayedLv";
  static constexpr const char* ResTag = "GameView";

  // Null (the default) logs what would have opened and lets the screen go on.
  static void SetScreens(IResultScreens* screens);
  // The first-clear mark of a level: its levelIdx once its result screen has started, else 0.
  static int PlayedMark(const std::string& assetId);

  void ScriptGenerator() override;
  void Start() override;
  void AddEvent() override;
  void OnDestroy() override;

  void OnGameCollectHintsPopupComplete();
  void OnCoinChanged();
  void OnNextLevelClick();
  void OnNextLevelClickCheckMode();
  void OnSettingCallback();
  void OnGoHome();
  void OnHome();
  void LoadBackground();
  void LoadPatch();
  Engine::Node* PlacePatch(Engine::Node* parent, const PatchPtr& patch) const;
  Engine::Task<void> PlayLevelSuccess();
  void RefreshRoomTips();
  void ShowBtnNextLevel();

  // Whether this visit is the level's first clear (read when the screen starts).
  bool IsFirstClear() const { return _isFirstClear; }

 private:
  Engine::Node* Node(const char* path) const;
  void Show(const char* path, bool show) const;
  void SetText(const char* path, const std::string& text) const;
  void SettleFirstLevelRewards();
  void SetNextLevelTexts();
  void ShowInterstitial(const char* placement) const;
  bool IsReplay() const;
  void FadeOut(bool withProgress);
  void LeaveWith(void (GameSuccessView::*next)());
  void StartNextLevel();
  void StartNextCheckModeLevel();
  // The play screen goes at once, this screen with its exit animation.
  void CloseWithPlayScreen() const;

  // What the screen needs of the level just won, taken when it starts.
  LevelConfigPtr _played;
  PatchList _patches;
  int _rewardNumber = 0, _rewardLength = 1;
  int _foundPatches = 0;
  RevadadIvi::SliderGame::SliderGameItem* sliderGameItem = nullptr;
  int _sliderUiType = 1;
  bool _isUnlockSlider = false;
  bool _isCheckMode = false;
  CheckModePlace _checkModePlace;
  bool _isFirstClear = false;
  bool _leaving = false;
  int _current = 1;
  std::vector<Engine::Ref<Engine::Node>> _patchItems;
};

}  // namespace Marigold
