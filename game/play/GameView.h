#pragma once
// The play screen: the level picture on a board the player drags and zooms, one board item per
// patch-table entry not yet found, the tray of patches still to find, the hearts, the found
// counter, the hints, settings and reset-zoom buttons, the combo text, the wrong-tap mark, the
// long-press preview and the guide overlays. The level controller opens it once the level state
// is built and closes it when the level is left; the result screen closes it after a win.
//
// Its work is split by job into parts it owns and forwards to: this class (set-up, board items,
// displays, locks, wiring), GameViewBoard (the board camera and zoom), GameViewTaps (taps and
// hints), GameViewSuccess (the success sequence) and GameViewGuide (the hooks the first-level
// guide uses). The parts read the widgets bound from the template (GameViewWidgets).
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
#include "game/play/GameViewGuide.h"
#include "game/play/GameViewSuccess.h"
#include "game/play/GameViewTaps.h"
#include "game/play/GameViewWidgets.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace Engine {
class Camera;
}  // namespace Engine

namespace Marigold {

class DragHandlerComp;
class HorizontalScrollListManager;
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
  void ClickPatch(IPatchItem& patchItem, const PatchList* hide2Display, const PatchList* display2Hide) override {
    _taps.ClickPatch(patchItem, hide2Display, display2Hide);
  }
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
  Engine::Node* GetTop() const { return _ui.trans_top.Get(); }
  Engine::Node* GetHeart() const { return _ui.obj_life.Get(); }
  PatchItem* FindPatchItem(std::string_view name) const;
  PatchItemCell* FindCell(std::string_view name) const;
  // The board items in the order they were made.
  const std::vector<Engine::Ref<PatchItem>>& PatchItems() const { return _itemOrder; }
  // The board item of the first patch left in the level, or null.
  PatchItem* FirstPatchLeft() const;
  bool IsDragging() const;
  bool IsHintClicked() const { return _taps.IsHintClicked(); }
  PinchZoom* GetPinchZoom() const { return _board.GetPinchZoom(); }
  Engine::Node* GetBoardFrame() const { return _ui.obj_base_frame_parent.Get(); }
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

  // ---- taps and hints (GameViewTaps)
  void OnBasePointerDown() { _taps.OnBasePointerDown(); }
  void OnBasePointerUp() { _taps.OnBasePointerUp(); }
  void OnHintClick(bool isClick) override { _taps.OnHintClick(isClick); }
  void QuickCollector(bool isCollecteOne) { _taps.QuickCollector(isCollecteOne); }
  void OnPatchSelected(const PatchPtr& patchData) { _taps.OnPatchSelected(patchData); }
  void OnPatchLongPress(const PatchPtr& patchData) { _taps.OnPatchLongPress(patchData); }
  void OnPatchLongPressCancel() { _taps.OnPatchLongPressCancel(); }

  // ---- the board camera (GameViewBoard)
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
  void OnZoom() {
    _guide.OnZoom();
    _board.OnZoom();
  }
  void OnZoomEnd() {}
  static bool IsUIVisible(const Engine::Node* rect, const Engine::Camera* camera) {
    return GameViewBoard::IsUIVisible(rect, camera);
  }
  void MoveUIIntoView(const Engine::Node* rect, const Engine::Camera* camera, std::function<void()> callback) {
    _board.MoveUIIntoView(rect, camera, std::move(callback));
  }
  void OnFixBaseRootPosition() { _board.OnFixBaseRootPosition(); }

  // ---- the success sequence (GameViewSuccess)
  void OnLevelSuccess() { _success.OnLevelSuccess(); }
  Engine::Task<void> PlayLevelSuccess() { return _success.PlayLevelSuccess(); }
  Engine::Task<void> PlaySuccessShowAllPatch() { return _success.PlaySuccessShowAllPatch(); }
  void PlayGameViewAnim() { _success.PlayGameViewAnim(); }
  bool IsSuccessPlaying() const { return _success.IsSuccessPlaying(); }

  // ---- the guide's hooks (GameViewGuide)
  void SetHintsShow(bool isShow) override { _guide.SetHintsShow(isShow); }
  void PlayHintsEnterAnimation() override { _guide.PlayHintsEnterAnimation(); }
  void PlayHintsExitAnimation() override { _guide.PlayHintsExitAnimation(); }
  void SetHintsLayer() override { _guide.SetHintsLayer(); }
  void TryResetHintsLayer() override { _guide.TryResetHintsLayer(); }
  void SetScrollLayer() override { _guide.SetScrollLayer(); }
  void TryResetScrollLayer() override { _guide.TryResetScrollLayer(); }
  void SetEntityLayer(Engine::Node* go) { _guide.SetEntityLayer(go); }
  void TryResetEntityLayer(Engine::Node* go) { GameViewGuide::TryResetEntityLayer(go); }
  void OnDragMove() override { _guide.OnDragMove(); }
  void OnDragMoveEnd() override { _guide.OnDragMoveEnd(); }
  // The zoom lesson: brings the first patch left into view and shows the zoom overlay on it;
  // after the player zoomed, looks at it again and hands over to the tap hint.
  void TriggerZoomTutorial() override { _guide.TriggerZoomTutorial(); }
  void CallBackTutorial(PatchItem* patchItem) { _guide.CallBackTutorial(patchItem); }
  void OnTutorialZoom() override { _guide.OnTutorialZoom(); }
  void OnDragEvent() { _guide.OnDragEvent(); }
  // Awaits of one player action each; a signal set earlier releases the first check.
  Engine::Task<void> AwaitPatchRemoved(Engine::CancellationToken token) override {
    return _guide.AwaitPatchRemoved(std::move(token));
  }
  Engine::Task<void> AwaitZoomPatchItem(Engine::CancellationToken token) override {
    return _guide.AwaitZoomPatchItem(std::move(token));
  }
  Engine::Task<void> AwaitDragMove(Engine::CancellationToken token) override {
    return _guide.AwaitDragMove(std::move(token));
  }

 private:
  void LoadBackground();
  void LoadPatch();
  PatchItem* SpawnPatchItem(Engine::Node* parent, const PatchPtr& entry, PatchItemCell* cell);
  bool GuideAllows(bool isIgnoreGuide) const;
  GamePlayModel* Model() const;

  GameViewWidgets _ui;
  GameViewBoard _board{*this, _ui};
  GameViewGuide _guide{*this, _ui, _board};
  GameViewSuccess _success{*this, _ui, _board, _guide};
  GameViewTaps _taps{*this, _ui, _board, _guide, _success};
  std::map<std::string, Engine::Ref<PatchItem>, std::less<>> _allPatchItems;
  std::vector<Engine::Ref<PatchItem>> _itemOrder;  // board items in the order they were made
  std::map<std::string, Engine::Ref<PatchItemCell>, std::less<>> _cells;
  Engine::Ref<DragHandlerComp> _dragHandlerComp;
  std::vector<Engine::Ref<Engine::Node>> lifeObjects;
};

}  // namespace Marigold
