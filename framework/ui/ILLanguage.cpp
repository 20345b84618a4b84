/*
 * Gives language values their names and turns device language tags into SystemLanguage values. A
 * tag is cut at its encoding suffix, split into lower-case subtags and looked up by the first of
 * them. Chinese takes its own path, because a later script or region subtag decides between its
 * variants.
 */
#include "framework/ui/ILLanguage.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Device.h"

namespace Loom {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values other than EOF, so each byte is passed as an
  // unsigned char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// "zh_Hant_TW.UTF-8" -> {"zh", "hant", "tw"}.
std::vector<std::string> Subtags(std::string_view tag) {
  // Without either mark find_first_of returns npos, and substr then keeps the whole tag.
  tag = tag.substr(0, tag.find_first_of(".@"));
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The <= lets an empty tag yield one empty part, which SystemLanguageFromTag needs when it calls
  // front(). For "en", end is 2, start becomes 3 and the loop stops after one part.
  while (start <= tag.size()) {
    std::size_t end = tag.find_first_of("-_", start);
    if (end == std::string_view::npos) end = tag.size();
    parts.push_back(Lower(tag.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

// Starts at 1 to skip "zh" itself. The first deciding subtag wins, so "zh-Hans-HK" is simplified
// although "zh-HK" is traditional; plain "zh", or a region not listed, gives the undecided
// Chinese.
SystemLanguage ChineseOf(const std::vector<std::string>& subtags) {
  for (std::size_t i = 1; i < subtags.size(); ++i) {
    const auto& s = subtags[i];
    if (s == "hant" || s == "tw" || s == "hk" || s == "mo") return SystemLanguage::ChineseTraditional;
    if (s == "hans" || s == "cn" || s == "sg") return SystemLanguage::ChineseSimplified;
  }
  return SystemLanguage::Chinese;
}

// Primary subtags (ISO 639-1, and the older codes some phones still report).
const std::vector<std::pair<const char*, SystemLanguage>>& PrimaryTags() {
  // Built on the first call and shared from then on. Several codes may lead to one language, as
  // "he" and "iw" do, but a repeated code would have no effect, since the lookup stops at the
  // first match.
  static const std::vector<std::pair<const char*, SystemLanguage>> tags = {
      {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
      {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
      {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
      {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
      {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
      {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
      {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
      {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
      {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
      {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
      {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
      {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
      {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
      {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
      {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
      {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
      {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
      {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
      {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
      {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
      {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
      {"hi", SystemLanguage::Hindi},
  };
  return tags;
}

}  // namespace

std::string_view NameOf(ILLanguage language) {
  // Indexed by the numeric value of the language, so the order here must follow the enumeration; a
  // name inserted in the middle shifts all those after it. The literals last for the whole
  // program, so the returned view stays valid.
  static constexpr const char* kNames[] = {
      "English",    "Chinese",    "ChineseTW", "Japanese",  "Korean",     "French",       "German",        "Russian",
      "Italian",    "Portuguese", "Spanish",   "Dutch",     "Vietnamese", "Turkish",      "Indonesian",    "Polish",
      "Malay",      "Thai",       "Greek",     "Arabic",    "Hebrew",     "Swedish",      "Danish",        "Finnish",
      "Icelandic",  "Afrikaans",  "Albanian",  "Amharic",   "Armenian",   "Azerbaijani",  "Bangla",        "Basque",
      "Belarusian", "Bulgarian",  "Burmese",   "Catalan",   "ChineseHK",  "Croatian",     "Czech",         "Estonian",
      "FrenchCA",   "Galician",   "Georgian",  "Gujarati",  "Hindi",      "Hungarian",    "Kannada",       "Kazakh",
      "Khmer",      "Kyrgyz",     "Lao",       "Latvian",   "Lithuanian", "Macedonian",   "MalayMalaysia", "Malayalam",
      "Marathi",    "Mongolian",  "Nepali",    "Norwegian", "Persian",    "PortugueseBR", "Punjabi",       "Romanian",
      "Serbian",    "Sinhala",    "Slovak",    "Slovenian", "SpanishUS",  "Swahili",      "Tagalog",       "Tamil",
      "Telugu",     "Ukrainian",  "Urdu",      "Zulu",
  };
  const auto index = static_cast<std::int32_t>(language);
  // Covers both ends, so a value below zero or past the last name never reads outside the array.
  if (index < 0 || index >= static_cast<std::int32_t>(std::size(kNames))) return "None";
  return kNames[index];
}

SystemLanguage SystemLanguageFromTag(std::string_view tag) {
  auto subtags = Subtags(tag);
  // Refers into subtags, which must therefore stay a named local for as long as primary is used.
  const std::string& primary = subtags.front();
  // Handled before the table, which has no "zh" entry. For other languages the region is ignored:
  // "pt_BR" gives Portuguese and "iw_IL" gives Hebrew.
  if (primary == "zh") return ChineseOf(subtags);
  for (const auto& [code, language] : PrimaryTags())
    if (primary == code) return language;
  return SystemLanguage::Unknown;
}

SystemLanguage DeviceSystemLanguage() { return SystemLanguageFromTag(Engine::Device::Language()); }

}  // namespace Loom
