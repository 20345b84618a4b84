/*
 * Tracks a room's pieces as names in three lists, remaining, waiting and completed, and stores
 * them as JSON in one file per room id and generation. LoadHistory comes first: it restores the
 * lists, drops unknown names and builds the remaining list when there is none. The two Move
 * methods then pass a piece from remaining to waiting to completed, and GetProgress and IsComplete
 * read their answers from the list sizes. The JSON converters at the end carry the room's
 * description, not these lists.
 */
#include "features/room/RoomConfigData.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/LingoKit.h"
#include "platform/core/Json.h"
#include "platform/core/Paths.h"

namespace RevadadIvi::Room {

using Loom::LogKit;

namespace {

bool Contains(const std::vector<std::string>* list, const std::string& name) {
  return list && std::find(list->begin(), list->end(), name) != list->end();
}

void AppendUnique(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// The stored lists, or nullopt when the text is not a map of string lists.
std::optional<std::vector<std::pair<std::string, std::vector<std::string>>>> ParseLists(std::string_view text) {
  auto document = Engine::ParseJson<nlohmann::ordered_json>(text);
  if (document.is_discarded() || !document.is_object()) return std::nullopt;
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;
  for (const auto& [key, value] : document.items()) {
    // One wrong value rejects the whole text, so a half-read history is never returned. An empty
    // list is valid.
    if (!value.is_array()) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& item : value) {
      if (!item.is_string()) return std::nullopt;
      names.push_back(item.get<std::string>());
    }
    lists.emplace_back(key, std::move(names));
  }
  return lists;
}

// One template serves both JSON types, so the two to_json overloads write the same fields.
template <class Json>
void WriteFields(Json& json, const RoomConfigData& room) {
  json = Json::object();
  json["assetId"] = room.assetId;
  json["assetGeneration"] = room.assetGeneration;
  json["thumGeneration"] = room.thumGeneration;
  json["name"] = room.name;
  json["price"] = room.price;
  json["tags"] = room.tags;
  json["reward1_num"] = room.reward1_num;
  json["level"] = room.level;
}

}  // namespace

// Space for the three lists, so adding them to a new object does not reallocate.
RoomConfigData::RoomConfigData() { _patchDict.reserve(3); }

std::string RoomConfigData::GetName() const {
  std::string translated = Loom::App::Lingo() ? Loom::App::Lingo()->Translate(name) : name;
  // An empty translation falls back to the name without underscores: "old_mill" becomes "oldmill".
  if (!translated.empty()) return translated;
  std::string plain = name;
  plain.erase(std::remove(plain.begin(), plain.end(), '_'), plain.end());
  return plain;
}

std::optional<std::filesystem::path> RoomConfigData::GetHistoryFilePath() const {
  // Both values become part of a file name, so they are checked before the path is built. Id "r1"
  // with generation "7" gives "r1_7.json"; another generation has its own file and so its own
  // history. Callers get nullopt on a bad name and neither read nor write.
  if (!Engine::Files::IsSafeName(assetId) || !Engine::Files::IsSafeName(assetGeneration)) {
    LogKit::E("[room] unsafe room id or generation: " + assetId + "_" + assetGeneration);
    return std::nullopt;
  }
  auto folder = Engine::Paths::PersistentDataPath() / "room_history";
  Engine::Files::CreateDirectories(folder);
  return Engine::Files::SafeJoin(folder, assetId + "_" + assetGeneration + ".json");
}

void RoomConfigData::LoadHistory(const RoomPatchDB& patchDB) {
  if (auto path = GetHistoryFilePath(); path && Engine::Files::Exists(*path)) {
    auto text = Engine::Files::ReadAll(*path);
    // A file that cannot be read is treated like one that does not parse.
    auto lists = text ? ParseLists(*text) : std::nullopt;
    if (lists) {
      _patchDict = std::move(*lists);
    } else {
      // Moving the bad file away keeps its content from being overwritten by the next SaveHistory,
      // which writes to the same path.
      auto aside = Engine::Files::SetAside(*path, kSetAsideKept);
      LogKit::E("[room] history file does not parse, " +
                (aside ? "set aside as " + aside->string() : "and cannot be set aside: " + path->string()));
    }
  }
  // REMAIN is left out here on purpose: its absence is what makes the last block build it.
  // Creating it here would leave a new room with nothing to unlock.
  GetOrAdd(COMPLETED);
  GetOrAdd(WAIT);

  // Bought or remaining names must be pieces the room can show, or the room never completes.
  auto isPiece = [&](const std::string& piece) {
    auto entry = patchDB.GetPatchData(piece);
    return entry && entry->IsPatch();
  };
  for (const char* key : {WAIT, REMAIN}) {
    for (auto& [listKey, names] : _patchDict) {
      if (listKey != key) continue;
      // The stable partition keeps the known pieces in their order, which matters for REMAIN
      // because pieces are taken from its front.
      auto unknown = std::stable_partition(names.begin(), names.end(), isPiece);
      for (auto it = unknown; it != names.end(); ++it) LogKit::W("[room] history names an unknown piece: " + *it);
      names.erase(unknown, names.end());
    }
  }

  // A stored REMAIN is kept even when empty, since that means every piece has been taken.
  if (!Find(REMAIN)) {
    std::vector<std::string> remain;
    for (const auto& entry : patchDB.GetPatchSortedList()) {
      if (!entry->IsPatch()) continue;
      // Pieces already waiting or placed are not offered again: with a, b, c in the database, a
      // completed and b waiting, only c remains. The sorted order becomes the order of unlocking.
      if (Contains(Find(COMPLETED), entry->name) || Contains(Find(WAIT), entry->name)) continue;
      remain.push_back(entry->name);
    }
    _patchDict.emplace_back(REMAIN, std::move(remain));
  }
}

bool RoomConfigData::SaveHistory() const {
  auto path = GetHistoryFilePath();
  if (!path) return false;
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  for (const auto& [key, names] : _patchDict) document[key] = names;
  if (!Engine::Files::WriteAtomic(*path, document.dump())) {
    LogKit::E("[room] history file not written: " + path->string());
    return false;
  }
  return true;
}

std::pair<int, int> RoomConfigData::GetProgress() const {
  auto count = [](const std::vector<std::string>* list) { return list ? static_cast<int>(list->size()) : 0; };
  const int placed = count(GetCompletedPatches());
  // Three completed, two waiting and five remaining give {3, 10}; a missing list counts as 0.
  return {placed, placed + count(GetWaitPatches()) + count(GetRemainPatches())};
}

bool RoomConfigData::IsComplete() const {
  auto completed = GetCompletedPatches();
  auto wait = GetWaitPatches();
  auto remain = GetRemainPatches();
  // A missing list means the history has not been loaded, which does not count as complete.
  if (!completed || !wait || !remain) return false;
  // The completed list must hold something, so a room without pieces is not reported as complete.
  return !completed->empty() && wait->empty() && remain->empty();
}

std::optional<std::string> RoomConfigData::MoveRemainPatchToWaitList(bool isSave) {
  // Call LoadHistory first: on a new object this adds an empty REMAIN, which a later LoadHistory
  // without a file would keep instead of filling.
  auto& remain = GetOrAdd(REMAIN);
  if (remain.empty()) return std::nullopt;
  // Copied, because the erase shifts the next name into the front element.
  std::string piece = remain.front();
  remain.erase(remain.begin());
  AppendUnique(GetOrAdd(WAIT), piece);
  // Without isSave the move stays in memory until a later SaveHistory.
  if (isSave) SaveHistory();
  return piece;
}

void RoomConfigData::MoveWaitPatchToCompletedList(const RoomPatchData& patchData, bool isSave) {
  auto& wait = GetOrAdd(WAIT);
  // The name is removed from waiting wherever it stands and added to completed once, so repeating
  // the call changes nothing. A name that was not waiting is still added.
  wait.erase(std::remove(wait.begin(), wait.end(), patchData.name), wait.end());
  AppendUnique(GetOrAdd(COMPLETED), patchData.name);
  if (isSave) SaveHistory();
}

const std::vector<std::string>* RoomConfigData::Find(std::string_view key) const {
  for (const auto& [listKey, names] : _patchDict)
    if (listKey == key) return &names;
  return nullptr;
}

std::vector<std::string>& RoomConfigData::GetOrAdd(std::string_view key) {
  for (auto& [listKey, names] : _patchDict)
    if (listKey == key) return names;
  // Adding a list can reallocate the vector, so a reference from an earlier call must not be used
  // after a call that may add one.
  _patchDict.emplace_back(std::string(key), std::vector<std::string>{});
  return _patchDict.back().second;
}

void to_json(nlohmann::json& json, const RoomConfigData& room) { WriteFields(json, room); }
void to_json(nlohmann::ordered_json& json, const RoomConfigData& room) { WriteFields(json, room); }

void from_json(const nlohmann::json& json, RoomConfigData& room) {
  // Only assetId is required, and at() throws without it. The other fields take defaults when
  // absent, such as price 100 and reward1_num 2.
  room.assetId = json.at("assetId").get<std::string>();
  room.assetGeneration = json.value("assetGeneration", std::string());
  room.thumGeneration = json.value("thumGeneration", std::string());
  room.name = json.value("name", std::string());
  room.price = json.value("price", 100);
  room.tags = json.value("tags", std::string());
  room.reward1_num = json.value("reward1_num", 2);
  room.level = json.value("level", 0);
}

}  // namespace RevadadIvi::Room
