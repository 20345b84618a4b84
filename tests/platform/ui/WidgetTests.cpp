/*
 * Drives toggles, sliders, event triggers, input fields and dropdowns the way a user would, with
 * taps, drags, typed text and keys injected through the harness. Input takes effect when frames
 * are stepped, so each check follows a step, a tap or a drag. Listeners collect values in local
 * containers, which shows both what was reported and how often. No display is opened, since layout
 * and input work without one.
 */
#include <gtest/gtest.h>

#include "platform/ui/EventTrigger.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiHarness.h"

using namespace Engine;
using UiTest::Harness;

namespace {

TEST(ToggleTest, FlipsOnClickAndGroupsAreExclusive) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  auto* group = canvas->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<Node*> checks;
  for (int i = 0; i < 3; ++i) {
    // The boxes are 100 wide and 200 apart, so a tap on one can't hit its neighbour.
    Node* n = h.MakeBox(canvas, "t" + std::to_string(i), {i * 200.0f, 0}, {100, 100});
    // The check lies over the middle of its toggle, just where the taps land, so a click there
    // must still reach the toggle.
    Node* check = h.MakeBox(n, "check", {0, 0}, {50, 50});
    auto* t = n->AddComponent<Toggle>();
    t->SetCheckGraphic(check->GetComponent<Image>());
    toggles.push_back(t);
    checks.push_back(check);
  }
  int changes = 0;
  toggles[0]->OnValueChanged().AddListener([&](bool) { ++changes; });
  h.Tap(h.CenterOf(toggles[0]->GetNode()));
  EXPECT_TRUE(toggles[0]->IsOn());
  EXPECT_TRUE(checks[0]->GetComponent<Image>()->Enabled());
  EXPECT_EQ(changes, 1);
  for (auto* t : toggles) t->SetGroup(group);
  // Turning this one on makes the group turn toggle 0 off, and the check image of toggle 0 is
  // disabled with it.
  h.Tap(h.CenterOf(toggles[1]->GetNode()));
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_FALSE(checks[0]->GetComponent<Image>()->Enabled());
  // The last one on stays on unless the group allows switching off.
  h.Tap(h.CenterOf(toggles[1]->GetNode()));
  EXPECT_TRUE(toggles[1]->IsOn());
  // Allowing it doesn't change the current state; the next tap is what turns the toggle off.
  group->SetAllowSwitchOff(true);
  h.Tap(h.CenterOf(toggles[1]->GetNode()));
  EXPECT_FALSE(toggles[1]->IsOn());
  toggles[2]->SetIsOnWithoutNotify(true);
  // The two changes are toggle 0 going on by its own tap and off through the group. Setting toggle
  // 2 silently adds none.
  EXPECT_EQ(changes, 2);
}

TEST(SliderTest, PressAndDragSetTheValue) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  Node* slider = h.MakeBox(canvas, "slider", {0, 0}, {400, 40});
  Node* fillArea = h.MakeBox(slider, "fill area", {0, 0}, {0, 0});
  fillArea->Rect().SetStretch();
  Node* fill = h.MakeBox(fillArea, "fill", {0, 0}, {0, 0});
  // The slider works by moving anchors, so with a zero size delta the fill covers exactly the span
  // between them.
  fill->Rect().SetSizeDelta({0, 0});
  Node* handle = h.MakeBox(fillArea, "handle", {0, 0}, {20, 40});
  auto* s = slider->AddComponent<Slider>();
  s->SetFillRect(fill);
  s->SetHandleRect(handle);
  std::vector<float> values;
  s->OnValueChanged().AddListener([&](float v) { values.push_back(v); });
  // Lays out the slider before the tap, which depends on its rect.
  h.Step();
  h.Tap(h.Screen({100, 0}));  // three quarters along
  // The slider spans -200 to 200, so a press at 100 gives (100 + 200) / 400 = 0.75.
  EXPECT_NEAR(s->Value(), 0.75f, 1e-3);
  EXPECT_NEAR(fill->Rect().AnchorMax().x, 0.75f, 1e-3);
  EXPECT_NEAR(handle->Rect().AnchorMin().x, 0.75f, 1e-3);
  s->SetRange(0, 10);
  s->SetWholeNumbers(true);
  // The release at -50 is 150 / 400 = 0.375 of the way; on the range 0 to 10 that is 3.75, which
  // whole numbers turn into 4.
  h.Drag(h.Screen({-200, 0}), h.Screen({-50, 0}), 3);
  EXPECT_EQ(s->Value(), 4);  // 0.375 of the way, rounded
  s->SetValue(99);
  EXPECT_EQ(s->Value(), 10);
  // Listeners get the clamped value 10, not the 99 that was asked for.
  EXPECT_EQ(values.back(), 10);
  s->SetDirection(SliderDirection::RightToLeft);
  s->SetValue(2);
  // From right to left the fill grows from the right edge: 2 of 10 is 0.2, so it starts at 1 - 0.2
  // = 0.8.
  EXPECT_NEAR(fill->Rect().AnchorMin().x, 0.8f, 1e-3);
}

