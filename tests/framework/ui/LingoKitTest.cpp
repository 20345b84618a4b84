// The localisation kit as start-up makes it: the language chosen from the device, changes by
// value and by code, and translation through the term tables of the default package.
#include "framework/ui/LingoKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/Define.h"
#include "framework/core/EventKit.h"
#include "framework/ui/LingoShaper.h"
#include "tests/framework/ui/LingoFixture.h"

namespace LingoTest {
namespace {

using Loom::App;
using Loom::ILLanguage;
using Loom::LingoKit;
using Loom::LingoPackage;

class LingoKitTest : public AppFixture {
 protected:
  // Counts "ChangeLanguageInternal".
  int* CountLanguageEvents() {
    // Counting begins here, so the language choice made at start-up is not included. The caller
    // gets a pointer and reads the running count after later changes.
    App::Event()->AddEvent(Loom::Define::Event::CHANGE_LANGUAGE_INTERNAL, Loom::EventDelegate<>([this] { ++events; }));
    return &events;
  }
  int events = 0;
};

TEST_F(LingoKitTest, TheDeviceLanguageChoosesOursByName) {
  struct Case {
    const char* tag;
    ILLanguage language;
    const char* code;
  };
  // Regions fold into the one variant there is (pt-BR to pt-PT, es-MX to es-ES), script or region
  // tells the two Chinese ones apart, and languages without an entry of their own, such as sw-KE,
  // end at English.
  const Case cases[] = {
      {"en-US", ILLanguage::English, "en"},       {"en_GB.UTF-8", ILLanguage::English, "en"},
      {"hi-IN", ILLanguage::English, "en"},       {"fo-FO", ILLanguage::English, "en"},
      {"zh-TW", ILLanguage::ChineseTW, "zh-TW"},  {"zh-Hant-HK", ILLanguage::ChineseTW, "zh-TW"},
      {"zh-CN", ILLanguage::Chinese, "zh-CN"},    {"zh", ILLanguage::Chinese, "zh-CN"},
      {"pt-BR", ILLanguage::Portuguese, "pt-PT"}, {"es-MX", ILLanguage::Spanish, "es-ES"},
      {"sr-RS", ILLanguage::Serbian, "sr"},       {"hr-HR", ILLanguage::Serbian, "sr"},
      {"iw-IL", ILLanguage::Hebrew, "he"},        {"ar-EG", ILLanguage::Arabic, "ar"},
      {"nb-NO", ILLanguage::Norwegian, "nb"},     {"ja-JP", ILLanguage::Japanese, "ja"},
      {"ko-KR", ILLanguage::Korean, "ko"},        {"sw-KE", ILLanguage::English, "en"},
  };
  for (const auto& c : cases) {
    deviceLanguage.Set(c.tag);
    // The device language is read anew at the call, so setting the variable is enough and no
    // restart is needed.
    EXPECT_EQ(Lingo().GetLanguageCodeBySystemLanguage(), c.language) << c.tag;
    // None stands for the device's language here, so its code follows the tag.
    EXPECT_EQ(Lingo().GetLanguageStr(ILLanguage::None), c.code) << c.tag;
  }
  EXPECT_EQ(LingoKit::FromSystemLanguage(static_cast<Loom::SystemLanguage>(99)), ILLanguage::English);
  EXPECT_EQ(Lingo().GetLanguageStr(ILLanguage::Amharic), "am");
  // A value without a code gives an empty text, not the English fallback that an unknown system
  // language gets.
  EXPECT_EQ(Lingo().GetLanguageStr(static_cast<ILLanguage>(76)), "");
}

TEST_F(LingoKitTest, StartUpTakesTheDevicesLanguage) {
  RestartOnDevice("he-IL");
  EXPECT_EQ(Lingo().CurrentLanguage, ILLanguage::Hebrew);
  // The kit and the package each hold the current language, so both are checked after a change.
  EXPECT_EQ(LingoPackage::CurrentLanguage(), "he");
  EXPECT_TRUE(Lingo().CurrentIsRTLLanguage());

  // The game asks again at its entry.
  deviceLanguage.Set("zh-TW");
  // Chooses again from the device without a restart; going from Hebrew to Chinese must also turn
  // the right-to-left answer off.
  Lingo().InitGameLanguage();
  EXPECT_EQ(Lingo().CurrentLanguage, ILLanguage::ChineseTW);
  EXPECT_FALSE(Lingo().CurrentIsRTLLanguage());
}

TEST_F(LingoKitTest, AChangeByCodeMatchesExactlyAndAnnouncesItself) {
  int* count = CountLanguageEvents();
  EXPECT_TRUE(Lingo().ChangeLanguage("zh-CN"));
  EXPECT_EQ(Lingo().CurrentLanguage, ILLanguage::Chinese);
  EXPECT_EQ(LingoPackage::CurrentLanguage(), "zh-CN");
  EXPECT_EQ(*count, 1);

  // Wrong case, empty, unknown and a bare prefix are refused. "zh" is accepted as a device tag but
  // is no code of ours. A refusal keeps the language and announces nothing.
  for (const char* refused : {"zh-cn", "", "xx", "zh"}) {
    EXPECT_FALSE(Lingo().ChangeLanguage(refused)) << refused;
    EXPECT_EQ(Lingo().CurrentLanguage, ILLanguage::Chinese) << refused;
  }
  EXPECT_EQ(*count, 1);

  // By value nothing is announced; a value without a code leaves the package on English.
  Lingo().ChangeLanguage(ILLanguage::Arabic);
  EXPECT_EQ(LingoPackage::CurrentLanguage(), "ar");
  EXPECT_TRUE(Lingo().CurrentIsRTLLanguage());
  Lingo().ChangeLanguage(ILLanguage::None);
  // The kit keeps None as it was given, although the package has moved to English.
  EXPECT_EQ(Lingo().CurrentLanguage, ILLanguage::None);
  EXPECT_EQ(LingoPackage::CurrentLanguage(), "en");
  Lingo().SetUnknownLanguage();
  EXPECT_EQ(Lingo().CurrentLanguage, Lingo().GetUnknownLanguage());
  // Still the one announcement from "zh-CN": the three changes since then went by value.
  EXPECT_EQ(*count, 1);
}

TEST_F(LingoKitTest, TermsComeFromTheTableOfTheCurrentLanguageOrStayTheirKey) {
  struct Case {
    const char* code;
    const char* term;
    const char* text;
  };
  const Case cases[] = {
      {"en", "level", "Level"},
      {"en", "Level_N_Open", "Opens at level {0}"},
      {"zh-CN", "level", "关卡"},
      {"ja", "coming_soon", "近日公開"},
      {"he", "coming_soon", "בקרוב"},
      {"fr-FR", "claim", "Récupérer"},
      {"en", "no_such_term", "no_such_term"},
      {"ar", "no_such_term", "no_such_term"},
      {"ko", "level", "level"},  // no table for Korean
  };
  for (const auto& c : cases) {
    // Asserted, because after a refused change the term would be translated in the previous case's
    // language.
    ASSERT_TRUE(Lingo().ChangeLanguage(c.code)) << c.code;
    // Placeholders such as {0} come back unfilled; filling them is left to the caller.
    EXPECT_EQ(Lingo().Translate(c.term), c.text) << c.code << " " << c.term;
  }
  // Arabic comes shaped.
  ASSERT_TRUE(Lingo().ChangeLanguage("ar"));
  // The expected text is made by the shaper itself, so this proves that Translate shapes what it
  // finds; the letter forms have their own tests.
  EXPECT_EQ(Lingo().Translate("level"), Loom::LingoShaper::ShapeArabic("المستوى"));
  EXPECT_EQ(Lingo().Translate("get_3lives"), Loom::LingoShaper::ShapeArabic("احصل على 3 أرواح"));
  // A language without a table is looked up once.
  Lingo().Translate("claim");
  EXPECT_EQ(logs.Count('W', "[Lingo] 没有语言表：Assets/Marigold/Bundles/Lingo/ko.json"), 1);
  EXPECT_EQ(logs.Count('E', ""), 0);
}

TEST_F(LingoKitTest, BeforeTheDefaultPackageIsThereTermsStayTheirKeyAndTranslateOnceItIs) {
  // Kept so that the very same package can be put back below.
  auto package = App::Res()->DefaultPackage();
  App::Res()->SetDefaultPackage(nullptr);
  Lingo().ChangeLanguage("zh-CN");
  EXPECT_EQ(Lingo().Translate("version"), "version");
  App::Res()->SetDefaultPackage(package);
  // The language is not changed again: the earlier miss must not have been remembered, or the key
  // would still come back.
  EXPECT_EQ(Lingo().Translate("version"), "版本");
  // A package that is not there yet is no missing table, so no warning is logged.
  EXPECT_EQ(logs.Count('W', "[Lingo]"), 0);
  // The table's resource handle is given back once its text has been read.
  EXPECT_EQ(App::Res()->CachedHandleCount(LingoPackage::TablePath("zh-CN")), 0u);
}

TEST_F(LingoKitTest, ABrokenTableIsLoggedOnceAndTranslatesNothing) {
  std::optional<std::string> text;
  // The source returns the captured variable, so assigning text below swaps the table. It has no
  // value yet when the language changes, and the fixture's TearDown removes the source.
  LingoPackage::SetTableSource([&](const std::string&) { return text; });
  Lingo().ChangeLanguage("en");

  text = "{\"level\": \"Lev";
  EXPECT_EQ(Lingo().Translate("level"), "level");
  // The second call must not parse again: the failure is remembered, so one error is logged.
  EXPECT_EQ(Lingo().Translate("level"), "level");
  EXPECT_EQ(logs.Count('E', "[Lingo] 语言表格式错误：Assets/Marigold/Bundles/Lingo/en.json"), 1);

  // Forgets the remembered failure; without this the new text would not be read.
  LingoPackage::ClearTables();
  // Valid JSON, but an array and not an object, which counts as a format error as well and brings
  // the total to two.
  text = "[\"level\"]";
  EXPECT_EQ(Lingo().Translate("level"), "level");
  EXPECT_EQ(logs.Count('E', "[Lingo] 语言表格式错误"), 2);

  // Entries that are not texts, or are empty, are skipped.
  LingoPackage::ClearTables();
  text = R"({"level": 5, "claim": "", "version": "Version", "nested": {"a": "b"}})";
  EXPECT_EQ(Lingo().Translate("level"), "level");
  EXPECT_EQ(Lingo().Translate("claim"), "claim");
  EXPECT_EQ(Lingo().Translate("version"), "Version");
  EXPECT_EQ(Lingo().Translate("nested"), "nested");
}

// A term missing from one shipped table shows its raw key to the players of that language.
TEST(ShippedLingoTables, EveryTableHoldsATextForEveryTermOfTheEnglishOne) {
  const auto folder = std::filesystem::path(MARIGOLD_SOURCE_DIR) / "assets/Marigold/Bundles/Lingo";
  auto terms = [&](const char* code) {
    std::ifstream in(folder / (std::string(code) + ".json"));
    // With exceptions off, a missing or broken file parses to a discarded value, which is no
    // object. It then yields an empty set and shows up as a difference from English instead of
    // ending the test with a throw.
    auto table = nlohmann::json::parse(in, nullptr, false);
    std::set<std::string> keys;
    if (!table.is_object()) return keys;
    for (const auto& [key, text] : table.items())
      if (text.is_string() && !text.get<std::string>().empty()) keys.insert(key);
    return keys;
  };
  const std::set<std::string> english = terms("en");
  // Without this, unreadable files would all give empty sets and compare as equal.
  ASSERT_FALSE(english.empty());
  // Equality works both ways: a term that English lacks fails as well as one that is missing.
  for (const char* code : {"fr-FR", "zh-CN", "ja", "ar", "he"}) EXPECT_EQ(terms(code), english) << code;
}

}  // namespace
}  // namespace LingoTest
