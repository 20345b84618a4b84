/*
 * Turns catalogue texts into the mainline list. The load coroutines settle on a generation, get
 * its text through LoadCatalogueText and pass it to one of the two Init methods, which parse it
 * with ReadCatalogue and replace _mainlineDB. Played levels and stored generations come from
 * PlayerDataManager, so its data must be ready before a load or merge. The Init methods never
 * suspend, so other main-thread code sees either the old list or the new one, not a half-built
 * one.
 */
#include "game/data/ConfigManager.h"

#include <algorithm>
#include <unordered_set>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "framework/core/UtilityOperation.h"
#include "framework/res/GameSetting.h"
#include "framework/res/LoadConfigOperation.h"
#include "game/data/Define.h"
#include "game/data/PlayerDataManager.h"
#include "platform/assets/Operation.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/Paths.h"

namespace Marigold {

namespace fs = std::filesystem;
using Loom::LogKit;

namespace {

constexpr const char* kTag = "[Config]";

struct CatalogueRow {
  std::string assetId;
  std::string assetGeneration;
  std::string thumGeneration;
  std::string tags;
};

// Why the row cannot be used, or "" when it can.
std::string CheckRow(const nlohmann::json& row) {
  // Further fields after the fourth are accepted and ignored.
  if (!row.is_array() || row.size() < 4) return "fewer than four fields";
  for (std::size_t i = 0; i < 4; ++i)
    if (!row[i].is_string()) return "a field that is not a string";
  // Stops before the fourth field: tags may hold any string.
  for (std::size_t i = 0; i < 3; ++i)
    if (!Engine::Files::IsSafeName(row[i].get_ref<const std::string&>())) return "an unsafe asset id or generation";
  return {};
}

// The usable rows of a catalogue text, in order, each asset id once; nullopt when the text is not
// a JSON array or no row is usable.
std::optional<std::vector<CatalogueRow>> ReadCatalogue(std::string_view text) {
  auto root = Loom::Utility::Json::TryDeserialize<nlohmann::json>(text);
  std::vector<CatalogueRow> rows;
  if (root && root->is_array()) {
    std::unordered_set<std::string> ids;
    for (std::size_t index = 0; index < root->size(); ++index) {
      const auto& row = (*root)[index];
      std::string why = CheckRow(row);
      // The id is recorded only once the row has passed CheckRow, so a rejected row does not block
      // a later good one with the same id; among good ones the first wins.
      if (why.empty() && !ids.insert(row[0].get<std::string>()).second) why = "a repeated asset id";
      if (!why.empty()) {
        LogKit::E(std::string(kTag) + " 跳过配置表第 " + Engine::FormatInt(static_cast<long long>(index)) +
                  " 行: " + why);
        continue;
      }
      rows.push_back(
          {row[0].get<std::string>(), row[1].get<std::string>(), row[2].get<std::string>(), row[3].get<std::string>()});
    }
  }
  // Covers text that is not JSON, a root that is not an array, an empty array and one whose rows
  // were all skipped.
  if (rows.empty()) {
    LogKit::E(std::string(kTag) + " 配置表解析错误");
    return std::nullopt;
  }
  return rows;
}

constexpr const char* kBuiltinCatalogue = "Assets/Marigold/Bundles/Configs/Mainline.json";

std::string CacheRelativePath(const std::string& generation) { return "Config/Mainline_" + generation + ".json"; }

// The catalogue text of the generation from the built-in copy, the cache or the content host;
// nullopt when none was found.
Engine::Task<std::optional<std::string>> LoadCatalogueText(std::string generation) {
  // Also vets the generation, so a bad one ends here before CacheRelativePath puts it into a file
  // name. Callers fill in an empty generation first, because GetConfigUrl would replace it in the
  // URL only.
  auto url = ConfigManager::GetConfigUrl(ConfigType::Mainline, generation);
  if (!url) co_return std::nullopt;
  auto* setting = Loom::GameSettingData::Setting();
  Loom::LoadConfigOperationParam param;
  param.name = "Mainline";
  if (setting) param.buildInGeneration = setting->GetBuiltInInfo("MainlineGeneration");
  param.generation = generation;
  param.localConfigPath = kBuiltinCatalogue;
  param.configCacheSavePath = CacheRelativePath(generation);
  param.downloadUrl = *url;
  param.deadlineSeconds = ConfigManager::kDownloadDeadlineSeconds;
  auto operation = std::make_shared<Loom::LoadConfigOperation>(std::move(param));
  Loom::Utility::Operation::StartOperation(operation);
  co_await *operation;
  if (operation->Status() != Engine::Assets::EOperationStatus::Succeed) co_return std::nullopt;
  co_return std::move(operation->ConfigJson);
}

// The cached catalogues of every generation, the newest first.
std::vector<fs::path> CachedCatalogues() {
  // The write time is stored beside each path, so sorting needs no further file access; a file
  // whose time cannot be read is left out.
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  for (const auto& file : Engine::Files::Enumerate(Engine::Paths::PersistentDataPath() / "Config", false)) {
    const std::string name = file.filename().string();
    std::error_code error;
    auto time = fs::last_write_time(file, error);
    if (!error && name.starts_with("Mainline_") && name.ends_with(".json")) found.emplace_back(time, file);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<fs::path> files;
  for (auto& [time, file] : found) files.push_back(std::move(file));
  return files;
}

LevelConfigPtr MakeLevel(const CatalogueRow& row, int levelIdx, LevelType type) {
  auto level = std::make_shared<LevelConfigData>();
  level->assetId = row.assetId;
  level->levelIdx = levelIdx;
  level->assetGeneration = row.assetGeneration;
  level->thumGeneration = row.thumGeneration;
  level->tags = row.tags;
  level->levelType = type;
  return level;
}

}  // namespace

// Retries only a text that was obtained but could not be used; a failed load returns false at
// once. Starting from 0, the first bad text raises the count to 1 and leads to a second call,
// whose bad text raises it to 2 and ends the attempts.
Engine::Task<bool> ConfigManager::LoadMainlineConfig(std::string generation, int retryCount) {
  // Settled once, so the load, the deleted cache file and the retry all refer to the same
  // generation even if the stored one changes meanwhile.
  if (generation.empty()) generation = PlayerDataManager::Instance().MainlineGeneration();
  auto text = co_await LoadCatalogueText(generation);
  if (!text) {
    LogKit::I(std::string(kTag) + " 加载配置表失败");
    co_return false;
  }
  Engine::LogInfo(" LoadMainlineConfig 数据 ： " + *text);
  if (InitMainlineConfig(*text)) {
    LogKit::I(std::string(kTag) + " 加载配置表成功");
    // Dispatched after the list has been replaced, so listeners already read the new levels.
    if (auto* bus = Loom::App::Event()) bus->DispatchEvent(Define::Event::CONFIGLOADCOMPLETE);
    co_return true;
  }
  ++retryCount;
  if (retryCount >= 2) {
    LogKit::E(std::string(kTag) + " 配置表解析失败，已经重试一次，不再重试");
    co_return false;
  }
  // The text cannot be used: drop the cached copy so that the next try downloads it afresh.
  const fs::path cache = Engine::Paths::PersistentDataPath() / CacheRelativePath(generation);
  std::error_code error;
  // A missing file is not an error for remove, so the retry also goes ahead when nothing was
  // cached.
  fs::remove(cache, error);
  if (error) {
    LogKit::E(error.message());
    LogKit::E(std::string(kTag) + " 删除配置表失败, 直接返回false");
    co_return false;
  }
  LogKit::E(Loom::Format("{0} 配置表解析失败，删除本地配置表，重新加载 {1}", {kTag, Engine::FormatInt(retryCount)}));
  auto retry = LoadMainlineConfig(generation, retryCount);
  co_return co_await std::move(retry);
}

// A cached file that cannot be read or used is passed over, not deleted. Unlike
// LoadMainlineConfig, this dispatches no event, so the caller must act on the result.
Engine::Task<bool> ConfigManager::LoadFallbackMainlineConfig() {
  for (const auto& file : CachedCatalogues()) {
    auto text = Engine::Files::ReadAll(file);
    if (text && InitMainlineConfig(*text)) {
      LogKit::W(std::string(kTag) + " 使用本地缓存的配置表: " + file.filename().string());
      co_return true;
    }
  }
  auto* setting = Loom::GameSettingData::Setting();
  auto builtIn = setting ? setting->GetBuiltInInfo("MainlineGeneration") : std::nullopt;
  if (!builtIn) co_return false;
  auto text = co_await LoadCatalogueText(*builtIn);
  if (!text || !InitMainlineConfig(*text)) co_return false;
  LogKit::W(std::string(kTag) + " 使用包内的配置表");
  co_return true;
}

Engine::Task<std::optional<std::vector<LevelConfigPtr>>> ConfigManager::LoadMainlineConfigCheckMode(
    std::string generation) {
  if (generation.empty()) generation = PlayerDataManager::Instance().MainlineGeneration();
  auto text = co_await LoadCatalogueText(generation);
  if (!text) co_return std::nullopt;
  co_return InitMainlineConfigCheckMode(*text);
}

// Played levels keep their recorded objects even when the catalogue has a newer row for the same
// asset id.
bool ConfigManager::InitMainlineConfig(std::string_view configJson) {
  const auto& played = PlayerDataManager::Instance().LocalMainlineDataList();
  std::unordered_set<std::string> playedIds;
  for (const auto& level : played) playedIds.insert(level->assetId);

  auto rows = ReadCatalogue(configJson);
  if (!rows) return false;
  std::vector<LevelConfigPtr> db(played.begin(), played.end());
  for (const auto& row : *rows) {
    if (playedIds.contains(row.assetId)) continue;
    // The number follows from the list's length. With 3 played levels and rows a, b, c of which b
    // was played, a becomes 4 and c becomes 5.
    db.push_back(MakeLevel(row, static_cast<int>(db.size()) + 1, LevelType::Mainline));
  }
  // Assigned only after parsing succeeded, which keeps the old list on failure. References or
  // iterators into the old list's entries do not survive this.
  _mainlineDB = std::move(db);
  return true;
}

std::optional<std::vector<LevelConfigPtr>> ConfigManager::InitMainlineConfigCheckMode(std::string_view configJson) {
  auto rows = ReadCatalogue(configJson);
  if (!rows) return std::nullopt;
  std::vector<LevelConfigPtr> db;
  db.reserve(rows->size());
  for (const auto& row : *rows) db.push_back(MakeLevel(row, 0, LevelType::None));
  // The copy shares its level objects with the returned list, so a change made through one shows
  // in the other.
  _mainlineDB = db;
  return db;
}

// Looks up by position, not by the levelIdx field, so after a check-mode load it still finds
// entries although their levelIdx is 0.
LevelConfigPtr ConfigManager::GetLevelConfigData(int levelIdx, LevelType levelType) const {
  if (levelType != LevelType::Mainline || levelIdx < 1 || levelIdx > static_cast<int>(_mainlineDB.size()))
    return nullptr;
  return _mainlineDB[levelIdx - 1];
}

std::optional<fs::path> ConfigManager::GetConfigSavePath(ConfigType type, std::string_view generation) {
  const char* prefix =
      type == ConfigType::Mainline ? "Mainline_" : (type == ConfigType::LanguageDB ? "Language_" : nullptr);
  if (!prefix) return std::nullopt;
  // Checked before the generation becomes part of a path; an empty one is not replaced by the
  // stored one here, unlike in GetConfigUrl.
  if (!Engine::Files::IsSafeName(generation)) {
    LogKit::E(std::string(kTag) + " 配置表版本号不合法: \"" + std::string(generation) + "\"");
    return std::nullopt;
  }
  return Engine::Paths::PersistentDataPath() / "Config" / (prefix + std::string(generation) + ".json");
}

std::optional<std::string> ConfigManager::GetConfigUrl(ConfigType type, std::string generation) {
  const char* file = type == ConfigType::Mainline
                         ? "/Mainline.json?versionId="
                         : (type == ConfigType::LanguageDB ? "/Language.json?versionId=" : nullptr);
  if (!file) return std::nullopt;
  // Filled in before the name check, so the stored generation is checked as well.
  if (generation.empty())
    generation = type == ConfigType::Mainline ? PlayerDataManager::Instance().MainlineGeneration()
                                              : PlayerDataManager::Instance().LanguageDBGeneration();
  if (!Engine::Files::IsSafeName(generation)) {
    LogKit::E(std::string(kTag) + " 配置表版本号不合法: \"" + generation + "\"");
    return std::nullopt;
  }
  auto* setting = Loom::GameSettingData::Setting();
  const std::string cdn = setting ? setting->GetCdnUrl() : std::string();
  return cdn + "/Bundles/" + Engine::Device::PlatformName + file + generation;
}

}  // namespace Marigold
