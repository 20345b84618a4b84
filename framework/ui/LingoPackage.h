#pragma once
// The localisation package: the current language code (process-wide), which codes read right to
// left, and one term table per language, translated on demand.
//
// A term table is a JSON object from term key to text in the default package:
// "Assets/Marigold/Bundles/Lingo/" + code + ".json" ("en.json", "zh-CN.json", "ar.json"). It is
// read through the resource kit the first time a term of that language is asked for (once the
// kit has a default package) and kept. A language without a table translates nothing; a table
// that is not a JSON object of texts is logged once and translates nothing; entries that are not
// texts, or are empty, are skipped.
//
// Translations of right-to-left languages are shaped (LingoShaper: Arabic letters in their joined
// forms) and stay in reading order: the text renderer puts every line in visual order when it
// draws it, digits included.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Loom {

class LingoPackage {
 public:
  static constexpr const char* TableFolder = "Assets/Marigold/Bundles/Lingo/";

  // Reads the table at an asset path: nullopt while it cannot be read yet (no package), an empty
  // text when there is no such table, else the table's text.
  using TableSource = std::function<std::optional<std::string>(const std::string& assetPath)>;

  // "en" until set.
  static void SetCurrentLanguage(std::string code);
  static const std::string& CurrentLanguage();
  // Arabic, Hebrew, Persian and Urdu ("ar", "he", "fa", "ur", with or without a region).
  static bool IsRightToLeft(std::string_view code);
  static bool CurrentIsRightToLeft() { return IsRightToLeft(CurrentLanguage()); }

  // The term's text in the current language, or nullopt when it has none.
  static std::optional<std::string> GetTranslation(std::string_view term);

  // Null: the resource kit's default package (App::Res).
  static void SetTableSource(TableSource source);
  // Forgets the tables read so far (they are read again when next needed).
  static void ClearTables();
  static std::string TablePath(std::string_view code);
};

}  // namespace Loom
