/*
 * Looks terms up in one table per language code and fills the tables on demand. GetTranslation
 * asks TableOf for the current code's table; the first request reads the text from the set source,
 * or else from the resource kit, then parses and keeps it. The code, the source and the tables
 * share one process-wide State.
 */
#include "framework/ui/LingoPackage.h"

#include <map>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoShaper.h"
#include "platform/core/Json.h"

namespace Loom {
namespace {

using Table = std::unordered_map<std::string, std::string>;

struct State {
  std::string current = "en";
  LingoPackage::TableSource source;
  std::map<std::string, Table, std::less<>> tables;  // by language code, once read
};

State& TheState() {
  // Never deleted, so it stays usable from the destructors of other static objects at exit.
  static State* state = new State();
  return *state;
}

// The default package through the resource kit; the text is not kept under any tag.
std::optional<std::string> ReadFromResKit(const std::string& path) {
  auto* res = App::Res();
  const auto& package = res ? res->DefaultPackage() : nullptr;
  // Nullopt means not ready, so TableOf keeps nothing and asks again next time; the empty string
  // below means there is no table, and that answer is kept.
  if (!package || package->InitializeStatus() != Engine::Assets::EOperationStatus::Succeed) return std::nullopt;
  if (!package->CheckLocationValid(path)) return std::string();
  auto text = res->LoadRawText(path, path);
  res->ReleaseAsset(path);
  return text ? std::move(*text) : std::string();
}

// Right-to-left tables are shaped once, as they are read.
Table Parse(const std::string& path, const std::string& text, bool rightToLeft) {
  Table table;
  if (text.empty()) {
    LogKit::W("[Lingo] 没有语言表：" + path);
    return table;
  }
  auto json = Engine::ParseJson(text);
  if (!json.is_object()) {
    LogKit::E("[Lingo] 语言表格式错误：" + path);
    return table;
  }
  for (const auto& [term, value] : json.items()) {
    // Leaving out an empty text makes Translate show the key instead of a blank.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) continue;
    const auto& translation = value.get_ref<const std::string&>();
    table.emplace(term, rightToLeft ? LingoShaper::ShapeArabic(translation) : translation);
  }
  return table;
}

// The table of the code, read on first use; null while it cannot be read yet.
const Table* TableOf(const std::string& code) {
  auto& state = TheState();
  // A std::map does not move its elements when others are added, so the returned pointer holds
  // until ClearTables.
  if (auto found = state.tables.find(code); found != state.tables.end()) return &found->second;
  auto path = LingoPackage::TablePath(code);
  auto text = state.source ? state.source(path) : ReadFromResKit(path);
  if (!text) return nullptr;
  // Empty tables are kept too, so a missing one is not read or logged again until the tables are
  // cleared.
  return &state.tables.emplace(code, Parse(path, *text, LingoPackage::IsRightToLeft(code))).first->second;
}

}  // namespace

void LingoPackage::SetCurrentLanguage(std::string code) { TheState().current = std::move(code); }
const std::string& LingoPackage::CurrentLanguage() { return TheState().current; }

bool LingoPackage::IsRightToLeft(std::string_view code) {
  // "ar-EG" is judged as "ar"; case matters, so "AR" does not match.
  auto primary = code.substr(0, code.find_first_of("-_"));
  return primary == "ar" || primary == "he" || primary == "fa" || primary == "ur";
}

std::optional<std::string> LingoPackage::GetTranslation(std::string_view term) {
  const Table* table = TableOf(CurrentLanguage());
  if (!table) return std::nullopt;
  // The map's default hash takes only a std::string, hence the copy of the term.
  auto found = table->find(std::string(term));
  if (found == table->end()) return std::nullopt;
  return found->second;
}

void LingoPackage::SetTableSource(TableSource source) {
  TheState().source = std::move(source);
  // Without this, codes already read would go on using the old source's texts.
  ClearTables();
}

void LingoPackage::ClearTables() { TheState().tables.clear(); }

std::string LingoPackage::TablePath(std::string_view code) {
  return std::string(TableFolder) + std::string(code) + ".json";
}

}  // namespace Loom
