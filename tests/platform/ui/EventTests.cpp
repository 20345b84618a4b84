#include <gtest/gtest.h>

#include "platform/ui/Selectable.h"
#include "tests/platform/ui/UiHarness.h"

using namespace Engine;
using UiTest::ClickRecorder;
using UiTest::Harness;
using UiTest::Recorder;
using Log = std::vector<std::string>;

namespace {

// A canvas with a panel (drag handler) holding a button-like box (clicks only), whose hit
// graphic is a child without handlers.
struct Board {
  Log log;
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  Node* panel = h.MakeBox(canvas, "panel", {0, 0}, {800, 800});
  Node* button = h.MakeBox(panel, "button", {0, 0}, {200, 200});
  Node* icon = h.MakeBox(button, "icon", {0, 0}, {100, 100});
  Node* other = h.MakeBox(panel, "other", {300, 300}, {100, 100});
  Recorder* panelEvents = panel->AddComponent<Recorder>(&log, "panel");
  Board() {
    button->AddComponent<ClickRecorder>(&log, "button");
    other->AddComponent<ClickRecorder>(&log, "other");
    h.Step();
  }
};

TEST(EventSystemTest, PressBubblesToTheFirstHandlerAndEveryHandlerThereRuns) {
  Board b;
  b.button->AddComponent<ClickRecorder>(&b.log, "button2");  // a second handler on the same object
  b.h.Tap(b.h.CenterOf(b.icon));
  EXPECT_EQ(b.log, (Log{"button:down", "button2:down", "button:up", "button2:up", "button:click", "button2:click"}));
  // A hit with no handler on the way up to the panel goes to the panel.
  b.log.clear();
  b.h.Tap(b.h.Screen({-300, -300}));
  EXPECT_EQ(b.log, (Log{"panel:down", "panel:up", "panel:click"}));
  // Nothing under the pointer: nothing happens.
  b.log.clear();
  b.h.Tap(b.h.Screen({500, 0}));
  EXPECT_TRUE(b.log.empty());
}

TEST(EventSystemTest, PointerUpGoesToThePressedObjectAndClicksOnlyOverIt) {
  Board b;
  // Released over another object: up to the pressed one, no click anywhere.
  Input::InjectPointerDown(0, b.h.CenterOf(b.icon));
  b.h.Step();
  auto* data = b.h.ui->Events().PointerData(0);
  ASSERT_NE(data, nullptr);
  b.panelEvents->SetEnabled(false);  // no drag handler: moving far does not start a drag
  Input::InjectPointerMove(0, b.h.CenterOf(b.other));
  Input::InjectPointerUp(0, b.h.CenterOf(b.other));
  b.h.Step();
  EXPECT_EQ(b.log, (Log{"button:down", "button:up"}));
  // Moving away and back before the release still clicks.
  b.log.clear();
  Input::InjectPointerDown(0, b.h.CenterOf(b.icon));
  Input::InjectPointerMove(0, b.h.CenterOf(b.other));
  Input::InjectPointerMove(0, b.h.CenterOf(b.icon) + Vec2{5, 0});
  Input::InjectPointerUp(0, b.h.CenterOf(b.icon) + Vec2{5, 0});
  b.h.Step();
  EXPECT_EQ(b.log, (Log{"button:down", "button:up", "button:click"}));
}

TEST(EventSystemTest, DragPastTheThresholdCancelsTheClick) {
  Board b;
  EXPECT_FLOAT_EQ(b.h.ui->Events().DragThreshold(), 10);
  // Below the threshold: a click, no drag.
  Vec2 start = b.h.CenterOf(b.icon);
  b.h.Drag(start, start + Vec2{9, 0}, 3);
  EXPECT_EQ(b.log, (Log{"button:down", "button:up", "button:click"}));
  EXPECT_EQ(b.panelEvents->drags, 0);
  // Past it: the drag bubbles to the panel, which takes the press; the button is released at
  // once and does not click.
  b.log.clear();
  b.h.Drag(start, start + Vec2{0, 60}, 6);
  EXPECT_EQ(b.log, (Log{"button:down", "panel:begin", "button:up", "panel:end"}));
  EXPECT_GT(b.panelEvents->drags, 0);
  // A drag on the drag handler itself still ends in an up for it, without a click.
  b.log.clear();
  b.h.Drag(b.h.Screen({-300, -300}), b.h.Screen({-300, -200}), 4);
  EXPECT_EQ(b.log, (Log{"panel:down", "panel:begin", "panel:up", "panel:end"}));
}

TEST(EventSystemTest, PointersAreIndependentAndHandlersCanRunOnAnyObject) {
  Board b;
  Input::InjectPointerDown(3, b.h.CenterOf(b.icon));
  Input::InjectPointerDown(7, b.h.CenterOf(b.other));
  b.h.Step();
  EXPECT_EQ(Input::TouchCount(), 2);
  Input::InjectPointerUp(7, b.h.CenterOf(b.other));
  Input::InjectPointerUp(3, b.h.CenterOf(b.icon));
  b.h.Step();
  EXPECT_EQ(b.log, (Log{"button:down", "other:down", "other:up", "other:click", "button:up", "button:click"}));
  // Passing an event on: run the up handlers of another object with the same data.
  b.log.clear();
  auto hits = b.h.ui->Events().RaycastAll(b.h.CenterOf(b.icon));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().Get(), b.icon);
  PointerEventData data;
  data.pointerCurrentRaycast = hits.front();
  EXPECT_TRUE(ExecuteEvents::Execute(b.other, data, &IPointerUpHandler::OnPointerUp));
  EXPECT_FALSE(ExecuteEvents::Execute(b.icon, data, &IPointerUpHandler::OnPointerUp));
  EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerUpHandler>(b.icon), b.button);
  EXPECT_EQ(b.log, (Log{"other:up"}));
}

