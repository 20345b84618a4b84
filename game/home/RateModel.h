#pragma once
// The rating policy: after a won level it decides whether to ask for a rating, with the game's own
// prompt or with the store's in-app review, from the local rating history and the thresholds of the
// remote record "rating_config". The history lives in local storage under "RATE_LOCAL_DATA" (a
// JSON array of {"starCount", "level", "timeStamp"}), seeded with one 1-star record; the store
// review is attempted at most once ("IN_APP_REVIEW_SUCCESS" = 1). Main thread only.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/BaseModel.h"
#include "services/remote/GameConfigs.h"

namespace Marigold {

enum class RateType { None = 0, Normal = 1, IAR = 2 };
const char* RateTypeName(RateType type);

struct RateLocalData {
  int starCount = 1;           // 1..5
  int level = 0;               // mainline levels won when recorded
  std::int64_t timeStamp = 0;  // Unix seconds, UTC
};
void to_json(nlohmann::json& json, const RateLocalData& data);
void from_json(const nlohmann::json& json, RateLocalData& data);

// The game's own five-star prompt, opened when the policy answers Normal.
class IRatingPopups {
 public:
  virtual ~IRatingPopups() = default;
  virtual void OpenRatingUsPopup() = 0;
};

class RateModel : public BaseModel<RateModel> {
 public:
  static constexpr const char* RATE_LOCAL_DATA = "RATE_LOCAL_DATA";
  static constexpr const char* IN_APP_REVIEW_SUCCESS = "IN_APP_REVIEW_SUCCESS";
  static constexpr std::int64_t SECONDS_PER_DAY = 86400;
  static constexpr int MAX_STAR_RATING = 5;

  // Where the game's own prompt opens; null (the default) logs instead. The caller keeps it
  // alive while it is set.
  static void SetRatingPopups(IRatingPopups* popups) { _popups = popups; }

  // Reads the history; an empty or unreadable one is replaced by the seed record, saved at once.
  void Initialize() override;

  // Decides, shows the chosen prompt and answers the decision.
  RateType ShowRate();
  RateType GetRateType();
  // Appends a record (stars clamped to 1..5) stamped now, and saves the history.
  void AddRateLocalData(int starCount, int level);
  void SetInAppReviewSuccess(bool success);
  bool GetInAppReviewSuccess();

  bool ShouldShowIAR() const;
  static bool CheckLevelCondition(const RatingConfig& config, const RateLocalData& lastRating, int currentRatingCount);
  static bool CheckDaysCondition(const RatingConfig& config, const RateLocalData& lastRating, int currentRatingCount);
  void SaveRateData();
  void ShowIAR();

  std::vector<RateLocalData> rateLocalDatas;  // oldest first

 private:
  static inline IRatingPopups* _popups = nullptr;
};

}  // namespace Marigold
