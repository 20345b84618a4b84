/*
 * Checks text from layout to pixels: line breaks, truncation, font fallback, direction and rich
 * text through LayoutText, then the Text component on a canvas, and the cache of rasterised texts.
 * Layout tests inspect lines and their runs and need no harness. The cache and its raster counter
 * are shared by the whole process, so tests compare the counter before and after an action and
 * never expect a fixed number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/TextRaster.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiHarness.h"

using namespace Engine;
using UiTest::Harness;

namespace {

// Runs are stored in the order they appear on screen, so for a line with right-to-left text the
// result can differ from the source order.
std::string Joined(const TextLine& line) {
  std::string s;
  for (const auto& run : line.runs) s += run.utf8;
  return s;
}

// A wrap width of 0 means that lines are not wrapped.
TextSettings Settings(float wrap, int size = 40) {
  TextSettings s;
  s.pixelSize = size;
  s.wrapWidth = wrap;
  return s;
}

TEST(TextLayoutTest, WrapsWithinTheWidth) {
  ASSERT_NE(Font::Default(), nullptr) << "DejaVu Sans is needed for text tests";
  struct Case {
    const char* text;
    float wrap;
    std::size_t minLines;
  } cases[] = {
      {"The quick brown fox jumps over the lazy dog again and again", 300, 3},
      {"Supercalifragilisticexpialidocious", 100, 4},  // one word wider than the line
      {"你好世界你好世界你好世界", 100, 4},            // CJK breaks between characters
      {"one\ntwo\n\nfour", 1000, 4},                   // new lines, an empty one included
  };
  for (const auto& c : cases) {
    TextLayout layout = LayoutText(c.text, Settings(c.wrap));
    // A lower bound, because the exact number of lines depends on the font's glyph widths.
    EXPECT_GE(layout.lines.size(), c.minLines) << c.text;
    // This holds for the long single word too, so a word that doesn't fit has to be split inside.
    for (const auto& line : layout.lines) EXPECT_LE(line.width, c.wrap) << c.text << ": " << Joined(line);
    EXPECT_LE(layout.width, c.wrap) << c.text;
    EXPECT_NEAR(layout.height, (layout.lines.size() - 1) * layout.lineHeight + layout.lineHeight, layout.lineHeight);
  }
  // Wrapping keeps every word, in order, and drops only the spaces at the breaks.
  TextLayout layout = LayoutText(cases[0].text, Settings(300));
  std::string words;
  // One space is put back for each break, which restores the source exactly if the breaks dropped
  // one space and nothing else.
  for (const auto& line : layout.lines) words += (words.empty() ? "" : " ") + Joined(line);
  EXPECT_EQ(words, cases[0].text);
  // Unwrapped, it is one line wider than that.
  TextLayout single = LayoutText(cases[0].text, Settings(0));
  ASSERT_EQ(single.lines.size(), 1u);
  EXPECT_GT(single.width, 300);
}

TEST(TextLayoutTest, TruncatesToTheHeightButKeepsTheFirstLine) {
  TextSettings s = Settings(300);
  TextLayout full = LayoutText("one two three four five six seven eight nine ten eleven", s);
  ASSERT_GE(full.lines.size(), 3u);
  // Room for two lines and one pixel more, so a third line can't fit.
  s.maxHeight = full.lineHeight * 2 + 1;
  EXPECT_EQ(LayoutText("one two three four five six seven eight nine ten eleven", s).lines.size(), 2u);
  // Three pixels hold no line at all, yet the first one must remain so that some text is still
  // shown.
  s.maxHeight = 3;
  EXPECT_EQ(LayoutText("one two three four five six seven eight nine ten eleven", s).lines.size(), 1u);
}

TEST(TextLayoutTest, FallsBackForCjkAndOrdersMixedDirections) {
  TextLayout cjk = LayoutText("Level 你好", Settings(0));
  ASSERT_EQ(cjk.lines.size(), 1u);
  ASSERT_GE(cjk.lines[0].runs.size(), 2u);
  // A run has a single font, so the change from Latin to Chinese characters forces a new run with
  // the fallback font.
  EXPECT_NE(cjk.lines[0].runs.front().font, cjk.lines[0].runs.back().font);

  // A left-to-right line keeps its order; the Hebrew run is shaped right to left.
  TextLayout ltr = LayoutText("abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D def", Settings(0));
  // The spaces on both sides of the Hebrew word go with the Latin runs, which gives exactly three
  // runs.
  ASSERT_EQ(ltr.lines[0].runs.size(), 3u);
  EXPECT_EQ(ltr.lines[0].runs[0].utf8, "abc ");
  EXPECT_TRUE(ltr.lines[0].runs[1].rtl);
  EXPECT_EQ(ltr.lines[0].runs[2].utf8, " def");
  // A right-to-left line puts the embedded Latin word on the left.
  TextLayout rtl = LayoutText("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc", Settings(0));
  ASSERT_GE(rtl.lines[0].runs.size(), 2u);
  // The line starts with Hebrew, which makes its direction right to left; the last word of the
  // source is therefore the first run from the left.
  EXPECT_EQ(rtl.lines[0].runs.front().utf8, "abc");
  EXPECT_TRUE(rtl.lines[0].runs.back().rtl);
  // Runs must touch without gaps or overlaps: the x of each one equals the summed widths of those
  // before it.
  float x = 0;
  for (const auto& run : rtl.lines[0].runs) {
    EXPECT_FLOAT_EQ(run.x, x);
    x += run.width;
  }
}

TEST(TextLayoutTest, RichTextColoursRunsAndLeavesUnknownTagsAlone) {
  TextSettings s = Settings(0);
  s.color = {10, 20, 30, 255};
  TextLayout layout = LayoutText("<color=#ff0000>red</color> <b>and</b> <color=blue>blue</color>", s);
  ASSERT_EQ(layout.lines.size(), 1u);
  const auto& runs = layout.lines[0].runs;
  // A lower bound, since a change of style can split the text between the two coloured words into
  // several runs.
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[0].utf8, "red");
  EXPECT_EQ(runs[0].color, (Color32{255, 0, 0, 255}));
  // Text outside a colour tag takes the colour from the settings.
  EXPECT_EQ(runs[1].color, (Color32{10, 20, 30, 255}));
  EXPECT_EQ(runs.back().utf8, "blue");
  EXPECT_EQ(runs.back().color, (Color32{0, 0, 255, 255}));
  // An opening tag with a bad colour stays as text, but its closing tag is still removed.
  EXPECT_EQ(Joined(LayoutText("<color=nope>x</color> <unknown>", s).lines[0]), "<color=nope>x <unknown>");
  s.richText = false;
  EXPECT_EQ(Joined(LayoutText("<b>x</b>", s).lines[0]), "<b>x</b>");
  EXPECT_EQ(StripRichText("<color=red>a</color><i>b</i>"), "ab");
  // Broken UTF-8 becomes replacement characters instead of failing.
  EXPECT_EQ(LayoutText("ok \xFF\xFE", s).lines.size(), 1u);
}

TEST(TextTest, DrawsAlignedInItsRectAndRasterisesOnlyOnChange) {
  // Half the reference size, so one pixel is two canvas units: the 600 x 200 label covers 300 x
  // 100 pixels, x 120 to 420 and y 430 to 530.
  Harness h(true, 540, 960);
  Node* canvas = h.MakeCanvas("Canvas");
  NodePtr node = Node::Create("label", canvas);
  node->Rect().SetSizeDelta({600, 200});
  auto* text = node->AddComponent<Text>();
  text->SetText("<color=#ff0000>HELLO</color>");
  text->SetFontSize(80);
  // White as the base colour, so red pixels can come only from the tag in the text.
  text->SetColor({1, 1, 1, 1});
  text->SetAlignment(TextAnchor::MiddleRight);
  h.Step();
  // Red glyph pixels lie in the right half of the rect only (screen x 270 +- 150).
  PixelBuffer frame = h.Pixels();
  int leftRed = 0, rightRed = 0;
  for (int y = 430; y < 530; ++y)
    for (int x = 120; x < 420; ++x) {
      Color32 c = frame.At(x, y);
      // Nearly full red is required, so faint pixels at glyph edges are not counted.
      if (c.r > 200 && c.g < 60) (x < 270 ? leftRed : rightRed)++;
    }
  EXPECT_EQ(leftRed, 0);
  EXPECT_GT(rightRed, 50);

  // Taken after the first drawn frames, when the text has already been rasterised; the frames that
  // follow should reuse it.
  auto count = TextCache::RasterCount();
  h.Step(5);
  EXPECT_EQ(TextCache::RasterCount(), count);
  text->SetAlpha(0.5f);  // a fade does not rasterise again
  h.Step();
  EXPECT_EQ(TextCache::RasterCount(), count);
  text->SetText("WORLD");
  h.Step();
  EXPECT_EQ(TextCache::RasterCount(), count + 1);
}

// Texts that are no longer drawn stay cached only up to a budget, the most recently drawn first;
// under it they stay until they have gone unused for long; a text drawn every frame always stays.
TEST(TextCacheTest, TextsNoLongerDrawnStayOnlyUpToTheirBudget) {
  ASSERT_NE(Font::Default(), nullptr);
  // Texts cached by earlier tests would otherwise count in Bytes() below.
  TextCache::Clear();
  const TextSettings big = Settings(0, 200);
  const std::string shown = "always shown";
  // Plays one frame: the shown text is always fetched, a second one on request, and EndFrame
  // closes the frame.
  auto frame = [&](const std::string* also) {
    TextCache::Get(shown, big);
    if (also) TextCache::Get(*also, big);
    TextCache::EndFrame();
  };
  std::vector<std::string> closed;
  for (int i = 0; i < 12; ++i) closed.push_back("closed view " + std::to_string(i));

  frame(&closed[0]);
  frame(&closed[1]);
  // Four bytes a pixel; the other texts are of similar length and size, so this serves as the
  // measure for them as well.
  const std::size_t shownBytes = [&] {
    const auto* texture = TextCache::Get(shown, big).texture.get();
    return static_cast<std::size_t>(texture->Width()) * texture->Height() * 4;
  }();
  for (int i = 0; i < 30; ++i) frame(nullptr);
  // Read before the fetch, because a text that had been dropped would be rasterised again and
  // raise the counter.
  const auto underBudget = TextCache::RasterCount();
  TextCache::Get(closed[0], big);
  EXPECT_EQ(TextCache::RasterCount(), underBudget) << "two closed texts fit the budget and stay";

  for (int i = 2; i < 12; ++i) frame(&closed[i]);
  // closed[2] has now gone unused for 29 frames, fewer than the 31 that closed[0] outlived above,
  // so its loss can be put down to the budget and not to age.
  for (int i = 0; i < 20; ++i) frame(nullptr);
  // A precondition: if the texts fitted the budget, nothing would have to go and the checks below
  // would prove nothing.
  ASSERT_GT(12 * shownBytes, 2 * TextCache::kIdleBytes) << "the texts together exceed the budget";
  // The text drawn every frame is allowed on top of the idle budget.
  EXPECT_LE(TextCache::Bytes(), shownBytes + TextCache::kIdleBytes);
  const auto count = TextCache::RasterCount();
  TextCache::Get(shown, big);
  TextCache::Get(closed[11], big);
  EXPECT_EQ(TextCache::RasterCount(), count) << "the shown text and the last closed one stayed";
  TextCache::Get(closed[2], big);
  EXPECT_EQ(TextCache::RasterCount(), count + 1) << "an early closed text went";
}

TEST(TextTest, PreferredSizeAndBestFit) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  NodePtr node = Node::Create("label", canvas);
  node->Rect().SetSizeDelta({300, 100});
  auto* text = node->AddComponent<Text>();
  text->SetFontSize(40);
  text->SetText("a few words that wrap onto several lines");
  float lineHeight = LayoutText("x", Settings(0, 40)).lineHeight;
  // The preferred width is that of the unwrapped text, so it may exceed the rect's 300 units.
  EXPECT_GT(text->PreferredWidth(), 300);
  // The preferred height does count wrapping: at a width of 300 the text takes more than two
  // lines.
  EXPECT_GT(text->PreferredHeight(), 2 * lineHeight);
  text->SetBestFit(true, 10, 40);
  int fitted = text->EffectiveFontSize();
  EXPECT_LT(fitted, 40);
  EXPECT_GE(fitted, 10);
  // The layout must use the fitted size, so its height stays within the rect's 100 units, give or
  // take half a unit.
  TextLayout layout = text->Layout();
  EXPECT_LE(layout.height, 100.5f);
  text->SetText("ok");
  // The size is fitted anew after a text change and goes back up to the maximum for a short text.
  EXPECT_EQ(text->EffectiveFontSize(), 40);
}

}  // namespace
