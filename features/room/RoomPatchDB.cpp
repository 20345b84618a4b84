/*
 * Turns the JSON text of a room's piece table into shared entries and answers lookups over them.
 * Parse fills only the file-order list; ConvertToList derives the layer-sorted and the "auto" list
 * from it, so it has to run before either list or a piece's relatives are asked for. The three
 * lists point at the same entry objects, so a status set through one shows in the others.
 */
#include "features/room/RoomPatchDB.h"
#include "platform/core/Json.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace RevadadIvi::Room {

int RoomPatchData::CompareTo(const RoomPatchData* other) const {
  if (!other) return 1;
  return layer < other->layer ? -1 : (layer > other->layer ? 1 : 0);
}

// A fourth and later part is ignored: "patch_3_2_x" and "auto_3_2" both give "3_2", which is how a
// piece and its "auto" pieces find each other.
std::string RoomPatchData::GetUniqueId() const {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    auto at = name.find('_', start);
    // For the last part find gives npos, and substr cuts the oversized count at the end of the
    // name.
    parts.push_back(name.substr(start, at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  if (parts.size() < 3) return name;
  return parts[1] + "_" + parts[2];
}

std::shared_ptr<RoomPatchDB> RoomPatchDB::Parse(std::string_view json) {
  auto document = Engine::ParseJson<nlohmann::ordered_json>(json);
  if (document.is_discarded() || !document.is_object()) throw std::runtime_error("PatchDB.json is not a JSON object");
  auto dict = document.find("patchDict");
  if (dict == document.end() || !dict->is_object()) throw std::runtime_error("PatchDB.json has no patchDict");
  auto db = std::make_shared<RoomPatchDB>();
  for (const auto& [key, value] : dict->items()) {
    if (!value.is_object()) throw std::runtime_error("PatchDB.json entry " + key + " is not an object");
    auto entry = std::make_shared<RoomPatchData>();
    entry->name = value.value("name", std::string());
    entry->tag = value.value("tag", std::string());
    entry->layer = value.value("layer", 0);
    // A missing or shorter "pos" leaves the entry at 0, 0.
    if (auto pos = value.find("pos"); pos != value.end() && pos->is_array() && pos->size() >= 2) {
      entry->pos = {(*pos)[0].get<float>(), (*pos)[1].get<float>()};
    }
    db->_patchDict.push_back(std::move(entry));
  }
  return db;
}

void RoomPatchDB::ConvertToList() {
  // Clearing first lets a repeated call rebuild the lists without duplicates.
  _patchSortedList.clear();
  _autoPatchList.clear();
  _patchSortedList.reserve(_patchDict.size());
  _autoPatchList.reserve(_patchDict.size());
  for (const auto& entry : _patchDict) {
    _patchSortedList.push_back(entry);
    if (entry->IsAuto()) _autoPatchList.push_back(entry);
  }
  std::stable_sort(_patchSortedList.begin(), _patchSortedList.end(),
                   [](const RoomPatchPtr& a, const RoomPatchPtr& b) { return a->CompareTo(b.get()) < 0; });
}

RoomPatchPtr RoomPatchDB::GetPatchData(std::string_view patchName) const {
  for (const auto& entry : _patchDict)
    if (entry->name == patchName) return entry;
  return nullptr;
}

std::vector<RoomPatchPtr> RoomPatchDB::GetRelativeRoomPatchDatas(const RoomPatchData& patchData) const {
  std::vector<RoomPatchPtr> relatives;
  if (!patchData.IsPatch()) return relatives;
  const std::string id = patchData.GetUniqueId();
  for (const auto& entry : _autoPatchList)
    if (entry->IsAuto() && entry->GetUniqueId() == id) relatives.push_back(entry);
  return relatives;
}

}  // namespace RevadadIvi::Room
