/*
 * Parses the settings asset, looks up its rows and decides which content host is in force.
 * Setting() loads one shared record on first use and hands out a pointer to it until Reload()
 * drops it. A content host set for the run comes first, then a stored https override, then the
 * value in the record. The setters change both the record and local storage, unless the value is
 * the run's own host.
 */
#include "framework/res/GameSetting.h"

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "framework/res/RunContentHost.h"
#include "platform/core/Paths.h"
#include "platform/web/Url.h"

namespace Loom {
namespace {

using Json = nlohmann::json;

// Copies a field of the expected type; anything else leaves the default.
template <class T>
void Read(const Json& object, const char* name, T& field) {
  auto it = object.find(name);
  if (it == object.end()) return;
  if constexpr (std::is_same_v<T, std::string>) {
    if (it->is_string()) field = it->template get<std::string>();
  } else if constexpr (std::is_same_v<T, int>) {
    // Numbers are not converted: a playMode written as 2.0 or "2" is no JSON integer and leaves
    // the field as it was.
    if (it->is_number_integer()) field = it->template get<int>();
  }
}

// Appends an entry when fill returns true and drops it otherwise, so one bad entry costs only
// itself. An object with missing fields still becomes a row with defaults, and duplicates are kept
// in file order.
template <class T, class Fill>
void ReadList(const Json& object, const char* name, std::vector<T>& list, Fill fill) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_array()) return;
  for (const auto& entry : *it) {
    T item;
    if (fill(entry, item)) list.push_back(std::move(item));
  }
}

// The stored override of a content host, when there is a non-empty one that passes the rule of
// the remote record it came from (an absolute https address). Local storage can be written from
// outside (the server copy), so a stored host is trusted no further than that record. The hosts of
// the settings file and of the command line live in memory and may be plain http.
std::optional<std::string> StoredHost(const char* key, const std::string& current) {
  auto* storage = App::LocalStorage();
  if (!storage || !storage->HasKey(key)) return std::nullopt;
  std::string value = storage->GetData(key, "");
  // An equal value overrides nothing. Leaving here also skips the https check, so a plain http
  // host that SetCdnUrl has just put into both the record and storage causes no warning.
  if (value.empty() || value == current) return std::nullopt;
  if (!Engine::Web::IsHttpsUrl(value)) {
    static std::map<std::string, std::string> refused;  // said once per key and value, not at every read
    // Holds the last refused value for each key. A new entry starts empty and value is not empty
    // here, so the first refusal is logged; a different bad value is logged again.
    if (std::string& last = refused[key]; last != value) {
      last = value;
      LogKit::W(std::string("[GameSetting] the stored ") + key + " is not an absolute https address; not used");
    }
    return std::nullopt;
  }
  return value;
}

// Without local storage the new host still applies through the record, but is lost when the record
// is reloaded or the process ends.
void StoreHost(const char* key, std::string_view value) {
  if (auto* storage = App::LocalStorage())
    storage->SetData(key, value);
  else
    LogKit::E(std::string("[GameSetting] no local storage to keep ") + key);
}

// A function-local static is built at its first use, so it is ready even when called during static
// initialisation. It is separate from the loaded record, and Reload() leaves it alone.
std::string& RunHost() {
  static std::string host;
  return host;
}

std::unique_ptr<GameSetting>& Loaded() {
  static std::unique_ptr<GameSetting> setting;
  return setting;
}

}  // namespace

std::optional<GameSetting> GameSetting::FromJson(std::string_view text) {
  auto root = Utility::Json::TryDeserialize<Json>(text);
  if (!root) return std::nullopt;
  // Text such as [] or 3 is valid JSON but holds no named fields. Without this check it could pass
  // as a settings record made of defaults.
  if (!root->is_object()) {
    LogKit::E("Json Deserialize Error : GameSetting is not an object");
    return std::nullopt;
  }
  GameSetting s;
  // A section that is missing or not an object is skipped whole, and its fields keep the defaults
  // of the struct.
  if (auto it = root->find("platformSetting"); it != root->end() && it->is_object()) {
    auto& p = s.platformSetting;
    Read(*it, "package", p.package);
    Read(*it, "company", p.company);
    Read(*it, "productName", p.productName);
    Read(*it, "keyStoreFilePath", p.keyStoreFilePath);
    Read(*it, "keyStorePass", p.keyStorePass);
    Read(*it, "keyaliasName", p.keyaliasName);
    Read(*it, "keyaliasPass", p.keyaliasPass);
    Read(*it, "appleDeveloperTeamID", p.appleDeveloperTeamID);
  }
  if (auto it = root->find("appInfo"); it != root->end() && it->is_object()) {
    Read(*it, "appVersion", s.appInfo.appVersion);
    Read(*it, "appBuildCode", s.appInfo.appBuildCode);
    Read(*it, "androidDownloadUrl", s.appInfo.androidDownloadUrl);
    Read(*it, "iOSDownloadUrl", s.appInfo.iOSDownloadUrl);
  }
  Read(*root, "buildPipeline", s.buildPipeline);
  ReadList(*root, "builtinPackageList", s.builtinPackageList, [](const Json& e, BuiltinPackageElement& row) {
    if (!e.is_object()) return false;
    Read(e, "packageName", row.packageName);
    Read(e, "playMode", row.playMode);
    Read(e, "generation", row.generation);
    Read(e, "vantryVersion", row.vantryVersion);
    return true;
  });
  Read(*root, "defaultPackageName", s.defaultPackageName);
  ReadList(*root, "builtinInfo", s.builtinInfo, [](const Json& e, BuiltinInfo& row) {
    if (!e.is_object()) return false;
    Read(e, "key", row.key);
    Read(e, "value", row.value);
    return true;
  });
  Read(*root, "hostUrl", s.hostUrl);
  Read(*root, "cdnUrl", s.cdnUrl);
  Read(*root, "cdnUrlFallback", s.cdnUrlFallback);
  ReadList(*root, "AssociateDomains", s.AssociateDomains, [](const Json& e, std::string& domain) {
    if (!e.is_string()) return false;
    domain = e.get<std::string>();
    return true;
  });
  return s;
}

