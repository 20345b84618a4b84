/*
 * Checks the helpers around buttons, event triggers, child removal, point conversion and layout
 * refresh with injected input on a virtual clock. Button helpers call a static hook before the
 * action; the fixture records both in one list, so the list's order is the order of the calls.
 * Pointer input, press effects and deferred work take effect when a frame is stepped, so most
 * tests change something, step, and then look.
 */
#include <gtest/gtest.h>

#include "framework/ui/UIButtonClickScaleEffect.h"
#include "framework/ui/UtilityUI.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Selectable.h"
#include "tests/framework/ui/UiKitFixture.h"

namespace UiKitTest {
namespace {

using Engine::Node;
using Engine::Vec2;
using Loom::Utility::BtnEffectType;
using Loom::Utility::BtnSoundType;
using Loom::Utility::BtnVibrationType;
using Loom::Utility::UIButton;
using Strings = std::vector<std::string>;

class UtilityUITest : public ::testing::Test {
 protected:
  // Registers the hook and puts a 300 x 300 button in the middle of the screen, where Tap presses.
  // The node belongs to the tree under the UI root, so plain pointers to it suffice.
  UtilityUITest() {
    hook = UIButton::BtnClickPreCallback.AddListener([this](BtnSoundType s, BtnVibrationType v) {
      // The entry ends in the two enum values as digits: None with None gives "hook 00", the
      // default pair gives "hook 11".
      calls.push_back("hook " + std::to_string(static_cast<int>(s)) + std::to_string(static_cast<int>(v)));
    });
    node = Node::Create("btn", f.uiRoot).get();
    node->Rect().SetSizeDelta({300, 300});
    node->AddComponent<Engine::Image>();
    button = node->AddComponent<Engine::Button>();
  }
  // The callback list is static and the listener writes to calls, so it has to go before the
  // members do.
  ~UtilityUITest() override { UIButton::BtnClickPreCallback.RemoveListener(hook); }
  // Press and release get a frame each, with the same pointer id, so that the button sees a
  // complete click on itself.
  void Tap() {
    Engine::Input::InjectPointerDown(1, Fixture::Screen({0, 0}));
    f.Step();
    Engine::Input::InjectPointerUp(1, Fixture::Screen({0, 0}));
    f.Step();
  }

