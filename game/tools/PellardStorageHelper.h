#pragma once
// Client of the level review service: fetches the review list (one record per level package, by
// its review key) and keeps it, changes a level's net pass count, and answers read-outs per level.
// The service's base address is the setting "review_service.base_url". Replies are the envelope
// {"err_code", "msg", "data"} whose "data" is JSON text. Main thread only; requests are awaited on
// the frame loop.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/Singleton.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"

namespace Marigold {

struct PellardCommonAck {
  int err_code = 0;
  std::string msg;
  std::string data;
};

struct MetaData {
  std::string generation;
  int pass_count = 0;
  std::string updated;
  std::int64_t size = 0;
  std::int64_t size_threshold = 0;
  std::int64_t updated_timestamp = 0;
};

struct GetListAck {
  std::optional<std::map<std::string, MetaData>> data;  // none until the first good list
  std::string generation;
};

struct SetMetaDataAck {
  int pass_count = 0;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
};

void from_json(const nlohmann::json& json, PellardCommonAck& ack);
void from_json(const nlohmann::json& json, MetaData& meta);
void from_json(const nlohmann::json& json, GetListAck& ack);
void from_json(const nlohmann::json& json, SetMetaDataAck& ack);

class PellardStorageHelper : public Loom::Singleton<PellardStorageHelper> {
 public:
  static constexpr const char* BaseUrlSetting = "review_service.base_url";
  static constexpr const char* Platform = "Android";
  static constexpr double RequestTimeout = 180;
  static constexpr int MissingPassCount = std::numeric_limits<int>::min();

  // "ManifestPackage_ArtPackage_" + assetId + ".version"
  static std::string ReviewKey(const std::string& assetId);

  // The envelope of a good reply; nullopt when the request failed, the reply does not parse or the
  // service refused (err_code not 0). A cancellation aborts the request and throws OperationCanceled.
  Engine::Task<std::optional<PellardCommonAck>> CreateRequest(std::string uri, std::string op,
                                                              Engine::CancellationToken token);
  // Fetches the review list and keeps it; true when it names a generation.
  Engine::Task<bool> RequestPellardInfo(Engine::CancellationToken token);
  // The new net count; 0 when the change failed.
  Engine::Task<int> ChangePassCountMeta(std::string assetID, std::string generation, int diffPassCount,
                                        Engine::CancellationToken token);

  int GetLevelPassCount(const std::string& psdID) const;
  std::string GetLevelUpdatedTime(const std::string& psdID) const;
  std::int64_t GetLevelUpdatedTimestamp(const std::string& psdID) const;
  // Megabytes, red above the record's threshold, else green; (-1, yellow) without a record.
  std::pair<float, Color> GetLevelABSize(const std::string& psdID) const;

  const GetListAck& AllLevelsData() const { return allLevelsData; }

  GetListAck allLevelsData;

 private:
  friend class Loom::Singleton<PellardStorageHelper>;
  PellardStorageHelper() = default;
  const MetaData* Find(const std::string& psdID) const;
};

}  // namespace Marigold
