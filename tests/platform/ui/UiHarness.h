#pragma once
// A runtime on the virtual clock with the UI system, and optionally an offscreen display.
// Builds canvases and boxes, injects taps and drags, and saves screenshots to the build folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/render/Display.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSpace.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestRuntime.h"

namespace UiTest {

using namespace Engine;

class Harness {
 public:
  // A display only when pixels are looked at; input and layout work without one.
  explicit Harness(bool withDisplay = false, int width = 1080, int height = 1920) {
    Device::SetScreenSize(width, height);
    Input::Reset();
    RegisterUiComponents();
    if (withDisplay) display = Display::Open({.offscreen = true, .width = width, .height = height});
    ui = std::make_unique<UiSystem>(display.get());
  }
  ~Harness() {
    ui.reset();
    Input::Reset();
  }

  // A root canvas with the reference scaler and a raycaster.
  Node* MakeCanvas(const std::string& name, const std::string& layer = "Default", int order = 0) {
    NodePtr node = Node::Create(name);
    auto* canvas = node->AddComponent<Canvas>();
    canvas->SetSortingLayerName(layer);
    canvas->SetSortingOrder(order);
    node->AddComponent<CanvasScaler>();
    node->AddComponent<GraphicRaycaster>();
    return node.get();
  }

  // An image of `size` canvas units centred at `pos` from its parent's centre.
  Node* MakeBox(Node* parent, const std::string& name, Vec2 pos, Vec2 size, Color color = Color::White()) {
    NodePtr node = Node::Create(name, parent);
    node->Rect().SetAnchoredPosition(pos);
    node->Rect().SetSizeDelta(size);
    node->AddComponent<Image>()->SetColor(color);
    return node.get();
  }

  // Screen point (pixels, y up) of a canvas point given from the screen centre in reference
  // units (the canvas is 1080 x 1920 units whatever the screen).
  Vec2 Screen(Vec2 canvasPoint) const {
    Vec2 screen = CameraView::CurrentScreen();
    float scale = screen.y / 1920.0f;
    return {screen.x / 2 + canvasPoint.x * scale, screen.y / 2 + canvasPoint.y * scale};
  }
  Vec2 CenterOf(Node* node) const {
    return UiSpace::WorldToScreenPoint(nullptr, node->Rect().TransformPoint({node->Rect().GetRect().Center(), 0}));
  }

  void Step(int frames = 1) { rt.Step(frames); }
  void Tap(Vec2 screen, int id = 0) {
    Input::InjectPointerDown(id, screen);
    Step();
    Input::InjectPointerUp(id, screen);
    Step();
  }
  // Press at `from`, move to `to` in `steps` frames, release there.
  void Drag(Vec2 from, Vec2 to, int steps = 5, int id = 0) {
    Input::InjectPointerDown(id, from);
    Step();
    for (int i = 1; i <= steps; ++i) {
      Input::InjectPointerMove(id, Vec2::Lerp(from, to, static_cast<float>(i) / steps));
      Step();
    }
    Input::InjectPointerUp(id, to);
    Step();
  }

  PixelBuffer Pixels() const { return display ? display->ReadPixels() : PixelBuffer{}; }
  // Writes the last frame to the build folder; returns the path.
  std::string SaveScreenshot(const std::string& fileName) const;

  TestSupport::TestRuntime rt;
  std::unique_ptr<Display> display;
  std::unique_ptr<UiSystem> ui;
};

// Records the pointer events it gets as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  Recorder(std::vector<std::string>* log, std::string tag, bool drags = true)
      : _log(log), _tag(std::move(tag)), _drags(drags) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData&) override { ++drags; }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  int drags = 0;

 private:
  void Add(const char* what) { _log->push_back(_tag + ":" + what); }
  std::vector<std::string>* _log;
  std::string _tag;
  bool _drags;
};

// Takes clicks only (no drags), like a button.
class ClickRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
 public:
  ClickRecorder(std::vector<std::string>* log, std::string tag) : _log(log), _tag(std::move(tag)) {}
  void OnPointerDown(PointerEventData&) override { _log->push_back(_tag + ":down"); }
  void OnPointerUp(PointerEventData&) override { _log->push_back(_tag + ":up"); }
  void OnPointerClick(PointerEventData&) override { _log->push_back(_tag + ":click"); }

 private:
  std::vector<std::string>* _log;
  std::string _tag;
};

inline void ExpectNear(Color32 actual, Color32 expected, int tolerance = 3) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

}  // namespace UiTest
