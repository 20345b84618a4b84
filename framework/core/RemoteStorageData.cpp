/*
 * Converts the storage snapshot to and from JSON. Writing uses ordered_json, so members come out
 * in the order given here; reading checks the kinds that the library would convert too freely. The
 * conversions of RemoteStorageData reach those of StorageData through the library's overload
 * lookup. A read that throws can leave its target partly filled.
 */
#include "framework/core/RemoteStorageData.h"

#include "platform/core/Numbers.h"

namespace Loom {
namespace {

// The float's shortest decimal form, read back as the double nlohmann writes.
double Shortest(float value) { return Engine::ParseDouble(Engine::FormatFloat(value)).value_or(value); }

template <class T>
void ReadMap(const nlohmann::json& json, const char* name, std::map<std::string, T>& out) {
  auto it = json.find(name);
  // An absent or null map adds nothing to out.
  if (it == json.end() || it->is_null()) return;
  if (!it->is_object()) throw nlohmann::json::type_error::create(302, "a storage map is not an object", &*it);
  for (auto entry = it->begin(); entry != it->end(); ++entry) {
    const nlohmann::json& item = entry.value();
    // The library would read true as 1 for an int or float, so non-numbers are refused first. A
    // fraction still passes for an int and is truncated: 2.7 becomes 2. Strings need no check,
    // since get throws on other kinds.
    if (!std::is_same_v<T, std::string> && !item.is_number())
      throw nlohmann::json::type_error::create(302, "a storage value is not a number", &item);
    out[entry.key()] = item.template get<T>();
  }
}

}  // namespace

void to_json(nlohmann::ordered_json& json, const StorageData& value) {
  // Floats are converted one by one because plain widening to double would write 0.1f as
  // 0.10000000149011612; Shortest gives 0.1.
  nlohmann::ordered_json floats = nlohmann::ordered_json::object();
  for (const auto& [key, number] : value.floatData) floats[key] = Shortest(number);
  json = nlohmann::ordered_json{{"stringData", value.stringData}, {"intData", value.intData}, {"floatData", floats}};
}

void to_json(nlohmann::ordered_json& json, const RemoteStorageData& value) {
  json = nlohmann::ordered_json{{"storage_version", value.storage_version}, {"data", value.data}};
}

void from_json(const nlohmann::json& json, StorageData& value) {
  if (!json.is_object()) throw nlohmann::json::type_error::create(302, "the storage data is not an object", &json);
  ReadMap(json, "stringData", value.stringData);
  ReadMap(json, "intData", value.intData);
  ReadMap(json, "floatData", value.floatData);
}

void from_json(const nlohmann::json& json, RemoteStorageData& value) {
  if (!json.is_object()) throw nlohmann::json::type_error::create(302, "the storage copy is not an object", &json);
  // The version is required, so at() throws without it, while absent or null data leaves
  // value.data as it was.
  value.storage_version = json.at("storage_version").get<int>();
  if (auto it = json.find("data"); it != json.end() && !it->is_null()) value.data = it->get<StorageData>();
}

}  // namespace Loom