TEST(EventSystemTest, DestroyingThePressedObjectIsSafe) {
  Board b;
  b.button->AddComponent<Button>()->OnClick().AddListener([&] { Destroy(b.button); });
  Input::InjectPointerDown(0, b.h.CenterOf(b.icon));
  b.h.Step();
  Destroy(b.panel);
  b.h.Step();
  Input::InjectPointerMove(0, b.h.Screen({0, 100}));
  Input::InjectPointerUp(0, b.h.Screen({0, 100}));
  b.h.Step();
  EXPECT_EQ(b.log, (Log{"button:down"}));
}

TEST(ButtonTest, ClicksWhileInteractableAndListenersCanBeCleared) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  Node* node = h.MakeBox(canvas, "btn", {0, 0}, {200, 100});
  auto* button = node->AddComponent<Button>();
  int clicks = 0, persistent = 0;
  button->OnClick().AddListener([&] { ++clicks; });
  button->OnClick().AddPersistentListener([&] { ++persistent; });
  h.Step();
  h.Tap(h.CenterOf(node));
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  h.Tap(h.CenterOf(node));
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);
  node->AddComponent<CanvasGroup>()->SetInteractable(false);
  h.Tap(h.CenterOf(node));
  EXPECT_EQ(clicks, 1);
  node->GetComponent<CanvasGroup>()->SetInteractable(true);
  button->OnClick().RemoveAllListeners();
  h.Tap(h.CenterOf(node));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(persistent, 2);
  // A copy keeps the persistent listeners only.
  NodePtr copy = Instantiate(*node, canvas);
  EXPECT_EQ(copy->GetComponent<Button>()->OnClick().ListenerCount(), 1u);
}

TEST(ButtonTest, PressedStateTintsTheTargetGraphic) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  Node* node = h.MakeBox(canvas, "btn", {0, 0}, {200, 100});
  auto* button = node->AddComponent<Button>();
  h.Step();
  Image* image = node->GetComponent<Image>();
  ASSERT_EQ(button->TargetGraphic(), image);
  Input::InjectPointerDown(0, h.CenterOf(node));
  h.Step();
  EXPECT_EQ(image->StateTint(), button->Colors().pressed);
  Input::InjectPointerUp(0, h.CenterOf(node));
  h.Step();
  EXPECT_NE(image->StateTint(), button->Colors().pressed);
  button->SetInteractable(false);
  EXPECT_EQ(image->StateTint(), button->Colors().disabled);
  button->SetTransition(Transition::None);
  EXPECT_EQ(image->StateTint(), Color::White());
}

TEST(InputTest, KeysTouchesAndWheelLastOneFrame) {
  Harness h;
  Input::InjectKey(KeyCode::Escape, true);
  Input::InjectWheel(2);
  Input::InjectText("ab");
  h.Step();
  EXPECT_TRUE(Input::BackKeyDown());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(Input::MouseScrollDelta().y, 2);
  EXPECT_EQ(Input::InputString(), "ab");
  h.Step();
  EXPECT_FALSE(Input::BackKeyDown());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(Input::MouseScrollDelta().y, 0);
  EXPECT_EQ(Input::InputString(), "");
  Input::InjectKey(KeyCode::Escape, false);
  Input::InjectKeyPress(KeyCode::Back);
  Input::InjectKeyPress(KeyCode::A);
  h.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_TRUE(Input::BackKeyDown());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));

  // The mouse is finger 0: it counts as a touch while held.
  Input::InjectPointerDown(0, {10, 20});
  h.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::InjectPointerMove(0, {15, 20});
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{5, 0}));
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::InjectPointerUp(0, {15, 20});
  h.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  h.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::MousePosition(), (Vec2{15, 20}));
}

}  // namespace
