#pragma once
// The play screen: the level picture on a board the player drags and zooms, one board item per
// patch-table entry not yet found, the tray of patches still to find, the hearts, the found
// counter, the hints, settings and reset-zoom buttons, the combo text, the wrong-tap mark, the
// long-press preview and the guide overlays. The level controller opens it once the level state
// is built and closes it when the level is left; the result screen closes it after a win.
//
// Its work is split by job: this file (set-up, displays, locks, wiring), GameViewBoard (the board
// camera and zoom), GameViewTaps.cpp (taps and hints) and GameViewSuccess.cpp (the success
// sequence and the hooks the first-level guide uses).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/ui/UIView.h"
#include "game/play/GameGuideManager.h"
#include "game/play/GamePlayModel.h"
#include "game/play/GameViewBoard.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"
#include "platform/core/Tween.h"

namespace Engine {
class Button;
class Camera;
class CanvasGroup;
class Image;
class ScrollRect;
class Text;
}  // namespace Engine

namespace Marigold {

class DragHandlerComp;
class HorizontalScrollListManager;
class OffsetAnimationComp;
class PatchItem;
class PatchItemCell;
class PinchZoom;

class GameView : public Loom::UIView, public IGameScreen, public IGuideScreen {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::SceneLayer,
                                                          "Assets/Marigold/Bundles/Prefab/UI/Game/GameView.prefab"};
  static constexpr int kHeartSlots = 5;
  static constexpr double kMaxPressSeconds = 3.0;
  static constexpr float kZoomedScale = GameViewBoard::kZoomedScale;

  // The open play screen, or null.
  static GameView* Current();

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void ScriptGenerator() override;
  void Start() override;
  void AddEvent() override;
  void OnDestroy() override;
  void OnDeviceBack() override;
  void Update() override;
  void OnApplicationPause(bool pause) override;

  // ---- IGameScreen
  IPatchItem* GetPatchItem(std::string_view name) override;
  IPatchItem* GetCurTutorialItem() override;
  void ClickPatch(IPatchItem& patchItem, const PatchList* hide2Display, const PatchList* display2Hide) override;
  void OnPatchRemoved(const PatchPtr& patchData) override;

  // ---- displays
  // -1 reads the level's hearts; a loss replays the heart animation.
  void UpdateHp(int value);
  void UpdateLifeView(int value);
  void UpdatePatchNumber();
  void UpdateHintsNumber(bool isOpen);
  void ExecutHide2Display(const PatchList* hide2Display);
  void ExecutDisplay2Hide(const PatchList* display2Hide);

  // ---- read-outs
  Engine::Node* GetTop() const { return trans_top.Get(); }
  Engine::Node* GetHeart() const { return obj_life.Get(); }
  PatchItem* FindPatchItem(std::string_view name) const;
  PatchItemCell* FindCell(std::string_view name) const;
  bool IsDragging() const;
  bool IsHintClicked() const { return _isHintClicked; }
  PinchZoom* GetPinchZoom() const { return _board.GetPinchZoom(); }
  Engine::Node* GetBoardFrame() const { return obj_base_frame_parent.Get(); }
  HorizontalScrollListManager* GetTray() const;
  void SetHeartLayer();
  void TryResetHeartLayer();

  // ---- locks: they act once the guide is complete, or when isIgnoreGuide is set
  void SetLockClick(bool isLock, bool isIgnoreGuide) override;
  void SetLockZoom(bool isLock, bool isIgnoreGuide) override;
  void SetLockZoomOnly(bool isLock, bool isIgnoreGuide) override;
  void SetLockDragXY(bool isLockX, bool isLockY, bool isIgnoreGuide) override;
  void SetLockReset(bool isLock, bool isIgnoreGuide) override;
  void CancelScrollRectDragging() override;

  // ---- taps, hints and the board camera (GameViewTaps.cpp)
  void OnBasePointerDown();
  void OnBasePointerUp();
  void OnHintClick(bool isClick) override;
  void QuickCollector(bool isCollecteOne);
  void LookAtPatchItem(PatchItem* patchItem, std::function<void()> callback) {
    _board.LookAtPatchItem(patchItem, std::move(callback));
  }
  bool IsPatchInScreen(PatchItem* patchItem) const { return _board.IsPatchInScreen(patchItem); }
  static void GetMinMaxPos(const PatchItem* patchItem, Engine::Vec3& minPosition, Engine::Vec3& maxPosition) {
    GameViewBoard::GetMinMaxPos(patchItem, minPosition, maxPosition);
  }
  void OnResetZoomClick() { ResetZoom().Forget(); }
  Engine::Task<void> ResetZoom() override { return _board.ResetZoom(); }
  void SetResetBtnEnable(bool enable) { _board.SetResetBtnEnable(enable); }
  void OnZoom();
  void OnZoomEnd() {}
  void OnPatchSelected(const PatchPtr& patchData);
  void OnPatchLongPress(const PatchPtr& patchData);
  void OnPatchLongPressCancel();