TEST(EventTriggerTest, TakesOnlyTheKindsItHasEntriesFor) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  Node* view = h.MakeBox(canvas, "view", {0, 0}, {400, 400});
  // Three times the height of the view, so there is room to scroll by the distance dragged below.
  Node* content = h.MakeBox(view, "content", {0, 0}, {400, 1200});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->SetContent(content);
  scroll->horizontal = false;
  Node* cell = h.MakeBox(content, "cell", {0, 0}, {300, 100});
  auto* trigger = cell->AddComponent<EventTrigger>();
  std::vector<std::string> log;
  trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { log.push_back("down"); });
  trigger->AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { log.push_back("up"); });
  h.Step();
  float y = content->Rect().AnchoredPosition().y;
  // On the default 1080 x 1920 screen a pixel is one canvas unit, so this drags by 150 units.
  h.Drag(h.CenterOf(cell), h.CenterOf(cell) + Vec2{0, 150}, 5);
  EXPECT_GT(content->Rect().AnchoredPosition().y, y + 100);  // the scroll view took the drag
  // The trigger still hears the press and the release although the drag itself went to the scroll
  // view.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
  // With a drag entry the trigger takes the drag itself.
  trigger->AddListener(EventTriggerType::Drag, [&](PointerEventData&) { log.push_back("drag"); });
  log.clear();
  // Ends any movement left over from the first drag; otherwise the content could drift and spoil
  // the comparison with y.
  scroll->StopMovement();
  y = content->Rect().AnchoredPosition().y;
  // The cell's centre is worked out again because the first drag moved the cell along with the
  // content.
  h.Drag(h.CenterOf(cell), h.CenterOf(cell) + Vec2{0, 150}, 5);
  EXPECT_NEAR(content->Rect().AnchoredPosition().y, y, 1e-3);
  // The number of drag events depends on the steps of the drag, so one is enough.
  EXPECT_GE(std::count(log.begin(), log.end(), "drag"), 1);
}

// Members are built in the order written and each uses those above it: the canvas needs the
// harness, the box needs the canvas, and the field needs the box.
struct FieldFixture {
  std::vector<std::string> ended;  // outlives the field, which ends its edit when destroyed
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  Node* box = h.MakeBox(canvas, "field", {0, 0}, {400, 80});
  // The temporary pointer ends with this line, so it is the parent that keeps the label alive.
  Node* label = Node::Create("text", box).get();
  InputField* field = box->AddComponent<InputField>();
  FieldFixture() {
    field->SetTextComponent(label->AddComponent<Text>());
    // The listener holds this fixture's address, so a fixture must not be copied or moved.
    field->OnEndEdit().AddListener([this](const std::string& s) { ended.push_back(s); });
    h.Step();
  }
  // Injected text reaches the field during the step, so the result can be checked right after the
  // call.
  void Type(const std::string& s) {
    Input::InjectText(s);
    h.Step();
  }
};

