#pragma once
// The play screen's board camera: the drag and zoom controller and its locks, the pan that brings
// a patch or any object into view, and the reset-zoom button that shows while the board is
// zoomed. One part of GameView, which owns it and forwards to it.
#include <functional>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"
#include "platform/core/Tween.h"

namespace Engine {
class Camera;
class Node;
}  // namespace Engine

namespace Marigold {

class GameView;
class PatchItem;
class PinchZoom;
struct GameViewWidgets;

class GameViewBoard {
 public:
  // The board frame counts as zoomed above this scale.
  static constexpr float kZoomedScale = 1.01f;

  GameViewBoard(GameView& view, const GameViewWidgets& ui) : _view(view), _ui(ui) {}

  // The camera the play screen is seen through, or null before the UI kit is up.
  static Engine::Camera* UICamera();

  // Takes the frame's zoom controller and hides the reset button of an unzoomed board.
  void Initialize();
  PinchZoom* GetPinchZoom() const;
  bool IsZoomed() const;

  void SetLockZoom(bool isLock);
  void SetLockZoomOnly(bool isLock);
  void SetLockDragXY(bool isLockX, bool isLockY);
  void SetLockReset(bool isLock);

  // Pans the board so that the patch is centred as far as the board's overhang allows; the
  // callback runs at once when it is already on screen.
  void LookAtPatchItem(PatchItem* patchItem, std::function<void()> callback);
  bool IsPatchInScreen(PatchItem* patchItem) const;
  static void GetMinMaxPos(const PatchItem* patchItem, Engine::Vec3& minPosition, Engine::Vec3& maxPosition);
  static bool IsUIVisible(const Engine::Node* rect, const Engine::Camera* camera);
  void MoveUIIntoView(const Engine::Node* rect, const Engine::Camera* camera, std::function<void()> callback);
  void OnFixBaseRootPosition();

  Engine::Task<void> ResetZoom();
  void SetResetBtnEnable(bool enable);
  // The board was zoomed: the reset button follows its scale.
  void OnZoom();

 private:
  GameView& _view;
  const GameViewWidgets& _ui;
  Engine::Ref<PinchZoom> _pinchZoom;
  bool _resetEnable = true;
  Engine::Tween _resetShowTweener;
  Engine::Tween _resetHideTweener;
};

}  // namespace Marigold
