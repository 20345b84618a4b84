/*
 * Keeps a level's progress as a JSON record on disk and turns that record back into state a level
 * can resume from. Create builds a new record, and finding a patch or changing the hearts edits
 * the fields first and then rewrites the whole file through HistoryManager. On the way back
 * LoadHistoryData checks the file and FromJson builds fresh entry objects. ResumeWith must then
 * exchange these for the table's own entries, because RemovePatch looks entries up by pointer.
 */
#include "game/play/HistoryData.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>

#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "game/data/Define.h"
#include "platform/core/Paths.h"

namespace Marigold {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "[History] ";

// A function-local static is built on first use, so a provider can be installed during start-up
// whatever the order of initialisation. An empty function means that none is set.
std::function<int()>& MaxHpProvider() {
  static std::function<int()> provider;
  return provider;
}

nlohmann::ordered_json ListToJson(const PatchList& list) {
  auto json = nlohmann::ordered_json::array();
  for (const auto& patch : list) json.push_back(patch ? PatchToJson(*patch) : nlohmann::ordered_json());
  return json;
}

// A missing list or null reads as empty; entries that cannot be read are dropped.
bool ListFromJson(const nlohmann::ordered_json& root, const char* name, PatchList& list) {
  auto it = root.find(name);
  if (it == root.end() || it->is_null()) return true;
  // Returning false rejects the whole record in FromJson, while an unreadable entry further down
  // costs only itself.
  if (!it->is_array()) return false;
  for (const auto& entry : *it) {
    std::string why;
    if (auto patch = PatchFromJson(entry, &why))
      list.push_back(std::make_shared<PatchData>(std::move(*patch)));
    else
      Loom::LogKit::W(std::string(kTag) + "dropped an entry of \"" + name + "\": " + why);
  }
  return true;
}

// A missing or null value leaves the string as it was and still succeeds; only a value of another
// type fails.
bool StringFromJson(const nlohmann::ordered_json& root, const char* name, std::string& value) {
  auto it = root.find(name);
  if (it == root.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  value = it->get<std::string>();
  return true;
}

// The table's own entries for the names of the list, each name once and none of `exclude`.
PatchList Rebind(const PatchList& list, const PatchDB& db, const std::unordered_set<std::string>& exclude) {
  PatchList bound;
  std::unordered_set<std::string> seen;
  for (const auto& patch : list) {
    // The exclusion is tested before the name is marked as seen. With the list A, B, A and B
    // excluded, the result is A alone, in the list's order.
    if (!patch || exclude.contains(patch->name) || !seen.insert(patch->name).second) continue;
    if (auto own = db.FindByName(patch->name)) bound.push_back(own);
  }
  return bound;
}

}  // namespace

// ---- HistoryData ---------------------------------------------------------------------------

std::shared_ptr<HistoryData> HistoryData::Create(const LevelConfigData& level, const PatchDB& db, int hearts) {
  auto history = std::make_shared<HistoryData>();
  history->SetAssetIdAndGeneration(level.assetId, level.assetGeneration);
  // The remainder takes every entry, including those that are not patches; allPatchList below
  // takes only the patches.
  history->remainPatchList = db.GetAllList();
  for (const auto& patch : db.GetAllList())
    if (patch->IsPatch()) history->allPatchList.push_back(patch);
  history->hp = hearts;
  return history;
}

void HistoryData::SetAssetIdAndGeneration(std::string assetIdIn, std::string generationIn) {
  assetId = std::move(assetIdIn);
  generation = std::move(generationIn);
}

bool HistoryData::RemovePatch(const PatchPtr& patchData) {
  // The search compares shared pointers, not names, so an entry read from a file but not yet
  // rebound by ResumeWith would not match the table's. An entry that is not found is still
  // appended to the found list.
  auto it = std::find(remainPatchList.begin(), remainPatchList.end(), patchData);
  if (it != remainPatchList.end()) remainPatchList.erase(it);
  removedPatchList.push_back(patchData);
  // When the save fails the find stays recorded in memory, and the next successful save writes it,
  // since each save writes the full record.
  return Save();
}

bool HistoryData::AddHp(int value) {
  // The sum is formed in 64 bits because adding in 32 could overflow before the clamp. With 2
  // hearts and a maximum of 3, adding 5 gives 7 and is cut to 3; adding -5 gives -3 and is raised
  // to 0.
  const long long sum = static_cast<long long>(hp) + value;
  hp = static_cast<std::int32_t>(std::clamp<long long>(sum, 0, HistoryManager::MaxHp()));
  return Save();
}

bool HistoryData::Save() { return HistoryManager::Instance().SaveHistoryData(*this); }

bool HistoryData::ResumeWith(const PatchDB& db, int maxHp) {
  // This test must come before the clamp, which would otherwise raise 0 hearts to 1 and resume a
  // lost level.
  if (hp <= 0) return false;
  // The inner max keeps the upper bound from falling below the lower one, for which std::clamp is
  // undefined.
  hp = std::clamp(hp, 1, std::max(1, maxHp));
  // Names count as found even if the table no longer has them. With A found, a remainder of A, B,
  // C and a table of A and B, the found list stays A and the remainder becomes B.
  std::unordered_set<std::string> found;
  for (const auto& patch : removedPatchList)
    if (patch) found.insert(patch->name);
  removedPatchList = Rebind(removedPatchList, db, {});
  remainPatchList = Rebind(remainPatchList, db, found);
  allPatchList = Rebind(allPatchList, db, {});
  return !IsComplete();
}

// Entries of other kinds left in the remainder do not keep a level open, and an empty remainder
// counts as complete.
bool HistoryData::IsComplete() const {
  return std::none_of(remainPatchList.begin(), remainPatchList.end(),
                      [](const PatchPtr& patch) { return patch && patch->IsPatch(); });
}

std::string HistoryData::ToJson() const {
  nlohmann::ordered_json json{{"assetId", assetId},
                              {"generation", generation},
                              {"remainPatchList", ListToJson(remainPatchList)},
                              {"removedPatchList", ListToJson(removedPatchList)},
                              {"allPatchList", ListToJson(allPatchList)},
                              {"hp", hp}};
  // The replace handler substitutes invalid UTF-8; the default one would throw, and one bad name
  // would stop the save.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::shared_ptr<HistoryData> HistoryData::FromJson(std::string_view text) {
  auto parsed = Loom::Utility::Json::TryDeserialize<nlohmann::ordered_json>(text);
  if (!parsed) return nullptr;
  const nlohmann::ordered_json& root = *parsed;
  auto history = std::make_shared<HistoryData>();
  bool ok = root.is_object() && StringFromJson(root, "assetId", history->assetId) &&
            StringFromJson(root, "generation", history->generation) &&
            ListFromJson(root, "remainPatchList", history->remainPatchList) &&
            ListFromJson(root, "removedPatchList", history->removedPatchList) &&
            ListFromJson(root, "allPatchList", history->allPatchList);
  if (ok) {
    auto hp = root.find("hp");
    if (hp != root.end() && !hp->is_null()) {
      // The range is tested before the conversion, which would silently cut a number such as
      // 3000000000 down to 32 bits. A record without hp passes with 0 hearts, and ResumeWith then
      // refuses it.
      ok = hp->is_number_integer() && *hp >= std::numeric_limits<std::int32_t>::min() &&
           *hp <= std::numeric_limits<std::int32_t>::max();
      if (ok) history->hp = hp->get<std::int32_t>();
    }
  }
  if (!ok) {
    Loom::LogKit::E(std::string(kTag) + "the text is not a history record");
    return nullptr;
  }
  return history;
}

// ---- HistoryManager ------------------------------------------------------------------------

bool HistoryManager::SaveHistoryData(const HistoryData& historyData) {
  auto path = LevelConfigData::GetHistoryFileName(historyData.assetId, historyData.generation);
  if (!path) return false;
  SetAsideIfNotAFile(*path);
  if (!Engine::Files::WriteAtomic(*path, historyData.ToJson())) {
    Loom::LogKit::E(std::string(kTag) + "cannot write " + path->string());
    return false;
  }
  return true;
}

HistoryPtr HistoryManager::LoadHistoryData(const LevelConfigData& levelConfigData) {
  auto path = levelConfigData.GetHistoryFileName();
  if (!path) return nullptr;
  SetAsideIfNotAFile(*path);
  if (!Engine::Files::Exists(*path)) {
    if (!Engine::Files::WriteAtomic(*path, "")) Loom::LogKit::E(std::string(kTag) + "cannot create " + path->string());
    return nullptr;
  }
  auto text = Engine::Files::ReadAll(*path);
  if (!text) {
    Loom::LogKit::E(std::string(kTag) + "cannot read " + path->string());
    return nullptr;
  }
  // Empty text has to be caught before parsing, or the placeholder created above would be set
  // aside as damaged on the next load.
  if (text->empty()) return nullptr;
  auto history = HistoryData::FromJson(*text);
  if (!history) {
    SetAside(*path, "it does not parse");
    return nullptr;
  }
  // Saving derives its path from the record's own ids, so accepting another level's record here
  // would send later saves to that level's file.
  if (history->assetId != levelConfigData.assetId || history->generation != levelConfigData.assetGeneration) {
    SetAside(*path, "it names another level");
    return nullptr;
  }
  return history;
}

void HistoryManager::DeleteHistoryData(const LevelConfigData& levelConfigData) {
  auto path = levelConfigData.GetHistoryFileName();
  if (!path || !Engine::Files::Exists(*path)) return;
  std::error_code error;
  if (!fs::remove(*path, error) || error)
    Loom::LogKit::E(std::string(kTag) + "cannot delete " + path->string() + ": " + error.message());
}

int HistoryManager::MaxHp() {
  const auto& provider = MaxHpProvider();
  return provider ? std::max(1, provider()) : Define::Const::MAXHP;
}

void HistoryManager::SetMaxHpProvider(std::function<int()> provider) { MaxHpProvider() = std::move(provider); }

void HistoryManager::SetAsideIfNotAFile(const fs::path& file) {
  std::error_code error;
  // symlink_status looks at the link itself instead of its target, so even a link to a regular
  // file is moved away. A path with nothing there fails the exists test and is left alone.
  const auto status = fs::symlink_status(file, error);
  if (!error && fs::exists(status) && !fs::is_regular_file(status)) SetAside(file, "it is not a file");
}

void HistoryManager::SetAside(const fs::path& file, std::string_view why) {
  const std::string unusable =
      std::string(kTag) + "history file " + file.string() + " is unusable (" + std::string(why) + ")";
  if (auto aside = Engine::Files::SetAside(file, kSetAsideKept))
    Loom::LogKit::E(unusable + "; kept as " + aside->string());
  else
    Loom::LogKit::E(unusable + " and cannot be set aside");
}

}  // namespace Marigold
