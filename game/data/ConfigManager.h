#pragma once
// The level catalogue ("Mainline.json": a JSON array of rows [assetId, assetGeneration,
// thumGeneration, tags], all strings) merged with the levels the player has played into the
// mainline list, in which entry N - 1 is level number N: the played levels first, in the order
// played and with the numbers they were recorded with, then the catalogue's other rows numbered
// on in catalogue order. The list is replaced whole by every successful load. Main thread only.
//
// Rows come from downloaded files. A row with fewer than four strings, or whose asset id or
// generations are not safe names, is skipped with a log; a repeated asset id is kept once.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Singleton.h"
#include "game/data/LevelConfigData.h"
#include "platform/core/Task.h"

namespace Marigold {

enum class ConfigType { Mainline = 0, LanguageDB = 1 };

class ConfigManager : public Loom::Singleton<ConfigManager> {
 public:
  void Initialize() override {}
  void Dispose() override {}

  // True once the start-up load of the catalogue has ended (set by the entry procedure).
  bool IsFirstConfigLoaded = false;

  // The longest a catalogue download may take in all, however slowly the host answers.
  static constexpr double kDownloadDeadlineSeconds = 15;

  // Loads the catalogue of the generation (empty: PlayerDataManager::MainlineGeneration) from
  // the built-in copy, the cache file or the content host, and rebuilds the mainline list; on
  // success dispatches "CfgLoadEndEvent". A text that cannot be used has its cache file deleted
  // and is fetched once more; callers pass retryCount 0.
  Engine::Task<bool> LoadMainlineConfig(std::string generation, int retryCount);
  // For a start-up whose own generation cannot be had: rebuilds the mainline list from the newest
  // cached catalogue that can be read, else from the built-in one. False when neither can be used.
  Engine::Task<bool> LoadFallbackMainlineConfig();
  // Loads the catalogue of the generation for the check mode: its rows alone, unnumbered
  // (levelIdx 0, type None), become the mainline list. Nullopt when loading or reading fails.
  Engine::Task<std::optional<std::vector<LevelConfigPtr>>> LoadMainlineConfigCheckMode(std::string generation);

  // The merge; false (the list unchanged) when the text is not a catalogue or holds no usable row.
  bool InitMainlineConfig(std::string_view configJson);
  std::optional<std::vector<LevelConfigPtr>> InitMainlineConfigCheckMode(std::string_view configJson);

  const std::vector<LevelConfigPtr>& GetMainlineDB() const { return _mainlineDB; }
  // The entry of that 1-based number when levelType is Mainline; null otherwise or out of range.
  LevelConfigPtr GetLevelConfigData(int levelIdx, LevelType levelType) const;

  // <persistent data>/Config/Mainline_<generation>.json (Language_ for LanguageDB); nullopt, with
  // an error log, for a generation that is not a safe name.
  static std::optional<std::filesystem::path> GetConfigSavePath(ConfigType type, std::string_view generation);
  // CDN + "/Bundles/Android/Mainline.json?versionId=" + generation (Language.json for LanguageDB);
  // an empty generation means the stored one. Nullopt for an unsafe generation.
  static std::optional<std::string> GetConfigUrl(ConfigType type, std::string generation);

 private:
  friend class Loom::Singleton<ConfigManager>;
  ConfigManager() = default;

  std::vector<LevelConfigPtr> _mainlineDB;
};

}  // namespace Marigold
