/*
 * Turns styled UTF-8 text into a texture and keeps the result for reuse. A request the cache can't
 * answer goes through LayoutText, which resolves tags into a colour, style and font per character,
 * breaks paragraphs into lines and splits lines into runs in visual order; Rasterize then draws
 * those runs onto one canvas. Measuring and drawing both fetch their face through Measurer::Face,
 * which sets style and direction. The cache is one process-wide object used without a lock, and
 * its ages count calls of EndFrame.
 */
#include "platform/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"

namespace Engine {
namespace {

// One character left after tags are taken out, with everything that decides which run it joins.
// `font` is borrowed and may differ from the text's own font, as ParseChars picks it per
// character.
struct Char {
  char32_t cp;
  Color32 color;
  int style;
  Font* font;
};

// ---- UTF-8 -----------------------------------------------------------------------------------

std::vector<char32_t> DecodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Continuation bytes announced by the lead byte, or -1 when it can't start a sequence: 0xE2 >>
    // 4 is 14, so two follow.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Also refuses a sequence cut off by the end of the string, so the loop below stays inside it:
    // in 4 bytes, a lead at index 2 wanting two more would reach index 4.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);  // a stray byte
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2 82 AC
    // gives 2, then 0x82, then 0x20AC.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh: C3
      // followed by 'A' gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// The reverse of DecodeUtf8 for one character: 0x20AC is appended as E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// ---- Rich text -------------------------------------------------------------------------------

bool NamedColor(const std::string& name, Color32& out) {
  static const std::unordered_map<std::string, Color32> names = {
      {"red", {255, 0, 0, 255}},           {"green", {0, 128, 0, 255}},    {"blue", {0, 0, 255, 255}},
      {"white", {255, 255, 255, 255}},     {"black", {0, 0, 0, 255}},      {"yellow", {255, 255, 0, 255}},
      {"cyan", {0, 255, 255, 255}},        {"aqua", {0, 255, 255, 255}},   {"magenta", {255, 0, 255, 255}},
      {"fuchsia", {255, 0, 255, 255}},     {"grey", {128, 128, 128, 255}}, {"gray", {128, 128, 128, 255}},
      {"orange", {255, 165, 0, 255}},      {"purple", {128, 0, 128, 255}}, {"brown", {165, 42, 42, 255}},
      {"lime", {0, 255, 0, 255}},          {"navy", {0, 0, 128, 255}},     {"teal", {0, 128, 128, 255}},
      {"olive", {128, 128, 0, 255}},       {"maroon", {128, 0, 0, 255}},   {"silver", {192, 192, 192, 255}},
      {"lightblue", {173, 216, 230, 255}}, {"darkblue", {0, 0, 160, 255}}};
  std::string lower;
  // The cast matters, as std::tolower is undefined for negative values, which a plain char above
  // 0x7F may have.
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = names.find(lower);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

// Takes #rgb, #rgba, #rrggbb and #rrggbbaa. `out` is written on success alone, so a caller may try
// another reading after a failure.
bool ParseHexColor(const std::string& s, Color32& out) {
  if (s.size() != 7 && s.size() != 9 && s.size() != 4 && s.size() != 5) return false;
  if (s[0] != '#') return false;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Alpha stays 255 when the text gives three channels.
  int v[4] = {255, 255, 255, 255};
  bool shortForm = s.size() <= 5;
  int count = static_cast<int>(shortForm ? s.size() - 1 : (s.size() - 1) / 2);
  for (int i = 0; i < count; ++i) {
    int hi = hex(s[1 + (shortForm ? i : i * 2)]);
    // A short digit is doubled: in "#f80" the 8 becomes 8 * 16 + 8 = 136, and f becomes 255.
    int lo = shortForm ? hi : hex(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    v[i] = hi * 16 + lo;
  }
  out = {static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2]),
         static_cast<std::uint8_t>(v[3])};
  return true;
}

// A tag at `pos` ('<' ... '>'): what it does, and its length; false when it is not one we know.
struct Tag {
  enum Kind { ColorOpen, ColorClose, BoldOpen, BoldClose, ItalicOpen, ItalicClose, SizeOpen, SizeClose } kind;
  // Set for ColorOpen alone.
  Color32 color;
  std::size_t length;
};

// The search for '>' gives up at another '<' or 64 places on, so a lone '<' in ordinary text costs
// little and stays text. `tag` may be partly filled when the result is false, so it counts only on
// true.
bool ParseTag(const std::vector<char32_t>& cps, std::size_t pos, Tag& tag) {
  std::size_t end = pos + 1;
  while (end < cps.size() && cps[end] != '>' && cps[end] != '<' && end - pos < 64) ++end;
  if (end >= cps.size() || cps[end] != '>') return false;
  std::string body;
  for (std::size_t i = pos + 1; i < end; ++i) {
    // Known tags are plain ASCII, which also makes the narrowing cast below lossless.
    if (cps[i] >= 0x80) return false;
    body += static_cast<char>(cps[i]);
  }
  // Counts both brackets: "<b>" has a length of 3.
  tag.length = end - pos + 1;
  // The comma sets the kind and then yields true. Names are matched exactly, so "<B>" is no tag.
  if (body == "/color") return tag.kind = Tag::ColorClose, true;
  if (body == "b") return tag.kind = Tag::BoldOpen, true;
  if (body == "/b") return tag.kind = Tag::BoldClose, true;
  if (body == "i") return tag.kind = Tag::ItalicOpen, true;
  if (body == "/i") return tag.kind = Tag::ItalicClose, true;
  if (body == "/size") return tag.kind = Tag::SizeClose, true;
  // The number is not read; ParseChars takes size tags out of the text without changing the size.
  if (body.rfind("size=", 0) == 0) return tag.kind = Tag::SizeOpen, true;
  if (body.rfind("color=", 0) == 0) {
    std::string value = body.substr(6);
    // Quotes come off only as a matching pair; the size test keeps a single quote character from
    // counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    tag.kind = Tag::ColorOpen;
    // An unknown colour makes the whole tag fail, so it shows as written.
    return ParseHexColor(value, tag.color) || NamedColor(value, tag.color);
  }
  return false;
}

std::vector<Char> ParseChars(const std::string& text, const TextSettings& s, Font* primary) {
  std::vector<char32_t> cps = DecodeUtf8(text);
  std::vector<Char> out;
  out.reserve(cps.size());
  // A stack of open colours. The text's own colour at the bottom is never popped, so back() is
  // valid even after surplus closing tags.
  std::vector<Color32> colors{s.color};
  // Depths rather than flags, so in "<b><b>x</b>y</b>" the y is still bold.
  int bold = 0, italic = 0;
  // The enum's value is used directly as SDL_ttf style bits, so its members must keep matching
  // TTF_STYLE_BOLD and TTF_STYLE_ITALIC.
  int baseStyle = static_cast<int>(s.style);
  for (std::size_t i = 0; i < cps.size(); ++i) {
    char32_t cp = cps[i];
    Tag tag;
    if (s.richText && cp == '<' && ParseTag(cps, i, tag)) {
      switch (tag.kind) {
        case Tag::ColorOpen: colors.push_back(tag.color); break;
        case Tag::ColorClose:
          if (colors.size() > 1) colors.pop_back();
          break;
        case Tag::BoldOpen: ++bold; break;
        case Tag::BoldClose: bold = std::max(0, bold - 1); break;
        case Tag::ItalicOpen: ++italic; break;
        case Tag::ItalicClose: italic = std::max(0, italic - 1); break;
        default: break;
      }
      // The loop's own ++i steps over the last character of the tag.
      i += tag.length - 1;
      continue;
    }
    // Dropping '\r' leaves CRLF as one '\n', at which LayoutText ends a paragraph. A tab becomes a
    // single space, so lines can break there.
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    int style = baseStyle | (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    out.push_back({cp, colors.back(), style, primary->ForCodepoint(cp)});
  }
  return out;
}

// Characters that BreakParagraph treats as words of their own, since these scripts are written
// without spaces or may break between syllables.
bool IsCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Only decides whether BuildLine needs FriBidi at all; the actual direction of each character
// comes from the levels FriBidi returns.
bool IsRtl(char32_t cp) {
  return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

// ---- Measuring -------------------------------------------------------------------------------

struct Measurer {
  int pixelSize;

  // The face keeps the style and direction of its last use, so fetch it here right before
  // measuring or drawing, and don't hold it across another call for the same font. Returns null
  // when the font has no face at this size.
  TTF_Font* Face(Font* font, int style, bool rtl) {
    TTF_Font* face = font->At(pixelSize);
    if (!face) return nullptr;
    if (TTF_GetFontStyle(face) != style) TTF_SetFontStyle(face, style);
    // HarfBuzz lays the run out in its direction; no script is set, so it joins no Arabic letters:
    // translated texts arrive in their joined forms (Loom::LingoShaper), the one shaping path.
    TTF_SetFontDirection(face, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    return face;
  }

  // Text that can't be measured counts as 0 wide, so layout goes on without it.
  float Width(const std::string& utf8, Font* font, int style, bool rtl) {
    if (utf8.empty()) return 0;
    TTF_Font* face = Face(font, style, rtl);
    int w = 0, h = 0;
    if (!face || TTF_SizeUTF8(face, utf8.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
  }

  // Width of chars [begin, end), one measurement per stretch of one font and style.
  float Range(const std::vector<Char>& chars, std::size_t begin, std::size_t end) {
    float total = 0;
    std::size_t i = begin;
    while (i < end) {
      std::size_t j = i;
      std::string utf8;
      // Split where lines split into runs, so that a measured line is as wide as it is drawn.
      while (j < end && chars[j].font == chars[i].font && chars[j].style == chars[i].style &&
             chars[j].color == chars[i].color)
        AppendUtf8(utf8, chars[j++].cp);
      total += Width(utf8, chars[i].font, chars[i].style, false);
      i = j;
    }
    return total;
  }
};

// Visual order of the runs of one line (rule L2 of the bidirectional algorithm).
void ReorderRuns(std::vector<TextRun>& runs, const std::vector<int>& levels) {
  if (runs.size() < 2) return;
  int maxLevel = *std::max_element(levels.begin(), levels.end());
  // 1000 stands for "no odd level found", being above any level FriBidi gives.
  int minOdd = 1000;
  for (int l : levels)
    if (l % 2 == 1) minOdd = std::min(minOdd, l);
  // Without an odd level nothing runs right to left, and the runs are already in visual order.
  if (minOdd == 1000) return;
  std::vector<int> order(runs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // From the highest level down, each stretch at or above the level is reversed. Runs A B C with
  // levels 1, 2, 2 become A C B in pass 2 and B C A in pass 1, so the left-to-right pair B C keeps
  // its reading order.
  for (int level = maxLevel; level >= minOdd; --level) {
    std::size_t i = 0;
    while (i < order.size()) {
      // Levels belong to the runs' original places, so they are looked up through `order`, which
      // earlier passes have shuffled.
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < order.size() && levels[order[j]] >= level) ++j;
      std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
      i = j;
    }
  }
  std::vector<TextRun> sorted;
  sorted.reserve(runs.size());
  // Each index occurs once in `order`, so no run is moved from twice.
  for (int k : order) sorted.push_back(std::move(runs[k]));
  runs = std::move(sorted);
}

// Characters stay in logical order within a run, and the face's direction lays them out; only
// whole runs are reordered. `levels` is indexed from the line's start, `chars` from the text's.
TextLine BuildLine(const std::vector<Char>& chars, std::size_t begin, std::size_t end, Measurer& m) {
  TextLine line;
  // A blank line has no runs and no width, but still takes its place among the lines.
  if (begin >= end) return line;
  // Level 0 is left to right, which also stands if FriBidi fails.
  std::vector<int> levels(end - begin, 0);
  bool anyRtl = false;
  for (std::size_t i = begin; i < end; ++i) anyRtl = anyRtl || IsRtl(chars[i].cp);
  if (anyRtl) {
    std::vector<FriBidiChar> text(end - begin);
    for (std::size_t i = begin; i < end; ++i) text[i - begin] = static_cast<FriBidiChar>(chars[i].cp);
    auto len = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> bidiLevels(text.size());
    fribidi_get_bidi_types(text.data(), len, types.data());
    fribidi_get_bracket_types(text.data(), len, types.data(), brackets.data());
    // Neutral lets FriBidi take the base direction from the first strong character. Each wrapped
    // line is passed in alone, so it is this line's first strong character that decides.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // The result is the highest level plus one, or 0 on failure.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &direction, bidiLevels.data()) > 0)
      for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = bidiLevels[i];
  }
  std::vector<int> runLevels;
  std::size_t i = begin;
  while (i < end) {
    std::size_t j = i;
    TextRun run;
    run.font = chars[i].font;
    run.color = chars[i].color;
    run.style = chars[i].style;
    // Splitting on the level as well gives every run a single direction; odd levels run right to
    // left.
    int level = levels[i - begin];
    run.rtl = level % 2 == 1;
    while (j < end && chars[j].font == run.font && chars[j].color == run.color && chars[j].style == run.style &&
           levels[j - begin] == level)
      AppendUtf8(run.utf8, chars[j++].cp);
    run.width = m.Width(run.utf8, run.font, run.style, run.rtl);
    line.runs.push_back(std::move(run));
    runLevels.push_back(level);
    i = j;
  }
  // Must come before the positions below, which add up widths from left to right on screen.
  ReorderRuns(line.runs, runLevels);
  float x = 0;
  for (auto& run : line.runs) {
    run.x = x;
    x += run.width;
  }
  line.width = x;
  return line;
}

// Line breaks of one paragraph [begin, end): a list of [start, stop) ranges.
std::vector<std::pair<std::size_t, std::size_t>> BreakParagraph(const std::vector<Char>& chars, std::size_t begin,
                                                                std::size_t end, float wrapWidth, Measurer& m) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  // Without a wrap width the paragraph stays one line with its spaces intact.
  if (wrapWidth <= 0) {
    lines.push_back({begin, end});
    return lines;
  }
  std::size_t lineStart = begin, lineEnd = begin;  // lineEnd: past the last word placed
  std::size_t i = begin;
  while (i < end) {
    // Spaces before the next word.
    std::size_t wordStart = i;
    while (wordStart < end && chars[wordStart].cp == ' ') ++wordStart;
    // Only spaces are left. They are dropped, and the line gathered so far is pushed after the
    // loop.
    if (wordStart >= end) break;
    std::size_t wordEnd = wordStart + 1;
    // A CJK character is a word by itself, and other words also end just before one, so lines can
    // break there without a space.
    if (!IsCjk(chars[wordStart].cp))
      while (wordEnd < end && chars[wordEnd].cp != ' ' && !IsCjk(chars[wordEnd].cp)) ++wordEnd;
    float wordWidth = m.Range(chars, wordStart, wordEnd);
    // The whole candidate line is measured, as shaping and kerning make it other than the sum
    // of its words.
    if (lineEnd > lineStart && m.Range(chars, lineStart, wordEnd) > wrapWidth) {
      // The line ends at its last word and the next starts at the new word, so the spaces between
      // belong to neither.
      lines.push_back({lineStart, lineEnd});
      lineStart = lineEnd = wordStart;
    }
    // Equal ends mean the line holds no word yet, either at the paragraph's start or after the
    // break above. Moving the start to the word drops leading spaces.
    if (lineEnd == lineStart) {
      lineStart = wordStart;
      // A word wider than the line is broken between characters.
      while (wordWidth > wrapWidth && wordEnd - wordStart > 1) {
        // At least one character is taken per line, so the loop ends even if a single one is wider
        // than the limit. With characters 10 wide and a limit of 25, "abcde" becomes "ab", "cd"
        // and a remaining "e", which later words may join.
        std::size_t cut = wordStart + 1;
        while (cut + 1 < wordEnd && m.Range(chars, wordStart, cut + 1) <= wrapWidth) ++cut;
        lines.push_back({wordStart, cut});
        wordStart = lineStart = cut;
        wordWidth = m.Range(chars, wordStart, wordEnd);
      }
    }
    lineEnd = wordEnd;
    i = wordEnd;
  }
  // Pushed even when empty, so every paragraph yields at least one line; LayoutText's clamp on the
  // line count relies on it.
  lines.push_back({lineStart, lineEnd});
  return lines;
}

// ---- Cache -----------------------------------------------------------------------------------

struct CacheEntry {
  RasterizedText raster;
  // The frame count at the last Get that returned this entry.
  std::uint64_t lastUse = 0;
};

// Four bytes per pixel, multiplied as size_t so that large sizes don't overflow int. A raster
// without a texture counts as 0.
std::size_t PixelBytes(const RasterizedText& raster) {
  return raster.texture ? static_cast<std::size_t>(raster.texture->Width()) * raster.texture->Height() * 4 : 0;
}

struct Cache {
  std::unordered_map<std::string, CacheEntry> entries;
  std::uint64_t frame = 0;
  std::uint64_t rasterCount = 0;
  double rasterSeconds = 0;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::string CacheKey(const std::string& text, const TextSettings& s, Font* font) {
  std::string key = text;
  // A control character that parts the text from the settings that follow it.
  key += '\x1f';
  // Fractions are rounded: a line spacing of 1.2 is keyed as 1200, and wrap widths of 199.6 and
  // 200.4 both as 200, so tiny layout differences share one entry.
  key += std::to_string(font ? font->Id() : 0) + "|" + std::to_string(s.pixelSize) + "|" +
         std::to_string((s.color.r << 16) | (s.color.g << 8) | s.color.b) + "|" +
         std::to_string(static_cast<int>(s.style)) + "|" + std::to_string(std::lround(s.lineSpacing * 1000)) + "|" +
         (s.richText ? "r" : "p") + std::to_string(static_cast<int>(s.alignment)) + "|" +
         std::to_string(std::lround(s.wrapWidth)) + "|" + std::to_string(std::lround(s.maxHeight));
  return key;
}

RasterizedText Rasterize(const std::string& text, const TextSettings& s) {
  TextLayout layout = LayoutText(text, s);
  RasterizedText out;
  // Rounded up so that a fraction of a pixel at the right or bottom edge still fits on the canvas.
  out.width = std::ceil(layout.width);
  out.height = std::ceil(layout.height);
  // Text that takes no room keeps its measured size but gets no texture, so users of the result
  // must expect that.
  if (layout.lines.empty() || out.width < 1 || out.height < 1) return out;
  int w = static_cast<int>(out.width), h = static_cast<int>(out.height);
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas) return out;
  // Every pixel starts fully transparent.
  SDL_FillRect(canvas, nullptr, 0);
  Measurer m{s.pixelSize};
  int column = AnchorColumn(s.alignment);
  for (std::size_t li = 0; li < layout.lines.size(); ++li) {
    const TextLine& line = layout.lines[li];
    // Lines are placed within the widest one: a line of 60 on a canvas of 100 starts at 0, 20 or
    // 40 for left, centre or right.
    float lineX = column == 0 ? 0 : column == 1 ? (out.width - line.width) / 2 : out.width - line.width;
    float lineY = li * layout.lineHeight;
    for (const auto& run : line.runs) {
      bool blank = std::all_of(run.utf8.begin(), run.utf8.end(), [](char c) { return c == ' '; });
      // Spaces need no drawing, as their width is already part of the later runs' x.
      if (blank) continue;
      TTF_Font* face = m.Face(run.font, run.style, run.rtl);
      if (!face) continue;
      SDL_Surface* glyphs =
          TTF_RenderUTF8_Blended(face, run.utf8.c_str(), {run.color.r, run.color.g, run.color.b, run.color.a});
      if (!glyphs) continue;
      // Copies colour and alpha as they are. Blending onto the transparent canvas would scale the
      // colour by alpha and darken the smooth edges of the glyphs.
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
      // Puts all fonts of a line on the main font's baseline: with an ascent of 20 against 15, the
      // run moves down by 5.
      int baseline = layout.ascent - TTF_FontAscent(face);
      // SDL ignores the width and height of a blit's target, so zeros will do.
      SDL_Rect dst{static_cast<int>(std::lround(lineX + run.x)), static_cast<int>(std::lround(lineY)) + baseline, 0, 0};
      SDL_BlitSurface(glyphs, nullptr, canvas, &dst);
      SDL_FreeSurface(glyphs);
    }
  }
  out.texture = Texture::FromSurface(canvas, "text");
  return out;
}

}  // namespace

// Uses the same ParseTag as the layout, so whatever that shows as text, such as "<3" or an unknown
// tag, stays here too.
std::string StripRichText(const std::string& text) {
  TextSettings plain;
  std::vector<char32_t> cps = DecodeUtf8(text);
  std::string out;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    Tag tag;
    if (cps[i] == '<' && ParseTag(cps, i, tag)) {
      i += tag.length - 1;
      continue;
    }
    AppendUtf8(out, cps[i]);
  }
  return out;
}

TextLayout LayoutText(const std::string& text, const TextSettings& settings) {
  TextLayout layout;
  std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
  if (!font || text.empty()) return layout;
  int size = std::clamp(settings.pixelSize, 1, 1024);
  TTF_Font* face = font->At(size);
  if (!face) return layout;
  Measurer m{size};
  layout.ascent = TTF_FontAscent(face);
  // Zero or a negative spacing counts as normal spacing.
  float spacing = settings.lineSpacing > 0 ? settings.lineSpacing : 1.0f;
  // At least 1, which also keeps the division by the line height below from dividing by zero.
  layout.lineHeight = std::max(1.0f, TTF_FontLineSkip(face) * spacing);
  std::vector<Char> chars = ParseChars(text, settings, font.get());
  std::size_t paragraphStart = 0;
  // Runs one past the end so that the last paragraph is closed as well. A final '\n' therefore
  // adds an empty line.
  for (std::size_t i = 0; i <= chars.size(); ++i) {
    if (i < chars.size() && chars[i].cp != '\n') continue;
    for (auto [b, e] : BreakParagraph(chars, paragraphStart, i, settings.wrapWidth, m)) {
      // Trailing spaces do not count towards a wrapped line's width.
      if (settings.wrapWidth > 0)
        while (e > b && chars[e - 1].cp == ' ') --e;
      layout.lines.push_back(BuildLine(chars, b, e, m));
    }
    paragraphStart = i + 1;
  }
  if (settings.maxHeight > 0) {
    // Half a pixel of tolerance absorbs rounding: a limit of 59.6 with lines of 20 still holds 3.
    // One line stays however low the limit is.
    std::size_t fit = static_cast<std::size_t>(std::floor((settings.maxHeight + 0.5f) / layout.lineHeight));
    layout.lines.resize(std::clamp<std::size_t>(fit, 1, layout.lines.size()));
  }
  // Taken after the cut, so lines that were dropped don't widen the result.
  for (const auto& line : layout.lines) layout.width = std::max(layout.width, line.width);
  // The last line needs only the font's height, not the gap below it.
  layout.height = layout.lines.empty() ? 0
                                       : (layout.lines.size() - 1) * layout.lineHeight +
                                             std::max<float>(static_cast<float>(TTF_FontHeight(face)), 1.0f);
  return layout;
}

RasterizedText TextCache::Get(const std::string& text, const TextSettings& settings) {
  Cache& cache = TheCache();
  // Resolved before the key is made, so a text without a font shares its entry with one naming the
  // default font.
  std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
  std::string key = CacheKey(text, settings, font.get());
  auto it = cache.entries.find(key);
  if (it != cache.entries.end()) {
    it->second.lastUse = cache.frame;
    return it->second.raster;
  }
  auto start = std::chrono::steady_clock::now();
  TextSettings resolved = settings;
  resolved.font = font;
  // Stored even when there is no texture, so text that draws nothing isn't laid out again at each
  // request.
  CacheEntry entry{Rasterize(text, resolved), cache.frame};
  cache.rasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ++cache.rasterCount;
  // Copied first, as the entry is moved into the map on the next line.
  auto raster = entry.raster;
  cache.entries.emplace(std::move(key), std::move(entry));
  return raster;
}

// Call once per frame, after its texts were requested: the ages below are counted in these calls.
void TextCache::EndFrame() {
  Cache& cache = TheCache();
  ++cache.frame;
  // Texts unused for ten seconds (at 60 frames a second) are dropped.
  if (cache.frame % 60 == 0)
    std::erase_if(cache.entries, [&](const auto& e) { return cache.frame - e.second.lastUse > 600; });
  // Of the texts not drawn in the last frame (a closed view's, a hidden label's), the most recently
  // drawn stay up to kIdleBytes of pixels, so that views opened one after another do not pile up
  // their texts.
  if (cache.frame % 10 != 0) return;
  // The pointers stay valid because nothing is erased between here and the last use of the list.
  std::vector<const CacheEntry*> idle;
  std::size_t idleBytes = 0;
  // The frame count has already gone up, so texts of the frame just ended have lastUse == frame -
  // 1 and are not idle.
  for (const auto& [key, entry] : cache.entries)
    if (entry.lastUse + 1 < cache.frame) {
      idle.push_back(&entry);
      idleBytes += PixelBytes(entry.raster);
    }
  if (idleBytes <= kIdleBytes) return;
  std::sort(idle.begin(), idle.end(), [](auto* a, auto* b) { return a->lastUse > b->lastUse; });
  std::size_t kept = 0;
  // The walk needs no end test, as the sizes are known to add up to more than kIdleBytes. With a
  // limit of 100 and sizes 40, 50 and 30, the sums 40, 90 and 120 make the third the first to go.
  auto firstDropped = idle.begin();
  while ((kept += PixelBytes((*firstDropped)->raster)) <= kIdleBytes) ++firstDropped;
  // Copied out because the erase destroys the entry it came from. Entries last used in that same
  // frame go too, so less than the limit may remain; texts of the latest frame are newer and stay.
  const std::uint64_t newestDropped = (*firstDropped)->lastUse;
  std::erase_if(cache.entries, [&](const auto& e) { return e.second.lastUse <= newestDropped; });
}

// Empties the entries alone; the frame count and the totals carry on.
void TextCache::Clear() { TheCache().entries.clear(); }
std::size_t TextCache::Bytes() {
  std::size_t bytes = 0;
  for (const auto& [key, entry] : TheCache().entries) bytes += PixelBytes(entry.raster);
  return bytes;
}
// This count and the seconds below are running totals over cache misses; hits add to neither.
std::uint64_t TextCache::RasterCount() { return TheCache().rasterCount; }
double TextCache::RasterSeconds() { return TheCache().rasterSeconds; }
std::size_t TextCache::Size() { return TheCache().entries.size(); }

}  // namespace Engine
