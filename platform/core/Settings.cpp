/*
 * Reads a JSON settings file on first use and answers typed lookups by dotted key. The typed
 * getters go through Find, which walks down from Root, and give the caller's fallback for a
 * missing key or a value of the wrong type. Reload and OverrideForTests replace the whole tree
 * under the mutex that also guards the first load.
 */
#include "platform/core/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace Engine {
namespace {

struct State {
  std::mutex mutex;
  // Empty until the first load. A missing file still fills it, with an empty object, so it is not
  // tried again before Reload.
  std::optional<nlohmann::json> root;
};

State& Current() {
  static State state;
  return state;
}

std::filesystem::path SettingsFile() {
  // A variable that is set but empty counts as unset.
  if (const char* file = std::getenv("MARIGOLD_SETTINGS"); file != nullptr && *file != '\0') return file;
  return Paths::BuiltinPath() / "Resources" / "Settings.json";
}

// Only the path is logged: the file's contents are secret, and a parser's message would quote them.
nlohmann::json LoadFile() {
  const auto file = SettingsFile();
  auto text = Files::ReadAll(file);
  if (!text) {
    LogWarning("no settings file at " + file.string() + "; using empty settings");
    return nlohmann::json::object();
  }
  auto root = Engine::ParseJson(*text);
  if (!root.is_object()) {
    LogWarning("the settings file " + file.string() + " is not a JSON object; using empty settings");
    return nlohmann::json::object();
  }
  return root;
}

}  // namespace

// The lock covers only the load and the fetch. The reference, like the pointers from Find, must
// not be used after Reload or OverrideForTests has replaced the tree.
const nlohmann::json& Settings::Root() {
  auto& state = Current();
  std::lock_guard lock(state.mutex);
  if (!state.root) state.root = LoadFile();
  return *state.root;
}

// "audio.music.volume" looks up "audio", then "music" inside it, then "volume". A key that itself
// contains a dot cannot be reached.
const nlohmann::json* Settings::Find(std::string_view dottedKey) {
  const nlohmann::json* node = &Root();
  while (node != nullptr) {
    auto dot = dottedKey.find('.');
    auto segment = dottedKey.substr(0, dot);
    if (!node->is_object()) return nullptr;
    auto it = node->find(segment);
    node = it == node->end() ? nullptr : &*it;
    if (dot == std::string_view::npos) break;
    dottedKey.remove_prefix(dot + 1);
  }
  return node;
}

std::string Settings::GetString(std::string_view dottedKey, std::string_view fallback) {
  const auto* value = Find(dottedKey);
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

int Settings::GetInt(std::string_view dottedKey, int fallback) {
  const auto* value = Find(dottedKey);
  if (value == nullptr || !value->is_number_integer()) return fallback;
  if (value->is_number_unsigned()) {
    // 3000000000 does not fit an int and gives the fallback, not a wrapped number. A value written
    // as 5.0 is not an integer and has already fallen back.
    auto number = value->get<std::uint64_t>();
    return number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(number) : fallback;
  }
  auto number = value->get<std::int64_t>();
  bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
  return fits ? static_cast<int>(number) : fallback;
}

double Settings::GetDouble(std::string_view dottedKey, double fallback) {
  const auto* value = Find(dottedKey);
  // Integers are accepted too, so 2 reads as 2.0.
  return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

bool Settings::GetBool(std::string_view dottedKey, bool fallback) {
  const auto* value = Find(dottedKey);
  return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

void Settings::Reload() {
  // The file is read before the lock is taken, so other threads can fetch the old tree meanwhile.
  auto root = LoadFile();
  auto& state = Current();
  std::lock_guard lock(state.mutex);
  state.root = std::move(root);
}

void Settings::OverrideForTests(nlohmann::json root) {
  // Keeps the rule that the root is an object, as LoadFile does.
  if (!root.is_object()) root = nlohmann::json::object();
  auto& state = Current();
  std::lock_guard lock(state.mutex);
  state.root = std::move(root);
}

}  // namespace Engine
