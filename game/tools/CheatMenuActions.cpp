/*
 * Turns the text typed into the debug menu into numbers and applies them. Parse trims the text and
 * accepts it only if all of it is a number of the wanted type; the setters then pass the value to
 * the player data or to CheatManager. False means that nothing was changed.
 */
#include "game/tools/CheatMenuActions.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "framework/core/Format.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/tools/CheatManager.h"
#include "game/tools/ToolToast.h"

namespace Marigold::CheatMenuActions {
namespace {

std::string_view Trim(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  // Text of blanks only becomes an empty view, which Parse refuses.
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The whole text read as a number; nullopt for anything else.
template <class T>
std::optional<T> Parse(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  // std::from_chars does not accept a leading plus sign, so it is dropped here: "+5" reads as 5.
  if (text.front() == '+') text.remove_prefix(1);
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: "12a" parses without an error but stops at the "a", while a number too
  // large for the type reports an error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

bool SetCoin(std::string_view text) {
  auto coins = Parse<int>(text);
  if (!coins) return false;
  auto& player = PlayerDataManager::Instance();
  player.SetCoin(*coins);
  // The toast reads the stored amount back, so it shows what the player data made of the input,
  // not what was typed.
  ToolToast::Show(Loom::Format("金币数: {0}", {std::to_string(player.Coin())}));
  return true;
}

bool SetMainlineLevel(std::string_view text) {
  auto level = Parse<int>(text);
  if (!level) return false;
  // Never below 1, also with an empty catalogue: a level of 0 or less would corrupt the progress.
  int rows = static_cast<int>(ConfigManager::Instance().GetMainlineDB().size());
  // With 50 rows the highest level is 49, so a typed 80 becomes 49 and a typed -3 becomes 1. With
  // 0 or 1 rows only level 1 is left, and the clamp still gets a lower bound that is not above the
  // upper one.
  int highest = std::max(1, rows - 1);
  auto& player = PlayerDataManager::Instance();
  player.SetCurrMainlineLevel(std::clamp(*level, 1, highest));
  ToolToast::Show(Loom::Format("关卡进度: {0}", {std::to_string(player.CurrMainlineLevel())}));
  return true;
}

bool SetMinRaycastValue(std::string_view text) {
  auto value = Parse<float>(text);
  // The left side tests whether a number was read, not its value, so a typed 0 still reaches
  // CheatManager, which may refuse a negative or non-finite one.
  return value && CheatManager::Instance().SetMinRaycastValue(*value);
}

bool SetExtRaycastValue(std::string_view text) {
  auto value = Parse<float>(text);
  return value && CheatManager::Instance().SetExtRaycastValue(*value);
}

}  // namespace Marigold::CheatMenuActions
