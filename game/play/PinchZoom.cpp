/*
 * Adds a hold timer on top of the framework's per-frame zoom handling. Each Update either feeds
 * the held point to CheckLongPress or clears the timer.
 */
#include "game/play/PinchZoom.h"

#include <cmath>

#include "framework/core/UtilityTimer.h"
#include "game/play/GameView.h"
#include "game/play/PlayTime.h"
#include "platform/ui/Input.h"

namespace Marigold {

using Engine::Input;

void PinchZoom::Update() {
  Loom::PinchZoom::Update();
  if (isLongPressZoom && isMouse) {
    if (Input::GetMouseButton(0) && InsideContainer(Input::MousePosition())) {
      CheckLongPress(Input::MousePosition());
      return;
    }
  } else if (Input::TouchCount() == 1 && InsideContainer(Input::GetTouch(0).position)) {
    CheckLongPress(Input::GetTouch(0).position);
    return;
  }
  _longPressStartTime = -1;
}

void PinchZoom::CheckLongPress(Engine::Vec2 point) {
  const double now = RealtimeSinceStartup();
  // -1 means no press is being timed, -2 that this press has already acted. Only -1 starts the
  // clock, so a finger kept still does not fire again.
  if (std::fabs(_longPressStartTime + 1) < 0.0001) _longPressStartTime = now;
  Engine::Vec2 moved{point.x - lastPosition.x, point.y - lastPosition.y};
  // Movement drops the start time, also after -2, so the hold is timed afresh once the finger
  // rests.
  if (moved.x * moved.x + moved.y * moved.y >= 1e-10f) _longPressStartTime = -1;
  GameView* view = GameView::Current();
  if (!view) return;
  if (_longPressStartTime > 0 && now - _longPressStartTime >= kLongPressSeconds && !view->IsDragging()) {
    _longPressStartTime = -2;
    if (target && target->Rect().LocalScale().x <= 1) {
      Engine::Ref<Loom::PinchZoom> self(this);
      // Twenty steps of 1.05 multiply to about 2.65, spread over roughly 200 ms.
      Loom::Utility::Timer::SetInterval(
          kZoomStepMilliseconds,
          [self, point] {
            if (self) self->Zoom(kZoomStepFactor, point, true, false);
          },
          {}, view->Owner().DestroyToken(), kZoomSteps);
    } else {
      view->ResetZoom().Forget();
    }
  }
  lastPosition = point;
}

}  // namespace Marigold
