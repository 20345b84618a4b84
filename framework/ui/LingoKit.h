#pragma once
// The localisation kit (App::Lingo): the current language, the choice of a language from the
// device's, and the translation of term keys through the localisation package (LingoPackage).
//
//   App::Lingo()->ChangeLanguage("ar");                   // true; "ChangeLanguageInternal" raised
//   text->SetText(App::Lingo()->Translate("coming_soon"));  // the key itself when untranslated
//
// Main thread only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/KitMaker.h"
#include "framework/ui/ILLanguage.h"

namespace Loom {

class LingoKit {
 public:
  LingoKit();

  // What App makes at start-up: a new kit (which first lets templates name ReverseRoot,
  // KeepReverse and KeepReverseWhenAdded), then the language from the device.
  static IKitMaker<LingoKit>& Maker();
  static void RegisterComponentTypes();

  // ChangeLanguage(GetLanguageCodeBySystemLanguage()).
  void InitGameLanguage();
  // The device's language as one of ours: same-named languages map to each other; Chinese and
  // ChineseSimplified to Chinese, ChineseTraditional to ChineseTW, SerboCroatian to Serbian, and
  // Faroese, Hindi and Unknown to English.
  ILLanguage GetLanguageCodeBySystemLanguage() const;
  static ILLanguage FromSystemLanguage(SystemLanguage language);

  // Makes the language current and its code the package's; a language without a code (None)
  // puts the package on English ("en") and stays the current language. Raises nothing.
  void ChangeLanguage(ILLanguage language);
  // By exact code ("zh-CN"; case matters): false, with nothing changed, for an empty or unknown
  // code; otherwise ChangeLanguage of that language, then "ChangeLanguageInternal" at once.
  bool ChangeLanguage(std::string_view language);

  // The term's text in the current language, or the term itself when it has none.
  std::string Translate(std::string_view termKey) const;
  bool CurrentIsRTLLanguage() const;
  // The language's code, or "" for one without a code; None stands for the device's language.
  std::string GetLanguageStr(ILLanguage language) const;
  ILLanguage GetUnknownLanguage() const { return ILLanguage::English; }
  void SetUnknownLanguage() { ChangeLanguage(ILLanguage::English); }

  ILLanguage CurrentLanguage = ILLanguage::None;

 private:
  // The code of the language, or null.
  const char* CodeOf(ILLanguage language) const;

  std::vector<std::pair<ILLanguage, const char*>> _languageCodeMap;  // in enumeration order
};

}  // namespace Loom
