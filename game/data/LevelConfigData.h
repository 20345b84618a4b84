#pragma once
// One level of the game: what a catalogue row becomes, what level play receives and what the
// player data stores for every played level. Its JSON form is the played-level record.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Marigold {

// Stored as its integer value.
enum class LevelType { None = 0, Mainline = 1, Daily = 2, UA = 3 };

// "None", "Mainline", "Daily", "UA"; the number in decimal for any other value.
std::string LevelTypeName(LevelType type);

struct LevelConfigData {
  std::string assetId;
  int levelIdx = 0;  // 1-based number in the mainline list; 0 for check-mode rows
  std::string assetGeneration;
  std::string thumGeneration;
  std::string tags;
  LevelType levelType = LevelType::None;

  // The tags hold "hard" (case-sensitive, also inside a longer word).
  bool IsHardLevel() const;
  std::string GetLevelPackage() const { return "ArtPackage_" + assetId; }
  std::string GetThumPackage() const { return "ArtThumPackage_" + assetId; }
  // Key of the level in the played-level list: the type's name, "_" and the asset id.
  std::string PlayedLevelKey() const { return LevelTypeName(levelType) + "_" + assetId; }

  // <persistent data>/history/<assetId>_<assetGeneration>.json; the folder is created when
  // missing. Nullopt, with an error log, when the id or the generation is not a safe name.
  std::optional<std::filesystem::path> GetHistoryFileName() const;
  static std::optional<std::filesystem::path> GetHistoryFileName(std::string_view assetIdIn,
                                                                 std::string_view assetGenerationIn);

  // The played-level record: the six fields in order, then "IsHardLevel".
  std::string ToJson() const;
  // Fills the six fields of a record (missing ones keep their defaults, "IsHardLevel" is ignored);
  // nullopt when the text is not such an object or its assetId is not a safe name.
  static std::optional<LevelConfigData> FromJson(std::string_view text);
};

using LevelConfigPtr = std::shared_ptr<LevelConfigData>;

void to_json(nlohmann::ordered_json& json, const LevelConfigData& level);
// Throws nlohmann::json::exception when a field has the wrong type. (No to_json for plain
// nlohmann::json: it would sort the fields; write records with ToJson.)
void from_json(const nlohmann::ordered_json& json, LevelConfigData& level);
void from_json(const nlohmann::json& json, LevelConfigData& level);

}  // namespace Marigold
