#pragma once
// The board's drag and zoom controller: the framework's pinch zoom plus a long press. Holding one
// finger still on the board for 3 seconds zooms in by twenty steps around the finger, or resets
// the zoom when the board is already zoomed; the press then acts no more until the finger moves,
// lifts or leaves the board. The mouse variant needs isLongPressZoom and mouse input.
#include "framework/ui/PinchZoom.h"
#include "platform/core/Math.h"

namespace Marigold {

class PinchZoom : public Engine::FieldComponent<Marigold::PinchZoom, Loom::PinchZoom> {
 public:
  static constexpr double kLongPressSeconds = 3.0;
  static constexpr int kZoomSteps = 20;
  static constexpr int kZoomStepMilliseconds = 10;
  static constexpr float kZoomStepFactor = 1.05f;

  std::string TypeName() const override { return "Marigold.PinchZoom"; }
  static auto FieldList() { return std::tuple{Engine::Field("isLongPressZoom", &PinchZoom::isLongPressZoom)}; }
  void Update() override;

  void SetLongPressZoom(bool on) { isLongPressZoom = on; }

  bool isLongPressZoom = false;

 private:
  void CheckLongPress(Engine::Vec2 point);

  double _longPressStartTime = -1;
  Engine::Vec2 lastPosition{};
};

}  // namespace Marigold