  // ---- the success sequence and the guide's hooks (GameViewSuccess.cpp)
  void OnLevelSuccess();
  Engine::Task<void> PlayLevelSuccess();
  Engine::Task<void> PlaySuccessShowAllPatch();
  void PlayGameViewAnim();
  bool IsSuccessPlaying() const { return _isSuccessPlaying; }
  void SetHintsShow(bool isShow) override { _isHintsShow = isShow; }
  void PlayHintsEnterAnimation() override;
  void PlayHintsExitAnimation() override;
  void SetHintsLayer() override;
  void TryResetHintsLayer() override;
  void SetScrollLayer() override;
  void TryResetScrollLayer() override;
  void SetEntityLayer(Engine::Node* go);
  void TryResetEntityLayer(Engine::Node* go);
  void OnDragMove() override;
  void OnDragMoveEnd() override;
  // The zoom lesson: brings the first patch left into view and shows the zoom overlay on it;
  // after the player zoomed, looks at it again and hands over to the tap hint.
  void TriggerZoomTutorial() override;
  void CallBackTutorial(PatchItem* patchItem);
  void OnTutorialZoom() override;
  static bool IsUIVisible(const Engine::Node* rect, const Engine::Camera* camera) {
    return GameViewBoard::IsUIVisible(rect, camera);
  }
  void MoveUIIntoView(const Engine::Node* rect, const Engine::Camera* camera, std::function<void()> callback) {
    _board.MoveUIIntoView(rect, camera, std::move(callback));
  }
  void OnFixBaseRootPosition() { _board.OnFixBaseRootPosition(); }
  void OnDragEvent() { _onTutorialDragMove = true; }
  // Awaits of one player action each; a signal set earlier releases the first check.
  Engine::Task<void> AwaitPatchRemoved(Engine::CancellationToken token) override;
  Engine::Task<void> AwaitZoomPatchItem(Engine::CancellationToken token) override;
  Engine::Task<void> AwaitDragMove(Engine::CancellationToken token) override;

 private:
  friend class GameViewBoard;

  void LoadBackground();
  void LoadPatch();
  PatchItem* SpawnPatchItem(Engine::Node* parent, const PatchPtr& entry, PatchItemCell* cell);
  bool GuideAllows(bool isIgnoreGuide) const;
  GamePlayModel* Model() const;
  void ShowMistake(Engine::Vec2 screen);
  void HideAfter(Engine::Node* node, int milliseconds);
  static void RestartAnimationUnder(Engine::Node* node);
  void ShowCombo(PatchItem& item, int n);
  void ShowHighlight(PatchItem* target, float size);
  void HideHighlight();
  // Hands an overlay what it points at.
  template <class Overlay>
  static void Feed(Engine::Node* overlay, const Loom::ObjectArray& args) {
    if (auto* component = overlay ? overlay->GetComponent<Overlay>() : nullptr) component->FeedData(args);
  }
  void HintTarget(PatchItem* target);
  static Engine::Task<void> AwaitSignal(GameView* view, bool GameView::*signal, Engine::CancellationToken token);
  void SetOverlays(bool click, bool drag, bool hints, bool zoom);

  // Bound widgets.
  Engine::Ref<Engine::CanvasGroup> cg_base_frame_parent_parent;
  Engine::Ref<Engine::Node> obj_base_frame_parent;
  Engine::Ref<Engine::Node> btn_base;
  Engine::Ref<Engine::Image> img_base;
  Engine::Ref<Engine::Image> img_base_mask;
  Engine::Ref<Engine::Node> obj_click_tutorial_mask;
  Engine::Ref<Engine::Image> img_base_frame;
  Engine::Ref<Engine::Image> img_reset_bg;
  Engine::Ref<Engine::Button> btn_reset;
  Engine::Ref<Engine::Node> img_life_bg;
  Engine::Ref<Engine::Node> obj_life;
  Engine::Ref<Engine::Text> txt_life;
  Engine::Ref<Engine::Button> btn_setting;
  Engine::Ref<Engine::Button> btn_hints;
  Engine::Ref<Engine::Node> obj_hints;
  Engine::Ref<Engine::Node> obj_hints_effect;
  Engine::Ref<Engine::Node> img_red;
  Engine::Ref<Engine::Text> txt_red;
  Engine::Ref<Engine::Node> img_ad;
  Engine::Ref<Engine::Node> img_blow_up;
  Engine::Ref<Engine::Image> img_blow_up_body;
  Engine::Ref<Engine::Node> obj_score;
  Engine::Ref<Engine::Text> txt_score;
  Engine::Ref<Engine::Node> obj_score_complete;
  Engine::Ref<Engine::Node> m_item_patch_template;
  Engine::Ref<Engine::Node> scr_item;
  Engine::Ref<Engine::Node> trans_content;
  Engine::Ref<Engine::Node> trans_top;
  Engine::Ref<Engine::Node> img_mistake;
  Engine::Ref<Engine::Text> txt_combo;
  Engine::Ref<Engine::Node> obj_TutorialClickPatchPopup;
  Engine::Ref<Engine::Node> obj_TutorialDragMovePopup;
  Engine::Ref<Engine::Node> obj_TutorialHintsPatchPopup;
  Engine::Ref<Engine::Node> obj_TutorialZoomPatchPopup;

  GameViewBoard _board{*this};
  std::map<std::string, Engine::Ref<PatchItem>, std::less<>> _allPatchItems;
  std::vector<Engine::Ref<PatchItem>> _itemOrder;  // board items in the order they were made
  std::map<std::string, Engine::Ref<PatchItemCell>, std::less<>> _cells;
  std::vector<Engine::Ref<OffsetAnimationComp>> _offsetHintsAnimationComps;
  Engine::Ref<DragHandlerComp> _dragHandlerComp;
  std::vector<Engine::Ref<Engine::Node>> lifeObjects;
  Engine::Ref<PatchItem> curTutorialItem;
  bool _isHintClicked = false;
  double _lastDownTime = 0;
  bool _onPatchRemoved = false;
  bool _onTutorialZoom = false;
  bool _onTutorialDragMove = false;
  bool _isHintsShow = true;
  bool _isSuccessPlaying = false;
};

}  // namespace Marigold
