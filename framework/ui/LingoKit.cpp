/*
 * Ties language values to the codes that name LingoPackage's tables. At start-up the maker
 * registers the components, builds the kit and applies the device's language; later changes go
 * through the two ChangeLanguage overloads. The one taking a code looks it up, hands the value to
 * the other and then raises the event. The current language is held twice, as CurrentLanguage here
 * and as a code in the package; translation and reading direction follow the package.
 */
#include "framework/ui/LingoKit.h"

#include <memory>

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/ui/KeepReverse.h"
#include "framework/ui/KeepReverseWhenAdded.h"
#include "framework/ui/LingoPackage.h"
#include "framework/ui/ReverseRoot.h"

namespace Loom {

// The list serves both directions: CodeOf goes from value to code, ChangeLanguage from code to
// value. Both scan from the front and take the first match, so a second entry with the same value
// or code would be hidden from that side. Clearing the tables leaves the package's current code as
// it was until a language is set.
LingoKit::LingoKit()
    : _languageCodeMap{
          {ILLanguage::English, "en"},
          {ILLanguage::Chinese, "zh-CN"},
          {ILLanguage::ChineseTW, "zh-TW"},
          {ILLanguage::Japanese, "ja"},
          {ILLanguage::Korean, "ko"},
          {ILLanguage::French, "fr-FR"},
          {ILLanguage::German, "de-DE"},
          {ILLanguage::Russian, "ru"},
          {ILLanguage::Italian, "it-IT"},
          {ILLanguage::Portuguese, "pt-PT"},
          {ILLanguage::Spanish, "es-ES"},
          {ILLanguage::Dutch, "nl-NL"},
          {ILLanguage::Vietnamese, "vi"},
          {ILLanguage::Turkish, "tr"},
          {ILLanguage::Indonesian, "id"},
          {ILLanguage::Polish, "pl"},
          {ILLanguage::Malay, "ms"},
          {ILLanguage::Thai, "th"},
          {ILLanguage::Greek, "el"},
          {ILLanguage::Arabic, "ar"},
          {ILLanguage::Hebrew, "he"},
          {ILLanguage::Swedish, "sv-SE"},
          {ILLanguage::Danish, "da"},
          {ILLanguage::Finnish, "fi"},
          {ILLanguage::Icelandic, "is"},
          {ILLanguage::Afrikaans, "af"},
          {ILLanguage::Albanian, "sq"},
          {ILLanguage::Amharic, "am"},
          {ILLanguage::Armenian, "hy"},
          {ILLanguage::Azerbaijani, "az"},
          {ILLanguage::Bangla, "bn"},
          {ILLanguage::Basque, "eu-ES"},
          {ILLanguage::Belarusian, "be"},
          {ILLanguage::Bulgarian, "bg"},
          {ILLanguage::Burmese, "my"},
          {ILLanguage::Catalan, "ca"},
          {ILLanguage::ChineseHK, "zh-HK"},
          {ILLanguage::Croatian, "hr"},
          {ILLanguage::Czech, "cs"},
          {ILLanguage::Estonian, "et"},
          {ILLanguage::FrenchCA, "fr-CA"},
          {ILLanguage::Galician, "gl-ES"},
          {ILLanguage::Georgian, "ka"},
          {ILLanguage::Gujarati, "gu"},
          {ILLanguage::Hindi, "hi"},
          {ILLanguage::Hungarian, "hu"},
          {ILLanguage::Kannada, "kn"},
          {ILLanguage::Kazakh, "kk"},
          {ILLanguage::Khmer, "km"},
          {ILLanguage::Kyrgyz, "ky"},
          {ILLanguage::Lao, "lo"},
          {ILLanguage::Latvian, "lv"},
          {ILLanguage::Lithuanian, "lt"},
          {ILLanguage::Macedonian, "mk"},
          {ILLanguage::MalayMalaysia, "ms-MY"},
          {ILLanguage::Malayalam, "ml"},
          {ILLanguage::Marathi, "mr"},
          {ILLanguage::Mongolian, "mn"},
          {ILLanguage::Nepali, "ne"},
          {ILLanguage::Norwegian, "nb"},
          {ILLanguage::Persian, "fa"},
          {ILLanguage::PortugueseBR, "pt-BR"},
          {ILLanguage::Punjabi, "pa"},
          {ILLanguage::Romanian, "ro"},
          {ILLanguage::Serbian, "sr"},
          {ILLanguage::Sinhala, "si"},
          {ILLanguage::Slovak, "sk"},
          {ILLanguage::Slovenian, "sl"},
          {ILLanguage::SpanishUS, "es-US"},
          {ILLanguage::Swahili, "sw"},
          {ILLanguage::Tagalog, "tl"},
          {ILLanguage::Tamil, "ta"},
          {ILLanguage::Telugu, "te"},
          {ILLanguage::Ukrainian, "uk"},
          {ILLanguage::Urdu, "ur"},
          {ILLanguage::Zulu, "zu"},
      } {
  // A new kit reads its tables afresh (the resource kit under it may be a new one).
  LingoPackage::ClearTables();
}

IKitMaker<LingoKit>& LingoKit::Maker() {
  class Maker : public IKitMaker<LingoKit> {
   public:
    std::shared_ptr<LingoKit> Make() override {
      RegisterComponentTypes();
      return std::make_shared<LingoKit>();
    }
    void Init(LingoKit& kit, const std::shared_ptr<ILogger>&) override {
      // The argument is an ILLanguage, so this selects the overload that raises no event;
      // listeners hear nothing of the start-up choice.
      kit.ChangeLanguage(kit.GetLanguageCodeBySystemLanguage());
    }
  };
  static Maker maker;
  return maker;
}

void LingoKit::RegisterComponentTypes() {
  ReverseRoot::RegisterComponentType();
  KeepReverse::RegisterComponentType();
  KeepReverseWhenAdded::RegisterComponentType();
}

// Does the same as the maker's Init, so it can bring a running kit back to the device's language,
// also without an event.
void LingoKit::InitGameLanguage() { ChangeLanguage(GetLanguageCodeBySystemLanguage()); }

// Goes in two steps, from device tag to SystemLanguage and from there to ILLanguage. A device
// reporting "zh-HK" becomes ChineseTraditional, then ChineseTW, so its code is "zh-TW" and not
// "zh-HK".
ILLanguage LingoKit::GetLanguageCodeBySystemLanguage() const { return FromSystemLanguage(DeviceSystemLanguage()); }

// Each value returned here has an entry in _languageCodeMap, so a language chosen from the device
// does not need the English fallback in ChangeLanguage. Keep that true when adding a case.
ILLanguage LingoKit::FromSystemLanguage(SystemLanguage language) {
  using S = SystemLanguage;
  using L = ILLanguage;
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // one added later.
  switch (language) {
    case S::Afrikaans: return L::Afrikaans;
    case S::Arabic: return L::Arabic;
    case S::Basque: return L::Basque;
    case S::Belarusian: return L::Belarusian;
    case S::Bulgarian: return L::Bulgarian;
    case S::Catalan: return L::Catalan;
    case S::Chinese: return L::Chinese;
    case S::ChineseSimplified: return L::Chinese;
    case S::ChineseTraditional: return L::ChineseTW;
    case S::Czech: return L::Czech;
    case S::Danish: return L::Danish;
    case S::Dutch: return L::Dutch;
    case S::English: return L::English;
    case S::Estonian: return L::Estonian;
    case S::Faroese: return L::English;
    case S::Finnish: return L::Finnish;
    case S::French: return L::French;
    case S::German: return L::German;
    case S::Greek: return L::Greek;
    case S::Hebrew: return L::Hebrew;
    case S::Hindi: return L::English;
    case S::Hungarian: return L::Hungarian;
    case S::Icelandic: return L::Icelandic;
    case S::Indonesian: return L::Indonesian;
    case S::Italian: return L::Italian;
    case S::Japanese: return L::Japanese;
    case S::Korean: return L::Korean;
    case S::Latvian: return L::Latvian;
    case S::Lithuanian: return L::Lithuanian;
    case S::Norwegian: return L::Norwegian;
    case S::Polish: return L::Polish;
    case S::Portuguese: return L::Portuguese;
    case S::Romanian: return L::Romanian;
    case S::Russian: return L::Russian;
    case S::SerboCroatian: return L::Serbian;
    case S::Slovak: return L::Slovak;
    case S::Slovenian: return L::Slovenian;
    case S::Spanish: return L::Spanish;
    case S::Swedish: return L::Swedish;
    case S::Thai: return L::Thai;
    case S::Turkish: return L::Turkish;
    case S::Ukrainian: return L::Ukrainian;
    case S::Vietnamese: return L::Vietnamese;
    case S::Unknown: return L::English;
  }
  // Reached when no case matches, such as for an integer cast to the enumeration. Without it the
  // function would end without a value, which is undefined.
  return L::English;
}

// The result points to a string literal from the constructor, so it outlives the kit. Callers have
// to test it for null before making a std::string of it.
const char* LingoKit::CodeOf(ILLanguage language) const {
  for (const auto& [value, code] : _languageCodeMap)
    if (value == language) return code;
  return nullptr;
}

void LingoKit::ChangeLanguage(ILLanguage language) {
  CurrentLanguage = language;
  const char* code = CodeOf(language);
  // The test is needed because a std::string cannot be built from a null pointer. The fallback
  // itself is not null, since the constructor lists English.
  LingoPackage::SetCurrentLanguage(code ? code : CodeOf(ILLanguage::English));
}

bool LingoKit::ChangeLanguage(std::string_view language) {
  if (language.empty()) return false;
  for (const auto& [value, code] : _languageCodeMap) {
    // Comparing a string_view with a C string compares characters, not pointers, and the whole
    // code must match: "zh-CN" finds Chinese, "zh" finds nothing.
    if (language != code) continue;
    // Passing the ILLanguage selects the other overload, so this is not a recursive call.
    ChangeLanguage(value);
    // Dispatched after the switch, so a listener that translates at once already gets the new
    // language. Without an event kit the change still stands and the result is still true.
    // Choosing the language already in use raises the event as well.
    if (auto* events = App::Event()) events->DispatchEvent(Define::Event::CHANGE_LANGUAGE_INTERNAL);
    return true;
  }
  return false;
}

std::string LingoKit::Translate(std::string_view termKey) const {
  // Nullopt stands both for a term without a text and for a table that cannot be read yet. The
  // caller gets the key in either case, so text set early may need translating again later.
  auto translation = LingoPackage::GetTranslation(termKey);
  return translation ? std::move(*translation) : std::string(termKey);
}

// Judged by the package's code, not by CurrentLanguage: after ChangeLanguage(ILLanguage::None) it
// answers for "en", which is false.
bool LingoKit::CurrentIsRTLLanguage() const { return LingoPackage::CurrentIsRightToLeft(); }

std::string LingoKit::GetLanguageStr(ILLanguage language) const {
  // None is replaced by the device's language, not by CurrentLanguage, so the code returned can
  // differ from that of the language in use.
  if (language == ILLanguage::None) language = GetLanguageCodeBySystemLanguage();
  const char* code = CodeOf(language);
  return code ? code : "";
}

}  // namespace Loom
