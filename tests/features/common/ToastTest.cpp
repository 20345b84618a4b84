// The toast on the game's own template, drawn offscreen on the virtual clock.
#include "features/common/Toast.h"

#include <string>
#include <vector>

#include "features/common/ToastUI.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "tests/game/home/PopupFixture.h"

namespace {

using RevadadIvi::Common::Toast;
using RevadadIvi::Common::ToastColor;
using RevadadIvi::Common::ToastPosition;
using RevadadIvi::Common::ToastUI;

class ToastTest : public PopupFixture {
 protected:
  void TearDown() override {
    // A toast left by one test would be found by name in the next, and DismissBeforeAnyToast needs
    // to start with none. The step after Destroy gives the destruction a frame to take effect
    // before the base teardown.
    if (Engine::Node* toast = Object()) Engine::Destroy(toast);
    rt.Step();
    PopupFixture::TearDown();
  }
  static Engine::Node* Object() {
    auto* runtime = Engine::Runtime::Current();
    return runtime ? runtime->FindNode(Toast::ObjectName) : nullptr;
  }
  // The toast's own parts, not its template's.
  static bool OwnsItsParts() {
    // Walks from the text's node up to its root: a reference still pointing into the template
    // would end at a different root than the toast object.
    ToastUI* toast = Toast::Current();
    Engine::Node* object = Object();
    return toast && object && toast->uiText && toast->uiText->GetNode()->Root() == object;
  }
  // -1 lies outside the alpha range, so with no toast the checks for exactly 0 or 1 fail instead
  // of passing by chance.
  static float Alpha() { return Toast::Current() ? Toast::Current()->uiCanvasGroup->GetAlpha() : -1; }
  // The marker differs from an empty message, which is itself a valid text to show.
  static std::string Shown() { return Toast::Current() ? Toast::Current()->uiText->GetText() : "<none>"; }
};

TEST_F(ToastTest, AMessageFadesInStaysItsDurationAndFadesOutOnTheBlackPaletteAtTheBottom) {
  Toast::Show("Saved");
  ASSERT_NE(Object(), nullptr);
  ASSERT_NE(Toast::Current(), nullptr);
  EXPECT_TRUE(OwnsItsParts());
  EXPECT_EQ(Shown(), "Saved");
  EXPECT_EQ(Toast::Current()->uiContentVerticalLayoutGroup->childAlignment, Engine::TextAnchor::LowerCenter);
  EXPECT_EQ(Toast::Current()->uiImage->GetColor(), Toast::Current()->colors.at(0));
  // No frame has run since Show, so this is the fade's starting value.
  EXPECT_EQ(Alpha(), 0.0f);
  rt.Step(2);  // a frame, the layout, a frame
  // The bounds are loose because 0.15 s lands part-way through the fade-in. The later steps add
  // up: full at 0.35 s, still full at 2.25 s, gone by 2.75 s, plus the two frames above.
  rt.StepSeconds(0.15);
  EXPECT_GT(Alpha(), 0.2f);
  EXPECT_LT(Alpha(), 0.8f);
  rt.StepSeconds(0.2);
  EXPECT_EQ(Alpha(), 1.0f);
  rt.StepSeconds(1.9);
  EXPECT_EQ(Alpha(), 1.0f);  // 2 s on screen
  rt.StepSeconds(0.5);
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(ToastTest, ASecondMessageReplacesTheFirstAtOnceWithAFreshFadeAndFullDuration) {
  Toast::Show("first", 2.0f);
  rt.StepSeconds(1.5);
  ASSERT_EQ(Alpha(), 1.0f);
  // The first toast still has about half a second of its duration left here. Text, colour,
  // alignment and alpha must all change within the call, since nothing is stepped before the
  // checks.
  Toast::Show("second", 1.0f, ToastColor::Green, ToastPosition::TopRight);
  EXPECT_EQ(Shown(), "second");
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(Toast::Current()->uiImage->GetColor(), Toast::Current()->colors.at(5));
  EXPECT_EQ(Toast::Current()->uiContentVerticalLayoutGroup->childAlignment, Engine::TextAnchor::UpperRight);
  rt.StepSeconds(1.2);  // the first one would have ended by now
  EXPECT_EQ(Alpha(), 1.0f);
  // 1.8 s after the second Show, its 1 s duration and both fades must be over.
  rt.StepSeconds(0.6);
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(ToastTest, EveryPositionIsTheLayoutsAlignmentAndAColourValueIsUsedAsGiven) {
  // LowerCenter and UpperRight are checked by the two tests above, so these seven complete the
  // nine anchors.
  const std::vector<std::pair<ToastPosition, Engine::TextAnchor>> cases = {
      {ToastPosition::TopLeft, Engine::TextAnchor::UpperLeft},
      {ToastPosition::TopCenter, Engine::TextAnchor::UpperCenter},
      {ToastPosition::MiddleLeft, Engine::TextAnchor::MiddleLeft},
      {ToastPosition::MiddleCenter, Engine::TextAnchor::MiddleCenter},
      {ToastPosition::MiddleRight, Engine::TextAnchor::MiddleRight},
      {ToastPosition::BottomLeft, Engine::TextAnchor::LowerLeft},
      {ToastPosition::BottomRight, Engine::TextAnchor::LowerRight},
  };
  const Engine::Color teal{0.1f, 0.7f, 0.6f, 1.0f};
  for (const auto& [position, anchor] : cases) {
    Toast::Show("where", teal, position);
    EXPECT_EQ(Toast::Current()->uiContentVerticalLayoutGroup->childAlignment, anchor);
    EXPECT_EQ(Toast::Current()->uiImage->GetColor(), teal);
  }
}

TEST_F(ToastTest, ALongMessageIsCutAtItsCharactersNotItsBytes) {
  // Prepare makes the toast without a message, so Clip can be called on it directly.
  Toast::Prepare();
  ASSERT_NE(Toast::Current(), nullptr);
  const std::string ascii(301, 'a');
  // The dots come on top of the limit: 301 letters become 300 plus three dots, while exactly 300
  // pass unchanged.
  EXPECT_EQ(Toast::Current()->Clip(ascii), std::string(300, 'a') + "...");
  EXPECT_EQ(Toast::Current()->Clip(std::string(300, 'a')), std::string(300, 'a'));
  std::string arabic;
  // 301 letters are 602 bytes here. A cut at 300 bytes would keep 150 letters, so the expected
  // text tells the two ways of counting apart.
  for (int i = 0; i < 301; ++i) arabic += "ب";  // two bytes each
  std::string expected;
  for (int i = 0; i < 300; ++i) expected += "ب";
  EXPECT_EQ(Toast::Current()->Clip(arabic), expected + "...");
  Toast::Show("");
  EXPECT_EQ(Shown(), "");
}

TEST_F(ToastTest, DismissBeforeAnyToastCreatesNothingAndADestroyedToastIsMadeAgain) {
  Toast::Dismiss();
  EXPECT_FALSE(Toast::IsLoaded());
  EXPECT_EQ(Object(), nullptr);

  Toast::Show("one");
  Engine::Node* first = Object();
  ASSERT_NE(first, nullptr);
  rt.StepSeconds(0.5);
  Toast::Dismiss();
  EXPECT_EQ(Alpha(), 0.0f);
  // A fade or timer that survived Dismiss would raise the alpha again during this second.
  rt.StepSeconds(1.0);
  EXPECT_EQ(Alpha(), 0.0f);  // the fades stopped

  Engine::Destroy(first);
  rt.Step();
  EXPECT_FALSE(Toast::IsLoaded());
  Toast::Show("two");
  ASSERT_NE(Object(), nullptr);
  EXPECT_EQ(Shown(), "two");
}

TEST_F(ToastTest, ScreenshotsOfAToastInEnglishAndArabic) {
  for (const char* language : {"en", "ar"}) {
    // The language must change before Translate runs, because the toast receives the finished
    // text.
    Loom::App::Lingo()->ChangeLanguage(language);
    Toast::Show(Translate("check_net"), ToastColor::Black, ToastPosition::MiddleCenter);
    // 0.6 s is past the fade-in and well inside the default duration, so the picture shows an
    // opaque toast.
    rt.StepSeconds(0.6);
    Screenshot(std::string("toast-") + language + ".png");
  }
}

}  // namespace
