// Right-to-left mirroring: a mirrored root with its texts straightened and KeepReverse sub-trees
// shown as authored, undoing it, the tween end-value fix, and screenshots of a test view in a
// left-to-right and a right-to-left language.
#include "framework/ui/ReverseRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/ui/KeepReverse.h"
#include "framework/ui/KeepReverseWhenAdded.h"
#include "framework/ui/TwixtExtension.h"
#include "platform/core/Device.h"
#include "platform/core/Template.h"
#include "platform/core/Tween.h"
#include "platform/render/Display.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/framework/ui/LingoFixture.h"
#include "tests/support/TempDir.h"

namespace LingoTest {
namespace {

using Engine::Node;
using Engine::Text;
using Engine::TextAnchor;
using Engine::Vec3;
using Loom::ReverseRoot;

// Scales are compared with their sign, because a negative x means mirrored. What appears on screen
// depends on the product up the parent chain: a text at -1 under a root at -2 comes out at +2 and
// reads normally.
class ReverseRootTest : public AppFixture {
 protected:
  Text* AddText(Node* parent, const std::string& name, TextAnchor alignment) {
    auto* text = Node::Create(name, parent)->AddComponent<Text>();
    text->SetAlignment(alignment);
    return text;
  }
  static float ScaleX(const Engine::Component* c) { return c->Owner().Rect().LocalScale().x; }
  static float ScaleX(const Node* n) { return n->Rect().LocalScale().x; }
};

TEST_F(ReverseRootTest, ARightToLeftLanguageMirrorsTheRootAndStraightensItsTextsButNotKeepReverseOnes) {
  // The language has to be set and the children built before ReverseRoot is added, since adding it
  // is what mirrors the tree.
  Lingo().ChangeLanguage("ar");
  auto root = Node::Create("root");
  root->Rect().SetLocalScale({2, 1, 1});
  Text* left = AddText(root.get(), "txt_left", TextAnchor::MiddleLeft);
  Text* centred = AddText(root.get(), "txt_centred", TextAnchor::LowerCenter);
  Node* hidden = Node::Create("hidden", root.get()).get();
  // Inactive objects must be handled as well, or a panel shown later would appear with mirrored
  // text.
  hidden->SetActive(false);
  Text* hiddenText = AddText(hidden, "txt_hidden", TextAnchor::UpperLeft);
  Node* keep = Node::Create("keep", root.get()).get();
  keep->AddComponent<Loom::KeepReverse>();
  Text* kept = AddText(keep, "txt_kept", TextAnchor::UpperRight);

  // The root keeps its size and changes sign, 2 to -2. Each text outside `keep` is flipped back to
  // -1, and left and right alignment trade places so that it starts from the mirrored edge; a
  // centred one keeps its alignment but still needs the flip. `keep` takes the -1 itself, so its
  // text must stay untouched: -2 x -1 x 1 is positive again, and one more flip would undo that.
  auto* reverse = root->AddComponent<ReverseRoot>();
  ASSERT_TRUE(reverse->IsReversed());
  EXPECT_EQ(ScaleX(root.get()), -2);
  EXPECT_EQ(left->Alignment(), TextAnchor::MiddleRight);
  EXPECT_EQ(ScaleX(left), -1);
  EXPECT_EQ(centred->Alignment(), TextAnchor::LowerCenter);
  EXPECT_EQ(ScaleX(centred), -1);
  EXPECT_EQ(hiddenText->Alignment(), TextAnchor::UpperRight);
  EXPECT_EQ(ScaleX(hiddenText), -1);
  EXPECT_EQ(ScaleX(keep), -1);
  EXPECT_EQ(kept->Alignment(), TextAnchor::UpperRight);
  EXPECT_EQ(ScaleX(kept), 1);

  // Once only; Revert puts back every scale and alignment.
  reverse->Reverse();
  // A second Reverse that acted again would bring the root back to 2 while IsReversed still held.
  EXPECT_EQ(ScaleX(root.get()), -2);
  EXPECT_EQ(left->Alignment(), TextAnchor::MiddleRight);
  reverse->Revert();
  EXPECT_EQ(ScaleX(root.get()), 2);
  EXPECT_EQ(left->Alignment(), TextAnchor::MiddleLeft);
  EXPECT_EQ(ScaleX(left), 1);
  EXPECT_EQ(hiddenText->Alignment(), TextAnchor::UpperLeft);
  EXPECT_EQ(ScaleX(keep), 1);
  EXPECT_EQ(kept->Alignment(), TextAnchor::UpperRight);
  EXPECT_EQ(ScaleX(kept), 1);
  // Reverting twice must not flip anything again; the text stays at 1.
  reverse->Revert();
  EXPECT_EQ(ScaleX(left), 1);
}

TEST_F(ReverseRootTest, ALeftToRightLanguageLeavesTheRootAsItIs) {
  Lingo().ChangeLanguage("fr-FR");
  auto root = Node::Create("root");
  Text* left = AddText(root.get(), "txt", TextAnchor::UpperLeft);
  // KeepReverseWhenAdded depends on the language too, so under French it leaves its object at 1.
  auto* added = Node::Create("flag", root.get())->AddComponent<Loom::KeepReverseWhenAdded>();
  auto* reverse = root->AddComponent<ReverseRoot>();
  EXPECT_FALSE(reverse->IsReversed());
  EXPECT_EQ(ScaleX(root.get()), 1);
  EXPECT_EQ(left->Alignment(), TextAnchor::UpperLeft);
  EXPECT_EQ(ScaleX(left), 1);
  EXPECT_EQ(ScaleX(added), 1);
}

TEST_F(ReverseRootTest, ASubRootStaysUnmirroredAndStraightensItsTexts) {
  Lingo().ChangeLanguage("he");
  auto item = Node::Create("item");
  Text* label = AddText(item.get(), "txt", TextAnchor::LowerLeft);
  // Built by hand because `isSubRoot` must be set before the component is attached; AddComponent
  // would mirror the item before the flag could be changed.
  auto sub = std::make_shared<ReverseRoot>();
  sub->isSubRoot = true;
  item->AddComponentPtr(sub);
  EXPECT_TRUE(sub->IsReversed());
  // The item is meant to sit under a root that is already mirrored. With the parent at -1, the
  // item at 1 and the text at -1, the text reads normally, whereas mirroring the item as well
  // would turn it round again.
  EXPECT_EQ(ScaleX(item.get()), 1);
  EXPECT_EQ(label->Alignment(), TextAnchor::LowerRight);
  EXPECT_EQ(ScaleX(label), -1);

  // An object that mirrors itself when added.
  auto flag = Node::Create("flag");
  // Set before the component is added, because it negates the scale it finds: 1.5 becomes -1.5.
  flag->Rect().SetLocalScale({1.5f, 1, 1});
  flag->AddComponent<Loom::KeepReverseWhenAdded>();
  EXPECT_EQ(ScaleX(flag.get()), -1.5f);
}

TEST_F(ReverseRootTest, UnderARightToLeftLanguageAVectorTweenEndsMirrored) {
  auto node = Node::Create("item");
  node->Rect().SetLocalScale({0.5f, 0.5f, 1});
  // Makes a new tween on each call, so the fix is tried on a fresh one under each language.
  auto tween = [&] { return Engine::Tween::Scale(node->AsRef(), Vec3{1, 1, 1}, 0.5f); };

  Lingo().ChangeLanguage("en");
  EXPECT_EQ(std::get<Vec3>(Loom::TwixtExtension::FixRTL(tween()).EndValue()), (Vec3{1, 1, 1}));
  // Ends the first tween so that two of them do not write the same scale.
  Engine::Tween::KillTarget(node.get());

  Lingo().ChangeLanguage("ar");
  auto fixed = Loom::TwixtExtension::FixRTL(tween());
  // Only x changes sign. A mirrored object rests at -1, so a tween ending at +1 would leave it
  // facing the wrong way.
  EXPECT_EQ(std::get<Vec3>(fixed.EndValue()), (Vec3{-1, 1, 1}));
  runtime.Step();
  // After one frame the scale is still near its start of 0.5, so the fix changes the end value
  // alone.
  EXPECT_GT(ScaleX(node.get()), 0.4f);  // from the same start
  runtime.Step(40);
  EXPECT_EQ(node->Rect().LocalScale(), (Vec3{-1, 1, 1}));

  float value = 0;
  auto number = Engine::Tween::To([&] { return value; }, [&](float v) { value = v; }, 2.0f, 0.5f);
  // A plain number has no x to mirror and keeps its end value of 2. An empty tween passes through
  // and stays inactive.
  EXPECT_EQ(std::get<float>(Loom::TwixtExtension::FixRTL(number).EndValue()), 2.0f);
  EXPECT_FALSE(Loom::TwixtExtension::FixRTL(Engine::Tween()).IsActive());
}

// ---- screenshots ------------------------------------------------------------------------------

constexpr int kWidth = 1080, kHeight = 1920;

// The pixel at a canvas point given in reference units from the screen centre (1080 x 1920).
Engine::Color32 PixelAt(const Engine::PixelBuffer& pixels, float x, float y) {
  // Canvas y grows upwards and pixel rows grow downwards, hence the minus below. The point (-400,
  // 780) becomes column 540 - 400 = 140 and row 960 - 780 = 180.
  const float scale = static_cast<float>(kHeight) / 1920.0f;
  int px = static_cast<int>(kWidth / 2 + x * scale);
  int py = static_cast<int>(kHeight / 2 - y * scale);
  return pixels.At(px, py);
}

bool Near(Engine::Color32 a, Engine::Color32 b, int tolerance = 6) {
  // Compares the three colour channels and ignores alpha.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Whether any pixel of the band [x0, x1] at height y (reference units) differs from the colour.
bool InkBetween(const Engine::PixelBuffer& pixels, float x0, float x1, float y, Engine::Color32 background) {
  // Samples every second unit in a strip reaching 24 units above and below y. A pixel counts as
  // ink once a channel differs from the background by more than 40, so faint shading does not.
  for (float x = x0; x <= x1; x += 2)
    for (float dy = -24; dy <= 24; dy += 2)
      if (!Near(PixelAt(pixels, x, y + dy), background, 40)) return true;
  return false;
}

std::string ScreenshotPath(const std::string& name) {
  const char* build = std::getenv("MARIGOLD_BUILD_DIR");
  auto dir = std::filesystem::path(build ? build : ".") / "screenshots";
  // A directory that already exists is no error, so repeated runs overwrite the same images.
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

TEST_F(ReverseRootTest, ScreenshotsOfAViewInALeftToRightAndARightToLeftLanguage) {
  Engine::Device::SetScreenSize(kWidth, kHeight);
  Engine::RegisterUiComponents();
  auto display = Engine::Display::Open({.offscreen = true, .width = kWidth, .height = kHeight});
  ASSERT_NE(display, nullptr);
  // Takes a plain pointer to the display, so it is declared after it and destroyed before it.
  Engine::UiSystem ui(display.get());
  auto text = TestSupport::ReadFile(std::string(MARIGOLD_FRAMEWORK_UI_TEST_DATA) + "/LingoView.prefab");
  auto view = Engine::TemplateLoader::LoadText(text, "LingoView.prefab");
  ASSERT_NE(view, nullptr);

  // Sampled by exact position and colour, so these values have to follow any change to the view's
  // template.
  const Engine::Color32 icon{244, 162, 89, 255}, header{61, 90, 128, 255}, mark{239, 71, 111, 255};
  const Engine::Color32 background{40, 52, 74, 255};
  for (const char* code : {"en", "ar"}) {
    SCOPED_TRACE(code);
    const bool rtl = std::string(code) == "ar";
    ASSERT_TRUE(Lingo().ChangeLanguage(code));
    // A new instance per language, created after the change, so the mirroring follows the language
    // now in force.
    auto shown = Engine::Instantiate(*view);
    auto set = [&](const char* path, const std::string& value) {
      // Each path must name a node that carries a Text, since neither lookup is checked.
      shown->Find(std::string("root/") + path)->GetComponent<Text>()->SetText(value);
    };
    set("header/txt_title", Lingo().Translate("level") + " 12");
    set("txt_desc", Lingo().Translate("tutorial_scroll_desc"));
    set("btn_claim/txt_claim", Lingo().Translate("claim"));
    set("txt_soon", Lingo().Translate("coming_soon"));
    set("txt_version", Lingo().Translate("version") + " 1.0.3");
    runtime.Step(3);
    EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath(std::string("lingo-view-") + code + ".png")));

    auto pixels = display->ReadPixels();
    ASSERT_EQ(pixels.width, kWidth);
    // The header's icon leads the line: on the left, or on the right when mirrored.
    EXPECT_TRUE(Near(PixelAt(pixels, rtl ? 400 : -400, 780), icon));
    // The opposite side must show the plain header, which rules out an icon drawn on both sides.
    EXPECT_TRUE(Near(PixelAt(pixels, rtl ? -400 : 400, 780), header));
    // A left-aligned text starts at the leading edge.
    EXPECT_EQ(InkBetween(pixels, -470, -300, -120, background), !rtl);
    EXPECT_EQ(InkBetween(pixels, 300, 470, -120, background), rtl);
    // The KeepReverse logo reads as authored in both.
    EXPECT_TRUE(Near(PixelAt(pixels, -260, -420), mark));
    // Had the logo been mirrored with the rest, its mark would be at +260.
    EXPECT_FALSE(Near(PixelAt(pixels, 260, -420), mark));
    // Removed at once, so the next language's screenshot does not contain this view as well.
    Engine::DestroyImmediate(shown.get());
  }
}

}  // namespace
}  // namespace LingoTest
