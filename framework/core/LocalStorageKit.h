#pragma once
// Typed key/value persistence (App::LocalStorage) on the engine's preference store. A logical key
// k lives under the physical key player id + "_" + k (the player id is empty, so "_" + k), and
// every written key is listed with its type in the index "STORAGE_ALL_KEYS_KEY" (a JSON object,
// no prefix). The kit keeps no copy of any value. Main thread only.
#include <map>
#include <string>
#include <string_view>

namespace Loom {

class LocalStorageKit {
 public:
  enum class TypeEnum { Int = 0, Float = 1, String = 2 };
  static constexpr const char* STORAGE_ALL_KEYS_KEY = "STORAGE_ALL_KEYS_KEY";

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
