#pragma once
// The snapshot of local storage that the gateway's storage service keeps: every indexed value by
// its logical key (no player prefix), and the version of the copy. JSON members by field name:
//   {"storage_version":3,"data":{"stringData":{...},"intData":{...},"floatData":{...}}}
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Loom {

struct StorageData {
  std::map<std::string, std::string> stringData;
  std::map<std::string, int> intData;
  std::map<std::string, float> floatData;
};

struct RemoteStorageData {
  int storage_version = 0;
  StorageData data;
};

// Floats are written in their shortest form (666.666, not 666.666015625). A missing map reads as
// empty; a member of the wrong type fails the read (nlohmann::json::exception).
void to_json(nlohmann::ordered_json& json, const StorageData& value);
void to_json(nlohmann::ordered_json& json, const RemoteStorageData& value);
void from_json(const nlohmann::json& json, StorageData& value);
void from_json(const nlohmann::json& json, RemoteStorageData& value);

}  // namespace Loom