  Fixture f;
  Strings calls;
  int hook = 0;
  Node* node = nullptr;
  Engine::Button* button = nullptr;
};

TEST_F(UtilityUITest, TheHookRunsBeforeTheActionAndRewiringReplacesTheAction) {
  UIButton::AddButtonListener(button, [&] { calls.push_back("first"); });
  // The second registration on the same button takes the place of the first; "first" must not
  // appear in the list.
  UIButton::AddButtonListener(
      button, [&] { calls.push_back("second"); }, BtnEffectType::None, BtnSoundType::None, BtnVibrationType::None);
  Tap();
  EXPECT_EQ(calls, (Strings{"hook 00", "second"}));
  calls.clear();
  // This overload takes the node. A null action is allowed and still clears "second" from the
  // button.
  UIButton::AddButtonListener(node, nullptr);  // no action: only the hook
  Tap();
  EXPECT_EQ(calls, (Strings{"hook 11"}));
}

TEST_F(UtilityUITest, PressEffectsScaleWhileHeldAndSwapCleanly) {
  UIButton::AddButtonListener(button, nullptr, BtnEffectType::Scale);
  UIButton::AddButtonListener(button, nullptr, BtnEffectType::ScaleInner);
  // The old effect component is gone right after the switch, without a step. Left in place, both
  // effects would scale on one press.
  EXPECT_EQ(node->GetComponent<Loom::UIButtonClickScaleEffect>(), nullptr);
  EXPECT_NE(node->GetComponent<Loom::UIButtonClickScaleInnerEffect>(), nullptr);

  UIButton::ChangeClickHandler(node, BtnEffectType::Scale);
  // A base scale other than 1 shows that the effect multiplies: 2 x 0.9 = 1.8 while held, and back
  // to 2, not to 1, on release.
  node->Rect().SetLocalScale({2, 2, 2});
  f.Step();
  // With the scale effect on, the button's own transition is switched off.
  EXPECT_EQ(button->GetTransition(), Engine::Transition::None);
  Engine::Input::InjectPointerDown(1, Fixture::Screen({0, 0}));
  f.Step();
  EXPECT_FLOAT_EQ(node->Rect().LocalScale().x, 1.8f);
  EXPECT_FLOAT_EQ(node->Rect().LocalScale().z, 1.8f);
  Engine::Input::InjectPointerUp(1, Fixture::Screen({0, 0}));
  f.Step();
  EXPECT_FLOAT_EQ(node->Rect().LocalScale().x, 2.0f);

  // The inner effect scales the "inner" child only.
  Node* inner = Node::Create("inner", node).get();
  UIButton::ChangeClickHandler(node, BtnEffectType::ScaleInner);
  f.Step();
  Engine::Input::InjectPointerDown(1, Fixture::Screen({0, 0}));
  f.Step();
  EXPECT_FLOAT_EQ(inner->Rect().LocalScale().x, 0.9f);
  // Still 2 while held, so the outer effect from before the switch no longer acts; it would have
  // given 1.8.
  EXPECT_FLOAT_EQ(node->Rect().LocalScale().x, 2.0f);
  Engine::Input::InjectPointerUp(1, Fixture::Screen({0, 0}));
  f.Step();
  EXPECT_FLOAT_EQ(inner->Rect().LocalScale().x, 1.0f);
}

TEST_F(UtilityUITest, EventTriggerEntriesAddUpAndUseTheirOwnHook) {
  int triggerHooks = 0;
  // The lambda refers to a local variable, so the listener has to be removed before the test
  // returns.
  int id = UIButton::BtnTriggerPreCallback.AddListener([&](BtnSoundType, BtnVibrationType) { ++triggerHooks; });
  Node* board = Node::Create("board", f.uiRoot).get();
  board->Rect().SetSizeDelta({500, 500});
  // Centred at y = 500 with a height of 500, the board covers 250 to 750 and stays clear of the
  // fixture's button, which ends at 150.
  board->Rect().SetAnchoredPosition({0, 500});
  board->AddComponent<Engine::Image>();
  UIButton::AddEventTriggerListener(
      board, [&] { calls.push_back("down1"); }, Engine::EventTriggerType::PointerDown);
  // Unlike a button's action, a second entry for the same event is added and runs after the first.
  UIButton::AddEventTriggerListener(
      board, [&] { calls.push_back("down2"); }, Engine::EventTriggerType::PointerDown);
  UIButton::AddEventTriggerListener(
      board, [&] { calls.push_back("up"); }, Engine::EventTriggerType::PointerUp, BtnEffectType::None);
  Engine::Input::InjectPointerDown(1, Fixture::Screen({0, 500}));
  f.Step();
  Engine::Input::InjectPointerUp(1, Fixture::Screen({0, 500}));
  f.Step();
  UIButton::BtnTriggerPreCallback.RemoveListener(id);
  EXPECT_EQ(calls, (Strings{"down1", "down2", "up"}));
  // One hook call per entry: two for the press, one for the release. The list holds no "hook"
  // text, so the click hook stayed out of it.
  EXPECT_EQ(triggerHooks, 3);
  EXPECT_EQ(board->GetComponent<Loom::UIButtonClickScaleEffect>(), nullptr);
}

TEST_F(UtilityUITest, RemoveAllChildrenSparesExcludedNamesAndGoesFromTheLast) {
  Node* parent = Node::Create("parent", f.uiRoot).get();
  for (const char* name : {"a", "keep", "b", "c"}) Node::Create(name, parent);
  Strings removed;
  // The callback gets each child while its name can still be read. From the last of a, keep, b, c
  // this gives c, b, a, with keep passed over.
  Loom::Utility::EntityAndTransform::RemoveAllChildren(parent, {"keep"},
                                                       [&](Node* child) { removed.push_back(child->Name()); });
  EXPECT_EQ(removed, (Strings{"c", "b", "a"}));
  EXPECT_EQ(parent->ChildCount(), 4u);  // destroyed at the end of the frame
  f.Step();
  ASSERT_EQ(parent->ChildCount(), 1u);
  EXPECT_EQ(parent->Child(0)->Name(), "keep");
  // A null parent is accepted and does nothing.
  Loom::Utility::EntityAndTransform::RemoveAllChildren(nullptr);
}

TEST_F(UtilityUITest, PointConversionsGoThroughTheUiCamera) {
  // One world unit is 192 reference pixels: a point one unit right of the camera's axis on the
  // canvas plane is 192 pixels right of the screen centre.
  f.camera->Owner().Rect().SetPosition({3, 2, -10});
  f.Step();
  // The camera looks along x = 3, y = 2, so this point lies one unit to its right at the same
  // height; z = 90 is the canvas plane, 100 units in front of the camera.
  Vec2 screen = Loom::Utility::UIPointToScreenPoint({4, 2, 90});
  EXPECT_NEAR(screen.x, 540 + 192, 1e-3);
  EXPECT_NEAR(screen.y, 960, 1e-3);

  Node* panel = Node::Create("panel", f.uiRoot).get();
  panel->Rect().SetSizeDelta({400, 400});
  panel->Rect().SetAnchoredPosition({100, 0});
  // The panel's centre is 100 right of the screen centre, so a point at 150, -50 is at 50, -50 as
  // seen from the panel.
  Vec2 local = Loom::Utility::ScreenPointToUILocalPoint(panel, Fixture::Screen({150, -50}));
  EXPECT_NEAR(local.x, 50, 1e-3);
  EXPECT_NEAR(local.y, -50, 1e-3);
  // The way back: 192 pixels right of the centre is one unit right of the camera's axis, 3 + 1 =
  // 4, on the canvas plane.
  Engine::Vec3 world = Loom::Utility::ScreenPointToUIPoint(panel, Fixture::Screen({192, 0}));
  EXPECT_NEAR(world.x, 4, 1e-4);
  EXPECT_NEAR(world.z, 90, 1e-3);
  Vec2 inB = Loom::Utility::EntityAndTransform::APosInBLocal(panel, f.uiRoot);
  EXPECT_NEAR(inB.x, 100, 1e-3);
}

// Reads a node's width in the late update, before the frame's own layout pass.
struct WidthProbe : Engine::Component {
  // The watched node may differ from the one the probe sits on, and it must outlive the probe.
  explicit WidthProbe(Node* n) : node(n) {}
  void LateUpdate() override { widths.push_back(node->Rect().Size().x); }
  Node* node;
  std::vector<float> widths;
};

TEST_F(UtilityUITest, RefreshLayoutRebuildsOnTheNextFrame) {
  Node* row = Node::Create("row", f.uiRoot).get();
  row->Rect().SetSizeDelta({1000, 100});
  auto* group = row->AddComponent<Engine::HorizontalLayoutGroup>();
  // Otherwise the child would be stretched over the spare width of the row and its preferred width
  // could not be read off.
  group->childForceExpandWidth = false;
  Node* child = Node::Create("child", row).get();
  auto* element = child->AddComponent<Engine::LayoutElement>();
  element->preferredWidth = 120;
  f.Step();
  // Added after the settling step, so the list starts empty and gets one entry per frame from here
  // on.
  auto* probe = row->AddComponent<WidthProbe>(child);
  element->preferredWidth = 300;
  Loom::Utility::UI::RefreshLayout(row);
  EXPECT_FLOAT_EQ(child->Rect().Size().x, 120);  // not at once
  f.Step();
  // Rebuilt in the next frame's update, before its late update and its own layout pass.
  EXPECT_EQ(probe->widths, (std::vector<float>{300}));
  element->preferredWidth = 50;
  // The probe still reads 300, since the new 50 is applied by the layout pass that follows the
  // late update.
  f.Step();
  EXPECT_FLOAT_EQ(probe->widths.back(), 300);  // without a refresh, only the frame's own pass
}

}  // namespace
}  // namespace UiKitTest
