/*
 * Connects the board frame's PinchZoom to the play screen, pans the frame with tweens and keeps
 * the reset button in step with the frame's scale. Initialize has to find the PinchZoom first;
 * until then the zoom and drag locks do nothing. A zoom event goes to the view, which tells the
 * guide and then calls OnZoom here. Button changes also pass through the view's SetLockReset, so
 * its guide check applies before the lock here runs.
 */
#include "game/play/GameViewBoard.h"

#include <algorithm>
#include <cmath>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/play/GameView.h"
#include "game/play/GameViewWidgets.h"
#include "game/play/PatchItem.h"
#include "game/play/PinchZoom.h"
#include "game/play/WorldBox.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSpace.h"

namespace Marigold {

Engine::Camera* GameViewBoard::UICamera() { return Loom::App::UI() ? Loom::App::UI()->GetUICamera() : nullptr; }

void GameViewBoard::Initialize() {
  Engine::Node* frame = _ui.obj_base_frame_parent.Get();
  auto* pinch = frame ? frame->GetComponent<PinchZoom>() : nullptr;
  if (!pinch) {
    Loom::LogKit::E("[GameView] 棋盘缺少 Marigold.PinchZoom");
    return;
  }
  _pinchZoom = Engine::Ref<PinchZoom>(pinch);
  pinch->Init(UICamera());
  pinch->OnZoom.AddListener([this] { _view.OnZoom(); });
  pinch->OnZoomEnd.AddListener([this] { _view.OnZoomEnd(); });
  // Earlier drag listeners are dropped, so a drag reaches the view once even if the component
  // already had some.
  pinch->OnDrag.RemoveAllListeners();
  pinch->OnDrag.AddListener([this] { _view.OnDragEvent(); });
  SetResetBtnEnable(IsZoomed());
}

PinchZoom* GameViewBoard::GetPinchZoom() const { return _pinchZoom.Get(); }

bool GameViewBoard::IsZoomed() const {
  return _ui.obj_base_frame_parent && _ui.obj_base_frame_parent->Rect().LocalScale().x > kZoomedScale;
}

void GameViewBoard::SetLockZoom(bool isLock) {
  if (_pinchZoom) _pinchZoom->SetEnabled(!isLock);
}

void GameViewBoard::SetLockZoomOnly(bool isLock) {
  if (_pinchZoom) _pinchZoom->SetLockZoom(isLock);
}

void GameViewBoard::SetLockDragXY(bool isLockX, bool isLockY) {
  if (_pinchZoom) _pinchZoom->SetLockDragXY(isLockX, isLockY);
}

// Unlocking shows the button only while the board is zoomed; at normal scale it stays hidden. The
// result is stored in the flag that SetResetBtnEnable compares against.
void GameViewBoard::SetLockReset(bool isLock) {
  _resetEnable = !isLock && IsZoomed();
  if (_ui.btn_reset) _ui.btn_reset->Owner().SetActive(_resetEnable);
  if (_ui.img_reset_bg) _ui.img_reset_bg->Owner().SetActive(_resetEnable);
}

void GameViewBoard::GetMinMaxPos(const PatchItem* patchItem, Engine::Vec3& minPosition, Engine::Vec3& maxPosition) {
  WorldBox(patchItem->Body() ? *patchItem->Body() : patchItem->Owner(), minPosition, maxPosition);
}

// Both extreme corners of the patch's box must lie inside the viewport, so a patch cut off by an
// edge counts as off screen.
bool GameViewBoard::IsPatchInScreen(PatchItem* patchItem) const {
  if (!patchItem || !_ui.cg_base_frame_parent_parent) return false;
  Engine::Vec3 lo, hi;
  GetMinMaxPos(patchItem, lo, hi);
  Engine::Camera* camera = UICamera();
  const Engine::RectTransform& viewport = _ui.cg_base_frame_parent_parent->Owner().Rect();
  return Engine::UiSpace::RectangleContainsScreenPoint(viewport, Engine::UiSpace::WorldToScreenPoint(camera, lo),
                                                       camera) &&
         Engine::UiSpace::RectangleContainsScreenPoint(viewport, Engine::UiSpace::WorldToScreenPoint(camera, hi),
                                                       camera);
}

void GameViewBoard::LookAtPatchItem(PatchItem* patchItem, std::function<void()> callback) {
  Engine::Node* frameNode = _ui.obj_base_frame_parent.Get();
  Engine::CanvasGroup* viewportGroup = _ui.cg_base_frame_parent_parent.Get();
  // With nothing to move, the callback still runs, immediately, so a caller waiting on it can go
  // on.
  if (!patchItem || !frameNode || !viewportGroup || IsPatchInScreen(patchItem)) {
    if (callback) callback();
    return;
  }
  Engine::Node& frame = *frameNode;
  Engine::Tween::KillTarget(&frame, true);
  const Engine::Vec3 b = frame.Rect().Position();
  const Engine::Vec3 v = viewportGroup->Owner().Rect().Position();
  const Engine::Vec3 p = patchItem->Owner().Rect().Position();
  // Shifting the frame by the gap between viewport and patch centres the patch: frame at 10,
  // viewport at 0 and patch at 30 give a target of -20.
  const Engine::Vec3 t{b.x + (v.x - p.x), b.y + (v.y - p.y), b.z + (v.z - p.z)};
  Engine::Camera* camera = UICamera();
  Engine::Vec2 local;
  Engine::UiSpace::ScreenPointToLocalPointInRectangle(viewportGroup->Owner().Rect(),
                                                      Engine::UiSpace::WorldToScreenPoint(camera, t), camera, local);
  // The limits are the board's overhang on each side, in the viewport's units, and never negative.
  const float scale = frame.Rect().LocalScale().x;
  const Engine::Vec2 frameSize = frame.Rect().Size();
  const Engine::Vec2 viewSize = viewportGroup->Owner().Rect().Size();
  // A frame 1000 wide at scale 2 in a viewport 800 wide may move (2000 - 800) / 2 = 600 to either
  // side.
  const float ax = std::max(0.0f, (frameSize.x * scale - viewSize.x) / 2);
  const float ay = std::max(0.0f, frameSize.y * (scale - 1) / 2);
  // The distance is limited by size and then gets its sign back: with a limit of 600, -750 becomes
  // -600.
  const Engine::Vec2 to{std::copysign(std::min(std::fabs(local.x), ax), local.x),
                        std::copysign(std::min(std::fabs(local.y), ay), local.y)};
  Engine::Tween::AnchorMove(frame.AsRef(), to, 0.5f).OnComplete([callback] {
    if (callback) callback();
  });
}

// All four corners must fall within 0 to 1 in viewport coordinates and lie in front of the camera,
// so partly visible counts as not visible.
bool GameViewBoard::IsUIVisible(const Engine::Node* rect, const Engine::Camera* camera) {
  if (!rect || !camera) return false;
  Engine::Vec3 c[4];
  rect->Rect().GetWorldCorners(c);
  for (const auto& corner : c) {
    Engine::Vec3 v = camera->WorldToViewportPoint(corner);
    if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1 || v.z <= 0) return false;
  }
  return true;
}