// The pointer refers into builtinPackageList, so it must not be kept across
// SetDefaultPackagePlayMode, which may reallocate the vector, or ClearDefaultPlayMode.
const BuiltinPackageElement* GameSetting::GetDefaultPackageElement(std::string_view packageName) const {
  std::string_view name = packageName.empty() ? std::string_view(defaultPackageName) : packageName;
  for (const auto& row : builtinPackageList)
    if (row.packageName == name) return &row;
  LogKit::I("不存在该包名 :" + std::string(name));
  return nullptr;
}

// Unlike GetDefaultPackageElement, a miss writes no log, so this suits a plain test for presence.
bool GameSetting::HasDefaultPlayMode(std::string_view packageName) const {
  for (const auto& row : builtinPackageList)
    if (row.packageName == packageName) return true;
  return false;
}

void GameSetting::SetDefaultPackagePlayMode(std::string_view packageName, int playMode, std::string_view generation,
                                            std::string_view vantryVersion) {
  for (auto& row : builtinPackageList) {
    // Stops at the first match, the same row that GetDefaultPackageElement finds; later duplicates
    // stay unchanged. The change is made in memory and is not written to the asset here.
    if (row.packageName != packageName) continue;
    row.playMode = playMode;
    row.generation = std::string(generation);
    row.vantryVersion = std::string(vantryVersion);
    return;
  }
  builtinPackageList.push_back(
      {std::string(packageName), playMode, std::string(generation), std::string(vantryVersion)});
}

std::optional<std::string> GameSetting::GetBuiltInInfo(std::string_view key) const {
  for (const auto& row : builtinInfo)
    if (row.key == key) return row.value;
  return std::nullopt;
}

// An empty url removes the run's host, because the getters take an empty one as not set.
void SetRunContentHost(std::string url) { RunHost() = std::move(url); }

const std::string& RunContentHost() { return RunHost(); }

// The run's content host first; it is never stored, so a record echoing it back changes nothing.
std::string GameSetting::GetCdnUrl() const {
  if (!RunHost().empty()) return RunHost();
  return StoredHost(Define::LocalStorage::STORAGE_CDN, cdnUrl).value_or(cdnUrl);
}

std::string GameSetting::GetCdnUrlFallback() const {
  // The run's host stands in for the fallback too, so while it is set both getters return the same
  // address.
  if (!RunHost().empty()) return RunHost();
  return StoredHost(Define::LocalStorage::STORAGE_CDN_FALLBACK, cdnUrlFallback).value_or(cdnUrlFallback);
}

void GameSetting::SetCdnUrl(std::string_view cdn) {
  if (cdn.empty()) {
    LogKit::W("[GameSetting] an empty content host is ignored");
    return;
  }
  // Storing an echo of the run's host would make it outlast the run. When no run host is set
  // RunHost() is empty, and cdn cannot equal it because the empty case has already returned.
  if (cdn == RunHost()) return;
  // Record and storage get the same value, so StoredHost finds no difference and GetCdnUrl returns
  // the record's new host.
  cdnUrl = std::string(cdn);
  StoreHost(Define::LocalStorage::STORAGE_CDN, cdn);
}

void GameSetting::SetCdnUrlFallback(std::string_view cdnFallback) {
  if (cdnFallback.empty()) {
    LogKit::W("[GameSetting] an empty fallback content host is ignored");
    return;
  }
  // Compared with the run's host as in SetCdnUrl, since GetCdnUrlFallback may have handed that
  // host out.
  if (cdnFallback == RunHost()) return;
  cdnUrlFallback = std::string(cdnFallback);
  StoreHost(Define::LocalStorage::STORAGE_CDN_FALLBACK, cdnFallback);
}

GameSetting* GameSettingData::Setting() {
  auto& setting = Loaded();
  // Only a successful load is kept. After a failure the holder stays empty, so each further call
  // reads the resource and logs the error again.
  if (!setting) {
    auto text = Engine::Paths::LoadBuiltinResource("GameSetting");
    auto record = text ? GameSetting::FromJson(*text) : std::nullopt;
    if (record) setting = std::make_unique<GameSetting>(std::move(*record));
  }
  if (!setting) LogKit::E("需要在Resources创建GameSetting文件");
  return setting.get();
}

std::string GameSettingData::GetHost() {
  auto* setting = Setting();
  return setting ? setting->hostUrl : std::string();
}

std::optional<std::string> GameSettingData::GetGatewayUrl() {
  std::string host = GetHost();
  // GetHost() gives "" both for a missing asset and for an empty hostUrl, so one test covers both.
  // The path is appended as it is: a hostUrl ending in "/" would give "//idle/gateway".
  if (host.empty()) return std::nullopt;
  return host + "/idle/gateway";
}

// Destroys the record, so pointers from an earlier Setting() call, and row pointers taken from it,
// are no longer valid. Hosts kept in local storage remain and apply to the next record.
void GameSettingData::Reload() { Loaded().reset(); }

}  // namespace Loom