TEST(InputFieldTest, FiltersTypedTextByContentType) {
  struct Case {
    ContentType type;
    int limit;
    const char* typed;
    const char* expected;
  } cases[] = {{ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
               {ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
               {ContentType::Alphanumeric, 0, "ab c_1!", "abc1"},
               {ContentType::Standard, 4, "héllo", "héll"},
               {ContentType::Standard, 0, "a\nb", "ab"}};
  // A minus counts only at the start ("-12a3-4" gives "-1234") and a second decimal point is
  // dropped. The limit counts characters, not bytes: "héll" is 4 characters but 5 bytes in UTF-8.
  // A limit of 0 means none, and a single-line field drops the line break.
  for (const auto& c : cases) {
    // A new fixture for each case, so that no text or focus carries over.
    FieldFixture f;
    f.field->SetContentType(c.type);
    f.field->SetCharacterLimit(c.limit);
    // Typed text goes to the focused field, so the tap has to come first.
    f.h.Tap(f.h.CenterOf(f.box));
    ASSERT_TRUE(f.field->IsFocused());
    f.Type(c.typed);
    EXPECT_EQ(f.field->GetText(), c.expected) << c.typed;
  }
}

TEST(InputFieldTest, EditsEndOnReturnOrAClickElsewhere) {
  FieldFixture f;
  Node* other = f.h.MakeBox(f.canvas, "other", {0, 300}, {100, 100});
  f.h.Tap(f.h.CenterOf(f.box));
  f.Type("héllo");
  Input::InjectKeyPress(KeyCode::Backspace);
  f.h.Step();
  EXPECT_EQ(f.field->GetText(), "héll");
  // In a single-line field Return ends the edit: focus goes and the listener gets the final text.
  Input::InjectKeyPress(KeyCode::Return);
  f.h.Step();
  EXPECT_FALSE(f.field->IsFocused());
  EXPECT_EQ(f.ended, (std::vector<std::string>{"héll"}));
  EXPECT_EQ(f.label->GetComponent<Text>()->GetText(), "héll");
  // The field has lost focus, so typing must leave its text as it was.
  f.Type("ignored");
  EXPECT_EQ(f.field->GetText(), "héll");

  f.h.Tap(f.h.CenterOf(f.box));
  EXPECT_TRUE(f.field->IsFocused());
  f.h.Tap(f.h.CenterOf(other));
  EXPECT_FALSE(f.field->IsFocused());
  // The second edit ends with a call as well, though nothing was typed in it.
  EXPECT_EQ(f.ended.size(), 2u);

  // With this line type Return adds a line break and keeps the focus instead of ending the edit.
  f.field->SetLineType(LineType::MultiLineNewline);
  f.field->SetContentType(ContentType::Password);
  f.h.Tap(f.h.CenterOf(f.box));
  Input::InjectKeyPress(KeyCode::Return);
  f.h.Step();
  f.Type("x");
  // GetText gives the real text even for a password field, and new input goes after what was
  // there.
  EXPECT_EQ(f.field->GetText(), "héll\nx");
  EXPECT_TRUE(f.field->IsFocused());
}

TEST(DropdownTest, OpensAListAndPicksAnOption) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  Node* box = h.MakeBox(canvas, "dropdown", {0, 0}, {400, 80});
  NodePtr caption = Node::Create("label", box);
  // The template holds one sample item with a label; the list that opens repeats it for the
  // options.
  Node* templ = h.MakeBox(box, "template", {0, -240}, {400, 400});
  Node* item = h.MakeBox(templ, "item", {0, 160}, {400, 80});
  NodePtr itemLabel = Node::Create("label", item);
  auto* dropdown = box->AddComponent<Dropdown>();
  dropdown->SetCaptionText(caption->AddComponent<Text>());
  dropdown->SetTemplate(templ);
  dropdown->SetItemText(itemLabel->AddComponent<Text>());
  dropdown->AddOptions({"Easy", "Normal", "Hard"});
  std::vector<int> picked;
  dropdown->OnValueChanged().AddListener([&](int v) { picked.push_back(v); });
  h.Step();
  // The template is just a pattern, so it must be hidden before the dropdown is first opened.
  EXPECT_FALSE(templ->ActiveSelf());
  EXPECT_EQ(caption->GetComponent<Text>()->GetText(), "Easy");

  h.Tap(h.CenterOf(box));
  ASSERT_TRUE(dropdown->IsExpanded());
  Node* list = dropdown->List();
  // Items are named by index from 0 and option text, so "Hard" as the third option is "Item 2:
  // Hard".
  Node* hard = list->Find("Item 2: Hard");
  ASSERT_NE(hard, nullptr);
  EXPECT_EQ(hard->Find("label")->GetComponent<Text>()->GetText(), "Hard");
  h.Tap(h.CenterOf(hard));
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 2);
  // One entry shows that choosing an option reports its index exactly once.
  EXPECT_EQ(picked, (std::vector<int>{2}));
  EXPECT_EQ(caption->GetComponent<Text>()->GetText(), "Hard");
  // The dropdown counts as closed at once, but the list's node is looked for only after another
  // frame, which gives its removal time to finish.
  h.Step();
  EXPECT_EQ(box->Find("Dropdown List"), nullptr);

  // A click outside the list closes it without a change.
  h.Tap(h.CenterOf(box));
  ASSERT_TRUE(dropdown->IsExpanded());
  // The open list lies below the dropdown near the centre, so a point 700 units above the centre
  // is far from both.
  h.Tap(h.Screen({0, 700}));
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(picked.size(), 1u);
}

}  // namespace
