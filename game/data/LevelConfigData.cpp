/*
 * Converts level records to and from JSON and derives the path of a level's history file. Reading
 * runs from FromJson through the JSON library into from_json and ReadLevel, which fills the fields
 * one by one over their defaults. Parsing problems, wrong field types and unsafe asset ids all end
 * as nullopt from FromJson, while from_json called directly lets the library's exceptions through.
 */
#include "game/data/LevelConfigData.h"

#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "platform/core/Numbers.h"
#include "platform/core/Paths.h"

namespace Marigold {

namespace fs = std::filesystem;

std::string LevelTypeName(LevelType type) {
  switch (type) {
    case LevelType::None: return "None";
    case LevelType::Mainline: return "Mainline";
    case LevelType::Daily: return "Daily";
    case LevelType::UA: return "UA";
  }
  // Reached for numbers without an enumerator, which ReadLevel can produce because it casts the
  // stored integer unchecked; the digits themselves become the name.
  return Engine::FormatInt(static_cast<int>(type));
}

// A case-sensitive substring test over the whole tag string: "very_hard" counts as hard, "Hard"
// does not.
bool LevelConfigData::IsHardLevel() const { return tags.find("hard") != std::string::npos; }

std::optional<fs::path> LevelConfigData::GetHistoryFileName() const {
  return GetHistoryFileName(assetId, assetGeneration);
}

std::optional<fs::path> LevelConfigData::GetHistoryFileName(std::string_view assetIdIn,
                                                            std::string_view assetGenerationIn) {
  // Both parts come from downloaded data: each must be a safe name on its own, so that the file
  // name cannot leave the history folder.
  if (!Engine::Files::IsSafeName(assetIdIn) || !Engine::Files::IsSafeName(assetGenerationIn)) {
    Loom::LogKit::E("history file refused for an unsafe asset id or generation: \"" + std::string(assetIdIn) +
                    "\", \"" + std::string(assetGenerationIn) + "\"");
    return std::nullopt;
  }
  const fs::path folder = Engine::Paths::PersistentDataPath() / "history";
  // A failure here is only logged and the path is still returned, so nullopt means a refused name
  // and nothing else.
  if (!Engine::Files::CreateDirectories(folder))
    Loom::LogKit::E("history folder cannot be created: " + folder.string());
  // For example, asset id "a12" with generation "3" gives history/a12_3.json.
  return folder / (std::string(assetIdIn) + "_" + std::string(assetGenerationIn) + ".json");
}

// The ordered type keeps the members in the order listed. IsHardLevel is computed from the tags
// for other readers of the JSON; ReadLevel ignores it, so editing it in stored text has no effect.
void to_json(nlohmann::ordered_json& json, const LevelConfigData& level) {
  json = nlohmann::ordered_json{{"assetId", level.assetId},
                                {"levelIdx", level.levelIdx},
                                {"assetGeneration", level.assetGeneration},
                                {"thumGeneration", level.thumGeneration},
                                {"tags", level.tags},
                                {"levelType", static_cast<int>(level.levelType)},
                                {"IsHardLevel", level.IsHardLevel()}};
}

namespace {
// A missing member or a null keeps the default, as the serializer does for plain objects.
template <class Json, class T>
void ReadField(const Json& json, const char* name, T& field) {
  auto it = json.find(name);
  // A member of the wrong kind makes get_to throw a JSON type_error, which FromJson catches.
  if (it != json.end() && !it->is_null()) it->get_to(field);
}

template <class Json>
void ReadLevel(const Json& json, LevelConfigData& level) {
  // find matches nothing in an array or a number, so without this check such input would pass as a
  // level made of defaults.
  if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a level record is an object", &json);
  ReadField(json, "assetId", level.assetId);
  ReadField(json, "levelIdx", level.levelIdx);
  ReadField(json, "assetGeneration", level.assetGeneration);
  ReadField(json, "thumGeneration", level.thumGeneration);
  ReadField(json, "tags", level.tags);
  // The enum goes through an int seeded with the current value, so a missing or null levelType
  // leaves it as it was.
  int type = static_cast<int>(level.levelType);
  ReadField(json, "levelType", type);
  level.levelType = static_cast<LevelType>(type);
}

}  // namespace

// Both overloads are needed because ordered_json and json are distinct types; the template keeps
// their behaviour the same.
void from_json(const nlohmann::ordered_json& json, LevelConfigData& level) { ReadLevel(json, level); }
void from_json(const nlohmann::json& json, LevelConfigData& level) { ReadLevel(json, level); }

std::string LevelConfigData::ToJson() const {
  // Indent -1 gives a single line, and the replace handler swaps invalid UTF-8 for the replacement
  // character where the default would throw.
  return nlohmann::ordered_json(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<LevelConfigData> LevelConfigData::FromJson(std::string_view text) {
  auto json = Loom::Utility::Json::TryDeserialize<nlohmann::ordered_json>(text);
  if (!json) return std::nullopt;
  try {
    // Parsing succeeded by now, but this conversion can still throw on a non-object or a mistyped
    // field, hence the try block.
    auto level = json->get<LevelConfigData>();
    // The asset id names files and folders: a stored or downloaded one must be a safe name.
    if (!Engine::Files::IsSafeName(level.assetId)) {
      Loom::LogKit::E("Json Deserialize Error : the level record has an unsafe assetId");
      return std::nullopt;
    }
    return level;
  } catch (const nlohmann::json::exception& error) {
    Loom::LogKit::E(std::string("Json Deserialize Error : ") + error.what());
    return std::nullopt;
  }
}

}  // namespace Marigold
