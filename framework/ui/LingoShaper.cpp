#include "framework/ui/LingoShaper.h"

#include "platform/core/Utf8.h"

#include <array>
#include <optional>
#include <vector>

namespace Loom {
namespace {

// The presentation forms of a letter: isolated, final, initial, medial (0 where it has none).
// A letter without initial and medial forms joins only to the letter before it.
struct Forms {
  char32_t letter;
  std::array<char32_t, 4> forms;
};

constexpr Forms kForms[] = {
    {0x0621, {0xFE80, 0, 0, 0}},
    {0x0622, {0xFE81, 0xFE82, 0, 0}},
    {0x0623, {0xFE83, 0xFE84, 0, 0}},
    {0x0624, {0xFE85, 0xFE86, 0, 0}},
    {0x0625, {0xFE87, 0xFE88, 0, 0}},
    {0x0626, {0xFE89, 0xFE8A, 0xFE8B, 0xFE8C}},
    {0x0627, {0xFE8D, 0xFE8E, 0, 0}},
    {0x0628, {0xFE8F, 0xFE90, 0xFE91, 0xFE92}},
    {0x0629, {0xFE93, 0xFE94, 0, 0}},
    {0x062A, {0xFE95, 0xFE96, 0xFE97, 0xFE98}},
    {0x062B, {0xFE99, 0xFE9A, 0xFE9B, 0xFE9C}},
    {0x062C, {0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0}},
    {0x062D, {0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4}},
    {0x062E, {0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8}},
    {0x062F, {0xFEA9, 0xFEAA, 0, 0}},
    {0x0630, {0xFEAB, 0xFEAC, 0, 0}},
    {0x0631, {0xFEAD, 0xFEAE, 0, 0}},
    {0x0632, {0xFEAF, 0xFEB0, 0, 0}},
    {0x0633, {0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4}},
    {0x0634, {0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8}},
    {0x0635, {0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC}},
    {0x0636, {0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0}},
    {0x0637, {0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4}},
    {0x0638, {0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8}},
    {0x0639, {0xFEC9, 0xFECA, 0xFECB, 0xFECC}},
    {0x063A, {0xFECD, 0xFECE, 0xFECF, 0xFED0}},
    {0x0641, {0xFED1, 0xFED2, 0xFED3, 0xFED4}},
    {0x0642, {0xFED5, 0xFED6, 0xFED7, 0xFED8}},
    {0x0643, {0xFED9, 0xFEDA, 0xFEDB, 0xFEDC}},
    {0x0644, {0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0}},
    {0x0645, {0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4}},
    {0x0646, {0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8}},
    {0x0647, {0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC}},
    {0x0648, {0xFEED, 0xFEEE, 0, 0}},
    {0x0649, {0xFEEF, 0xFEF0, 0, 0}},
    {0x064A, {0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4}},
    // Persian and Urdu letters.
    {0x067E, {0xFB56, 0xFB57, 0xFB58, 0xFB59}},
    {0x0686, {0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D}},
    {0x0698, {0xFB8A, 0xFB8B, 0, 0}},
    {0x06A9, {0xFB8E, 0xFB8F, 0xFB90, 0xFB91}},
    {0x06AF, {0xFB92, 0xFB93, 0xFB94, 0xFB95}},
    {0x06CC, {0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF}},
};

constexpr char32_t kLam = 0x0644;
constexpr char32_t kTatweel = 0x0640;

// Lam followed by an alef: the ligature's isolated and final forms.
std::optional<std::array<char32_t, 2>> LamAlef(char32_t alef) {
  switch (alef) {
    case 0x0622: return std::array<char32_t, 2>{0xFEF5, 0xFEF6};
    case 0x0623: return std::array<char32_t, 2>{0xFEF7, 0xFEF8};
    case 0x0625: return std::array<char32_t, 2>{0xFEF9, 0xFEFA};
    case 0x0627: return std::array<char32_t, 2>{0xFEFB, 0xFEFC};
    default: return std::nullopt;
  }
}

const Forms* FormsOf(char32_t c) {
  for (const auto& f : kForms)
    if (f.letter == c) return &f;
  return nullptr;
}

// Marks that sit on a letter and do not break its joining (harakat, superscript alef).
bool IsTransparent(char32_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }
bool JoinsForward(char32_t c) {
  if (c == kTatweel) return true;
  const Forms* f = FormsOf(c);
  return f && f->forms[2] != 0;
}
bool JoinsBackward(char32_t c) {
  if (c == kTatweel) return true;
  const Forms* f = FormsOf(c);
  return f && f->forms[1] != 0;
}

std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += length;
  }
  return out;
}

bool HasArabicLetters(std::string_view s) {
  // Every letter of the table is encoded with a lead byte of 0xD8 to 0xDB.
  for (char c : s) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0xD8 && b <= 0xDB) return true;
  }
  return false;
}

}  // namespace

std::string LingoShaper::ShapeArabic(std::string_view utf8) {
  if (!HasArabicLetters(utf8)) return std::string(utf8);
  auto chars = Decode(utf8);
  const std::size_t n = chars.size();
  // The index of the first character after i that is not a mark (n when there is none).
  auto nextLetter = [&](std::size_t i) {
    std::size_t j = i + 1;
    while (j < n && IsTransparent(chars[j])) ++j;
    return j;
  };

  std::string out;
  out.reserve(utf8.size() + 8);
  bool prevJoins = false;  // the letter before this one joins forward to it
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = chars[i];
    if (IsTransparent(c)) {
      Engine::AppendUtf8(out, c);
      continue;
    }
    const bool joinsPrev = prevJoins && JoinsBackward(c);
    const std::size_t next = nextLetter(i);
    const char32_t nextChar = next < n ? chars[next] : 0;
    if (auto ligature = c == kLam ? LamAlef(nextChar) : std::nullopt) {
      Engine::AppendUtf8(out, (*ligature)[joinsPrev ? 1 : 0]);
      for (std::size_t k = i + 1; k < next; ++k) Engine::AppendUtf8(out, chars[k]);  // the lam's marks
      i = next;
      prevJoins = false;  // the ligature ends with an alef
      continue;
    }
    const Forms* forms = FormsOf(c);
    if (!forms) {
      Engine::AppendUtf8(out, c);
      prevJoins = c == kTatweel;
      continue;
    }
    const bool joinsNext = JoinsForward(c) && JoinsBackward(nextChar);
    const int form = joinsPrev ? (joinsNext ? 3 : 1) : (joinsNext ? 2 : 0);
    Engine::AppendUtf8(out, forms->forms[form] ? forms->forms[form] : forms->forms[0]);
    prevJoins = joinsNext;
  }
  return out;
}

}  // namespace Loom
