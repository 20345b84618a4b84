/*
 * Keeps typed values in one process-wide store and moves them between memory and a JSON file.
 * Reads and changes pass through Loaded, which checks that the store belongs to the current
 * persistent data folder and reads that folder's file when it does not. A change only marks the
 * store dirty; Write encodes the whole map and clears the mark once the file has been replaced.
 * Load decodes entry by entry, so one malformed entry costs only itself.
 */
#include "platform/core/Prefs.h"

#include "platform/core/MainThread.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/Paths.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

constexpr const char* kFileName = "prefs.json";

struct Store {
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, Value, std::less<>> values;
  fs::path folder;  // the persistent data folder these values belong to
  bool loaded = false;
  // Set by a change, cleared by a successful write or a fresh load. Setting a value and then
  // putting the old one back still leaves it true.
  bool dirty = false;
  // Limits the error log to the first of several failures in a row, since the runtime flushes
  // again every frame while the store is dirty.
  bool lastWriteFailed = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

// File layout: {"key": {"t": "i" | "f" | "s", "v": value}, ...}. A float that JSON cannot hold
// (infinity, NaN) is written as its text.
Json Encode(const Value& value) {
  if (const int* number = std::get_if<int>(&value)) return {{"t", "i"}, {"v", *number}};
  if (const float* number = std::get_if<float>(&value)) {
    // Every finite float fits a double exactly, so the value read back equals the one written.
    if (std::isfinite(*number)) return {{"t", "f"}, {"v", static_cast<double>(*number)}};
    return {{"t", "f"}, {"v", FormatFloat(*number)}};
  }
  return {{"t", "s"}, {"v", std::get<std::string>(value)}};
}

// Gives nullopt for an entry whose tag and value do not agree; Load then drops that entry alone.
std::optional<Value> Decode(const Json& entry) {
  if (!entry.is_object() || !entry.contains("t") || !entry.contains("v") || !entry["t"].is_string())
    return std::nullopt;
  const auto& type = entry["t"].get_ref<const std::string&>();
  const Json& v = entry["v"];
  if (type == "i" && v.is_number_integer()) {
    // The parser holds non-negative integers as unsigned and negative ones as signed, so each kind
    // is compared in its own type. 3000000000 is above 2147483647 and is rejected here instead of
    // being narrowed to a wrong int.
    bool fits = v.is_number_unsigned()
                    ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                    : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                          v.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return std::nullopt;
    return Value(v.get<int>());
  }
  // Whole numbers count too: a value of 3 tagged "f" becomes 3.0f.
  if (type == "f" && v.is_number()) return Value(static_cast<float>(v.get<double>()));
  if (type == "f" && v.is_string()) {
    if (auto number = ParseDouble(v.get_ref<const std::string&>())) return Value(static_cast<float>(*number));
    return std::nullopt;
  }
  if (type == "s" && v.is_string()) return Value(v.get<std::string>());
  return std::nullopt;
}

bool Write(Store& store) {
  Json root = Json::object();
  for (const auto& [key, value] : store.values) root[key] = Encode(value);
  const auto file = store.folder / kFileName;
  // With the default handler, dump throws on a string that is not valid UTF-8. Here the bad bytes
  // become the replacement character, so such a value differs after a reload.
  if (Files::WriteAtomic(file, root.dump(-1, ' ', false, Json::error_handler_t::replace))) {
    store.dirty = false;
    store.lastWriteFailed = false;
    return true;
  }
  if (!store.lastWriteFailed) LogError("cannot write the preference file " + file.string());
  store.lastWriteFailed = true;
  return false;
}

// Moves an unreadable file out of the way (every copy is kept: it may hold the player's progress).
void SetAside(const fs::path& file) {
  if (auto aside = Files::SetAside(file))
    LogError("the preference file " + file.string() + " is corrupt; set aside as " + aside->filename().string() +
             "; starting empty");
  else
    LogError("the preference file " + file.string() + " is corrupt and cannot be moved aside; starting empty");
}

// The store is reset and marked loaded before the file is looked at, so each early return leaves
// an empty, clean store for this folder.
void Load(Store& store, const fs::path& folder) {
  store = Store{};
  store.folder = folder;
  store.loaded = true;
  const auto file = folder / kFileName;
  if (!Files::Exists(file)) return;
  auto text = Files::ReadAll(file);
  // A file that exists but cannot be read becomes a null Json and is set aside like one whose top
  // level is not an object. A missing file has already returned above as a normal first run.
  Json root = text ? Engine::ParseJson(*text) : Json();
  if (!root.is_object()) {
    SetAside(file);
    return;
  }
  for (const auto& [key, entry] : root.items()) {
    if (auto value = Decode(entry))
      store.values.emplace(key, std::move(*value));
    else
      LogWarning("dropped the malformed preference \"" + key + "\"");
  }
}

// The store, loaded for the current persistent data folder.
Store& Loaded() {
  ENGINE_ASSERT_MAIN_THREAD("the preference store");
  Store& store = TheStore();
  const fs::path& folder = Paths::PersistentDataPath();
  if (store.loaded && store.folder == folder) return store;
  // WriteAtomic creates missing parent folders, so without the Exists check a deleted folder would
  // come back.
  if (store.loaded && store.dirty && Files::Exists(store.folder)) Write(store);
  Load(store, folder);
  return store;
}

void Assign(std::string_view key, Value value) {
  Store& store = Loaded();
  auto it = store.values.find(key);
  // Variants compare type as well as value: replacing int 1 with float 1.0 is a change. NaN never
  // equals itself, so setting it again marks the store dirty each time.
  if (it != store.values.end() && it->second == value) return;
  store.values.insert_or_assign(std::string(key), std::move(value));
  store.dirty = true;
}

// Null means either no such key or a value of another type. The pointer leads into the map, so it
// must be used before the entry is changed or erased.
template <typename T>
const T* Lookup(std::string_view key) {
  Store& store = Loaded();
  auto it = store.values.find(key);
  return it == store.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

void Prefs::SetInt(std::string_view key, int value) { Assign(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Assign(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Assign(key, std::string(value)); }

int Prefs::GetInt(std::string_view key, int defaultValue) {
  const int* value = Lookup<int>(key);
  return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  const float* value = Lookup<float>(key);
  return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* value = Lookup<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
  Store& store = Loaded();
  return store.values.find(key) != store.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
  Store& store = Loaded();
  auto it = store.values.find(key);
  if (it == store.values.end()) return;
  store.values.erase(it);
  store.dirty = true;
}

void Prefs::DeleteAll() {
  Store& store = Loaded();
  if (store.values.empty()) return;
  store.values.clear();
  store.dirty = true;
}

bool Prefs::Save() { return Write(Loaded()); }

bool Prefs::FlushIfDirty() {
  // Asked before Loaded, so that a flush does not read the file when nothing has used the store
  // yet.
  if (!TheStore().loaded) return true;
  Store& store = Loaded();
  return !store.dirty || Write(store);
}

// Bypasses Loaded, which would keep the values in memory for an unchanged folder and write dirty
// ones out for a changed one.
void Prefs::Reload() {
  ENGINE_ASSERT_MAIN_THREAD("the preference store");
  Load(TheStore(), Paths::PersistentDataPath());
}

std::filesystem::path Prefs::FilePath() { return Paths::PersistentDataPath() / kFileName; }

}  // namespace Engine
