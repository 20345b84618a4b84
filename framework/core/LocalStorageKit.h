#pragma once
// Typed key/value persistence (App::LocalStorage) on the engine's preference store. A logical key
// k lives under the physical key player id + "_" + k (the player id is empty, so "_" + k), and
// every written key is listed with its type in the index "STORAGE_ALL_KEYS_KEY" (a JSON object,
// no prefix). The kit keeps no copy of any value. Main thread only.
//
// The server copy: UploadStorage sends a snapshot of every indexed value to the gateway's storage
// service, DownloadStorage writes the service's copy locally, CheckRemoteStorage downloads when
// the service holds a newer version. The exchange itself lives in the network library, which
// installs it (IStorageServer); without one these tasks fail.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/RemoteStorageData.h"
#include "platform/core/Task.h"

namespace Loom {

class LocalStorageKit;

// The exchange of the server copy with the gateway.
class IStorageServer {
 public:
  virtual ~IStorageServer() = default;
  virtual Engine::Task<void> UploadStorage(LocalStorageKit& storage) = 0;
  virtual Engine::Task<void> DownloadStorage(LocalStorageKit& storage) = 0;
  virtual Engine::Task<void> CheckRemoteStorage(LocalStorageKit& storage) = 0;
  virtual void SetStorageVersion(LocalStorageKit& storage, int version) = 0;
};

class LocalStorageKit {
 public:
  enum class TypeEnum { Int = 0, Float = 1, String = 2 };
  static constexpr const char* STORAGE_ALL_KEYS_KEY = "STORAGE_ALL_KEYS_KEY";
  // Logical key of the local version of the server copy (an int).
  static constexpr const char* STORAGE_VERSION_KEY = "STORAGE_VERSION_KEY";

  // Reads the key index.
  LocalStorageKit();

  // An empty key logs "key 为空" and answers the default (or changes nothing).
  int GetData(std::string_view key, int defaultVal);
  float GetData(std::string_view key, float defaultVal);
  std::string GetData(std::string_view key, std::string_view defaultVal);
  void SetData(std::string_view key, int value);
  void SetData(std::string_view key, float value);
  void SetData(std::string_view key, std::string_view value);
  void SetData(std::string_view key, const char* value) { SetData(key, std::string_view(value)); }
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  // Writes the preference store to disk now.
  void Save();

  void SetPlayerID(std::string_view id);
  const std::string& GetPlayerID() const { return _playerId; }
  std::string GetDeviceId() const;
  bool IsCloudStorage = true;

  // The logical keys written through the kit, with their types.
  const std::map<std::string, TypeEnum>& Keys() const { return _keys; }

  // The server copy (see above). Process-wide; null removes it.
  static void SetStorageServer(std::shared_ptr<IStorageServer> server);
  int GetStorageVersion();
  Engine::Task<void> UploadStorage();
  Engine::Task<void> DownloadStorage();
  Engine::Task<void> CheckRemoteStorage();
  void SetStorageVersion(int version);
  // Every indexed value, read by its type (absent keys as "", 0 and 0), and the local version.
  RemoteStorageData GetRemoteData();
  // Writes the copy's values (ints, then floats, then strings: a key in two maps ends with the
  // last) and makes its keys the whole index. Keys it does not hold leave the index; their
  // values stay in the store. The device's own settings (IsLocalOnlyKey) are never set from the
  // copy: they keep their values and their index entries, with a warning for each one it holds.
  void WriteRemoteData(const StorageData& data);
  // The content hosts ("StorageCDN", "StorageCDNSpare") and the requested gateway mode
  // ("RequestGatewayMode").
  static bool IsLocalOnlyKey(std::string_view key);
  static constexpr const char* kGatewayModeKey = "RequestGatewayMode";

  // Called by App: a pause flushes the store; resuming does nothing.
  void OnApplicationPause(bool pause);
  // Called by App when it is destroyed: flushes the store.
  void Destroy();

 private:
  std::string AppendID(std::string_view key) const;
  bool IsEmptyKey(std::string_view key) const;
  void AddKey(std::string_view key, TypeEnum type);
  void RemoveKey(std::string_view key);
  void StoreIndex();

  std::string _playerId;
  std::map<std::string, TypeEnum> _keys;
};

}  // namespace Loom
