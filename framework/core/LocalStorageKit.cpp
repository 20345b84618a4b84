/*
 * Stores typed values in Engine::Prefs under keys prefixed with the player id, and keeps an index
 * of the unprefixed keys with their types. The index is what makes a full snapshot possible: it is
 * loaded at construction, updated by each write or delete, and walked to collect the data for a
 * server copy. Applying a server copy goes the other way and rebuilds the index, except for a few
 * settings that belong to the device. The transfer itself is delegated to an installed storage
 * server, which must be set before any of the calls that use it.
 */
#include "framework/core/LocalStorageKit.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "framework/core/Define.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "platform/core/Device.h"
#include "platform/core/Prefs.h"

namespace Loom {
namespace {

std::shared_ptr<IStorageServer>& TheStorageServer() {
  // One server shared by all instances; installing another replaces it, and installing null makes
  // later use throw.
  static std::shared_ptr<IStorageServer> server;
  return server;
}

IStorageServer& StorageServer() {
  auto& server = TheStorageServer();
  if (!server) throw std::runtime_error("local storage has no server copy installed");
  return *server;
}

}  // namespace

LocalStorageKit::LocalStorageKit() {
  std::string text = Engine::Prefs::GetString(STORAGE_ALL_KEYS_KEY, "");
  if (text.empty()) return;
  auto index = Utility::Json::TryDeserialize<nlohmann::json>(text);
  if (!index) return;
  if (!index->is_object()) {
    LogKit::E("Json Deserialize Error : the key index is not an object");
    return;
  }
  for (const auto& [key, type] : index->items()) {
    // The integer test comes first because get<int> throws on a string or an object. Numbers
    // outside 0 to 2 are skipped, so an entry of 7 leaves its key out of the index while the rest
    // still load.
    if (type.is_number_integer() && type.get<int>() >= 0 && type.get<int>() <= 2)
      _keys[key] = static_cast<TypeEnum>(type.get<int>());
  }
}

// For player "42", the key "coins" is stored as "42_coins".
std::string LocalStorageKit::AppendID(std::string_view key) const { return _playerId + "_" + std::string(key); }

bool LocalStorageKit::IsEmptyKey(std::string_view key) const {
  if (!key.empty()) return false;
  LogKit::E("key 为空");
  return true;
}

int LocalStorageKit::GetData(std::string_view key, int defaultVal) {
  if (IsEmptyKey(key)) return defaultVal;
  return Engine::Prefs::GetInt(AppendID(key), defaultVal);
}

float LocalStorageKit::GetData(std::string_view key, float defaultVal) {
  if (IsEmptyKey(key)) return defaultVal;
  return Engine::Prefs::GetFloat(AppendID(key), defaultVal);
}

std::string LocalStorageKit::GetData(std::string_view key, std::string_view defaultVal) {
  if (IsEmptyKey(key)) return std::string(defaultVal);
  auto physical = AppendID(key);
  if (!Engine::Prefs::HasKey(physical)) return std::string(defaultVal);
  return Engine::Prefs::GetString(physical, defaultVal);
}

void LocalStorageKit::SetData(std::string_view key, int value) {
  if (IsEmptyKey(key)) return;
  // The index receives the key without its prefix, while the value below goes under the prefixed
  // one. Writing the same key with another type replaces the type in the index.
  AddKey(key, TypeEnum::Int);
  Engine::Prefs::SetInt(AppendID(key), value);
}

void LocalStorageKit::SetData(std::string_view key, float value) {
  if (IsEmptyKey(key)) return;
  AddKey(key, TypeEnum::Float);
  Engine::Prefs::SetFloat(AppendID(key), value);
}

void LocalStorageKit::SetData(std::string_view key, std::string_view value) {
  if (IsEmptyKey(key)) return;
  AddKey(key, TypeEnum::String);
  Engine::Prefs::SetString(AppendID(key), value);
}

bool LocalStorageKit::HasKey(std::string_view key) {
  // Unlike the other accessors, an empty key is answered without an error log.
  if (key.empty()) return false;
  return Engine::Prefs::HasKey(AppendID(key));
}

void LocalStorageKit::DeleteKey(std::string_view key) {
  if (IsEmptyKey(key)) return;
  Engine::Prefs::DeleteKey(AppendID(key));
  RemoveKey(key);
}

void LocalStorageKit::Save() { Engine::Prefs::Save(); }

void LocalStorageKit::SetPlayerID(std::string_view id) {
  if (id.empty()) {
    LogKit::E("id 为空");
    return;
  }
  // Changes the prefix for later reads and writes. Values stored under the former id stay where
  // they are, and the index in memory is not reloaded.
  _playerId = std::string(id);
}

std::string LocalStorageKit::GetDeviceId() const { return Engine::Device::DeviceId(); }

void LocalStorageKit::OnApplicationPause(bool pause) {
  // A paused app can be ended by the system without another callback, so this is the moment to
  // save; resuming needs nothing.
  if (pause) Save();
}

void LocalStorageKit::Destroy() { Save(); }

void LocalStorageKit::SetStorageServer(std::shared_ptr<IStorageServer> server) {
  TheStorageServer() = std::move(server);
}

// Read through GetData, so the version belongs to the current player and is 0 until one has been
// stored.
int LocalStorageKit::GetStorageVersion() { return GetData(STORAGE_VERSION_KEY, 0); }

Engine::Task<void> LocalStorageKit::UploadStorage() {
  auto upload = StorageServer().UploadStorage(*this);
  co_await std::move(upload);
}

Engine::Task<void> LocalStorageKit::DownloadStorage() {
  auto download = StorageServer().DownloadStorage(*this);
  co_await std::move(download);
}

Engine::Task<void> LocalStorageKit::CheckRemoteStorage() {
  auto check = StorageServer().CheckRemoteStorage(*this);
  co_await std::move(check);
}

void LocalStorageKit::SetStorageVersion(int version) { StorageServer().SetStorageVersion(*this, version); }

RemoteStorageData LocalStorageKit::GetRemoteData() {
  RemoteStorageData snapshot;
  // The snapshot carries unprefixed keys; WriteRemoteData adds the prefix of whoever is the
  // current player when it is applied. A key that is indexed but has no value yields "", 0.0 or 0.
  for (const auto& [key, type] : _keys) {
    const std::string physical = AppendID(key);
    switch (type) {
      case TypeEnum::String: snapshot.data.stringData[key] = Engine::Prefs::GetString(physical, ""); break;
      case TypeEnum::Float: snapshot.data.floatData[key] = Engine::Prefs::GetFloat(physical, 0.0f); break;
      case TypeEnum::Int: snapshot.data.intData[key] = Engine::Prefs::GetInt(physical, 0); break;
    }
  }
  snapshot.storage_version = GetStorageVersion();
  return snapshot;
}

// Expects the unprefixed key, as found in the index and in a server copy.
bool LocalStorageKit::IsLocalOnlyKey(std::string_view key) {
  for (const char* own :
       {Define::LocalStorage::STORAGE_CDN, Define::LocalStorage::STORAGE_CDN_FALLBACK, kGatewayModeKey})
    if (key == own) return true;
  return false;
}

void LocalStorageKit::WriteRemoteData(const StorageData& data) {
  // Collected separately because SetData keeps adding to _keys during the writes. With a and b
  // indexed and a copy holding b and c, the result is b and c: the value of a stays in Prefs but
  // no longer appears in snapshots.
  std::map<std::string, TypeEnum> index;
  // This device's own settings keep their values and their place in the index.
  for (const auto& [key, type] : _keys)
    if (IsLocalOnlyKey(key)) index[key] = type;
  auto write = [&](const std::string& key, TypeEnum type, const auto& value) {
    if (IsLocalOnlyKey(key)) {
      LogKit::W("[Storage] the server copy may not set " + key + "; kept as it is");
      return;
    }
    SetData(key, value);
    // SetData has refused an empty key with a log, so it must not enter the index either.
    if (!key.empty()) index[key] = type;
  };
  // A key present in several maps ends up with the type and index entry of the last one written:
  // string over float over int.
  for (const auto& [key, value] : data.intData) write(key, TypeEnum::Int, value);
  for (const auto& [key, value] : data.floatData) write(key, TypeEnum::Float, value);
  for (const auto& [key, value] : data.stringData) write(key, TypeEnum::String, std::string_view(value));
  _keys = std::move(index);
  StoreIndex();
}

void LocalStorageKit::AddKey(std::string_view key, TypeEnum type) {
  _keys[std::string(key)] = type;
  StoreIndex();
}

void LocalStorageKit::RemoveKey(std::string_view key) {
  auto it = _keys.find(std::string(key));
  // Returning early for an unknown key avoids rewriting an unchanged index.
  if (it == _keys.end()) return;
  _keys.erase(it);
  StoreIndex();
}

void LocalStorageKit::StoreIndex() {
  nlohmann::json index = nlohmann::json::object();
  for (const auto& [key, type] : _keys) index[key] = static_cast<int>(type);
  // Stored without a player prefix, so the constructor can read it before any player id is set.
  // The numbers written here are the ones it casts back to TypeEnum, so renumbering the enum would
  // misread existing indexes.
  Engine::Prefs::SetString(STORAGE_ALL_KEYS_KEY, Utility::Json::Serialize(index));
}

}  // namespace Loom