void GameViewBoard::MoveUIIntoView(const Engine::Node* rect, const Engine::Camera* camera,
                                   std::function<void()> callback) {
  if (!rect || !camera || !_ui.obj_base_frame_parent) return;
  Engine::Vec3 v = camera->WorldToViewportPoint(rect->Rect().Position());
  // Gives the shift that brings a viewport coordinate back to the nearest edge: -0.2 gives 0.2,
  // 1.3 gives -0.3, and anything from 0 to 1 gives 0.
  auto push = [](float p) { return p < 0 ? -p : p > 1 ? 1 - p : 0.0f; };
  Engine::Vec3 a = camera->ViewportToWorldPoint({push(v.x), push(v.y), 0});
  // Subtracting the world point of the viewport origin turns the shift into a pure displacement,
  // free of the camera's own position.
  Engine::Vec3 b = camera->ViewportToWorldPoint({0, 0, 0});
  Engine::Vec3 d{a.x - b.x, a.y - b.y, a.z - b.z};
  // A horizontal move goes 0.2 further so that the target does not stop right on the edge; a zero
  // shift stays zero.
  if (d.x > 0)
    d.x += 0.2f;
  else if (d.x < 0)
    d.x -= 0.2f;
  Engine::Ref<Engine::Node> frame = _ui.obj_base_frame_parent;
  Engine::Vec3 from = frame->Rect().Position();
  Engine::Tween::Move(frame, {from.x + d.x, from.y + d.y, from.z + d.z}, 0.5f)
      .SetEase(Engine::Ease::OutQuad)
      .OnUpdate([this] { OnFixBaseRootPosition(); })
      .OnComplete([this, callback] {
        OnFixBaseRootPosition();
        if (callback) callback();
      });
}

// Limits only the horizontal position, in proportion to the scale: at scale 2 the frame stays
// within -360 to 360. The pan in MoveUIIntoView calls it on every update, so the limit also holds
// during the move.
void GameViewBoard::OnFixBaseRootPosition() {
  if (!_ui.obj_base_frame_parent) return;
  Engine::RectTransform& frame = _ui.obj_base_frame_parent->Rect();
  const float s = frame.LocalScale().x;
  Engine::Vec3 at = frame.LocalPosition();
  frame.SetLocalPosition({std::clamp(at.x, -180 * s, 180 * s), at.y, at.z});
}

Engine::Task<void> GameViewBoard::ResetZoom() {
  // A pan still running would go on moving the frame against the reset.
  if (_ui.obj_base_frame_parent) Engine::Tween::KillTarget(_ui.obj_base_frame_parent.Get(), true);
  Engine::Ref<Engine::Node> self = _view.Owner().AsRef();
  if (_pinchZoom) {
    auto reset = _pinchZoom->Reset();
    co_await std::move(reset);
  }
  // The view owns this object and may be destroyed during the wait, so no member may be touched
  // before this check.
  if (!self) co_return;
  SetResetBtnEnable(IsZoomed());
}

void GameViewBoard::SetResetBtnEnable(bool enable) {
  // Zoom events arrive repeatedly; without this return each one would restart the fade.
  if (enable == _resetEnable) return;
  _resetEnable = enable;
  Engine::Button* button = _ui.btn_reset.Get();
  Engine::Image* image = button ? button->Owner().GetComponent<Engine::Image>() : nullptr;
  if (!enable) {
    _resetShowTweener.Kill();
    if (button) {
      button->SetInteractable(false);
      button->Owner().SetActive(false);
    }
    if (image) {
      image->SetRaycastTarget(false);
      _resetHideTweener =
          Engine::Tween::Fade(image, 0.0f, 0.2f).OnComplete([this] { _view.SetLockReset(true, false); });
    } else {
      _view.SetLockReset(true, false);
    }
    return;
  }
  if (button) button->Owner().SetActive(true);
  // A hide fade still running would end by locking the reset, which would hide the button just
  // shown.
  _resetHideTweener.Kill();
  _view.SetLockReset(false, false);
  if (button) button->SetInteractable(true);
  if (image) {
    image->SetRaycastTarget(true);
    _resetShowTweener = Engine::Tween::Fade(image, 1.0f, 0.2f);
  }
}

void GameViewBoard::OnZoom() { SetResetBtnEnable(IsZoomed()); }

}  // namespace Marigold
