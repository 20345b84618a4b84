// Arabic shaping: joined forms by neighbour, lam-alef ligatures, marks that do not break a join,
// and text that is not Arabic left alone.
#include "framework/ui/LingoShaper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Loom::LingoShaper;

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

TEST(LingoShaperTest, ArabicLettersTakeTheFormOfTheirPlaceInTheWord) {
  struct Case {
    std::u32string text;
    std::u32string shaped;
  };
  const Case cases[] = {
      {U"\u0645\u0646", U"\uFEE3\uFEE6"},                    // من: initial, final
      {U"\u0628", U"\uFE8F"},                                // a letter alone
      {U"\u0627\u0644\u0645\u0633\u062A\u0648\u0649",        // المستوى: alef and waw
       U"\uFE8D\uFEDF\uFEE4\uFEB4\uFE98\uFEEE\uFEEF"},       //   do not join forward
      {U"\u0644\u0627", U"\uFEFB"},                          // لا: one ligature
      {U"\u0633\u0644\u0627\u0645", U"\uFEB3\uFEFC\uFEE1"},  // سلام: final ligature
      {U"\u0642\u0631\u064A\u0628\u064B\u0627", U"\uFED7\uFEAE\uFEF3\uFE92\u064B\uFE8E"},  // a mark between
      {U"\u0628\u0640\u0628", U"\uFE91\u0640\uFE90"},                                      // tatweel joins both ways
      {U"\u0621\u0628", U"\uFE80\uFE8F"},                                                  // hamza never joins
      {U"\u0645 3 \u0645", U"\uFEE1 3 \uFEE1"},                                            // spaces and digits break
      {U"\u06A9\u0627\u0631", U"\uFB90\uFE8E\uFEAD"},                                      // کار (Persian keheh)
  };
  for (const auto& c : cases) EXPECT_EQ(LingoShaper::ShapeArabic(Utf8(c.text)), Utf8(c.shaped)) << Utf8(c.text);
}

TEST(LingoShaperTest, TextWithoutArabicLettersIsLeftAsItIs) {
  for (std::string text : {"Level 12", "שלום 3", "关卡", "", "\xFF\xFE broken"})
    EXPECT_EQ(LingoShaper::ShapeArabic(text), text);
  // Invalid bytes next to Arabic letters become replacement characters; the letters are shaped.
  EXPECT_EQ(LingoShaper::ShapeArabic("\xFF" + Utf8(U"\u0645\u0646")), Utf8(U"\uFFFD\uFEE3\uFEE6"));
}

}  // namespace
