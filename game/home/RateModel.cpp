/*
 * Keeps the saved rating history and turns it, with the current level, the clock and the remote
 * thresholds, into a decision about which prompt to show. Initialize has to run first, because the
 * decision measures from the newest record and gives up on an empty history. ShowRate acts on what
 * GetRateType answers. The rating popups feed answers back through AddRateLocalData, which moves
 * both the starting point and the threshold of the next decision.
 */
#include "game/home/RateModel.h"

#include <algorithm>
#include <optional>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityTime.h"
#include "game/data/PlayerDataManager.h"
#include "game/home/AndroidRatingMgr.h"
#include "platform/core/Json.h"
#include "services/hub/ThirdSDK.h"

namespace Marigold {
namespace {

using Loom::LogKit;

// The threshold for a history of `count` records: the first entry while only the seed exists, the
// last one for every later count. Nullopt for an empty list (a condition that cannot be met).
std::optional<int> Threshold(const std::vector<int>& list, int count) {
  if (list.empty() || count < 1) return std::nullopt;
  // The lookup counts from one and stops at the end of the list: with {3, 10, 30}, one record
  // picks 3, two pick 10, three or more pick 30. Refusing a count below 1 keeps the unsigned
  // subtraction from wrapping around.
  return list[static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(count), list.size()) - 1)];
}

}  // namespace

const char* RateTypeName(RateType type) {
  switch (type) {
    case RateType::Normal: return "Normal";
    case RateType::IAR: return "IAR";
    default: return "None";
  }
}

void to_json(nlohmann::json& json, const RateLocalData& data) {
  json = {{"starCount", data.starCount}, {"level", data.level}, {"timeStamp", data.timeStamp}};
}

void from_json(const nlohmann::json& json, RateLocalData& data) {
  // A missing key takes its default here, but a value of the wrong type throws, and Initialize
  // then drops the whole history, not just that record.
  data.starCount = json.value("starCount", 1);
  data.level = json.value("level", 0);
  data.timeStamp = json.value("timeStamp", std::int64_t{0});
}

void RateModel::Initialize() {
  rateLocalDatas.clear();
  auto text = Loom::App::LocalStorage()->GetData(RATE_LOCAL_DATA, std::string_view());
  if (!text.empty()) {
    try {
      rateLocalDatas = Engine::ParseJson(text).get<std::vector<RateLocalData>>();
    } catch (const std::exception& e) {
      LogKit::E(std::string("Json Deserialize Error : ") + e.what());
      rateLocalDatas.clear();
    }
  }
  if (rateLocalDatas.empty()) {
    rateLocalDatas.push_back({1, 0, Loom::Utility::Time::Timestamp()});
    SaveRateData();
  }
}

RateType RateModel::GetRateType() {
  if (rateLocalDatas.empty()) {
    LogKit::E("评价数据异常：初始化数据丢失");
    return RateType::None;
  }
  // The flag silences the game's own popup as well as the store review, so it is tested before
  // either is considered.
  if (GetInAppReviewSuccess()) {
    LogKit::I("已经显示过应用商店评分");
    return RateType::None;
  }
  if (ShouldShowIAR()) return RateType::IAR;
  auto config = Third::ThirdSDK::GetRemoteConfig<RatingConfig>("rating_config");
  if (!config) config = std::make_shared<RatingConfig>();
  const auto& last = rateLocalDatas.back();
  int count = static_cast<int>(rateLocalDatas.size());
  if (CheckLevelCondition(*config, last, count) || CheckDaysCondition(*config, last, count)) return RateType::Normal;
  return RateType::None;
}

bool RateModel::CheckLevelCondition(const RatingConfig& config, const RateLocalData& lastRating,
                                    int currentRatingCount) {
  auto threshold = Threshold(config.levelDurationList, currentRatingCount);
  if (!threshold) return false;
  // The current level is not won yet, hence the minus 1: at level 12 with a record made at 6, five
  // levels were won since, which meets a threshold of 5 but not one of 6.
  int wonSince = PlayerDataManager::Instance().CurrMainlineLevel() - lastRating.level - 1;
  return wonSince >= *threshold;
}

bool RateModel::CheckDaysCondition(const RatingConfig& config, const RateLocalData& lastRating,
                                   int currentRatingCount) {
  auto threshold = Threshold(config.daysDurationList, currentRatingCount);
  if (!threshold) return false;
  // The division drops a part day: 259199 seconds count as 2 days, 259200 as 3.
  std::int64_t days = (Loom::Utility::Time::Timestamp() - lastRating.timeStamp) / SECONDS_PER_DAY;
  return days >= *threshold;
}

bool RateModel::ShouldShowIAR() const {
  const auto& list = rateLocalDatas;
  // Index 0 is the seed, so index 1 is the first real answer, and five stars there qualify on
  // their own. Otherwise the two newest records must both hold five, as in 1, 3, 5, 5.
  if (list.size() >= 2 && list[1].starCount == MAX_STAR_RATING) return true;
  if (list.size() < 3) return false;
  return list[list.size() - 1].starCount == MAX_STAR_RATING && list[list.size() - 2].starCount == MAX_STAR_RATING;
}

RateType RateModel::ShowRate() {
  RateType type = GetRateType();
  if (type == RateType::IAR) {
    ShowIAR();
  } else if (type == RateType::Normal) {
    if (_popups)
      _popups->OpenRatingUsPopup();
    else
      LogKit::W("[Rating] no rating popup installed");
  }
  LogKit::I(Loom::Format("[Rating] ShowRate type: {0}", {RateTypeName(type)}));
  return type;
}

void RateModel::ShowIAR() {
  LogKit::I("Opening Android rating dialog...");
  // Stored before the flow starts, so a flow that fails or is cancelled still uses up the one
  // attempt.
  SetInAppReviewSuccess(true);
  auto* rating = AndroidRatingMgr::Instance();
  rating->SetSuccessCallback([] { LogKit::I("Android rating completed successfully"); });
  rating->StartLaunchReviewFlow();
}

void RateModel::AddRateLocalData(int starCount, int level) {
  // A prompt closed without an answer arrives as 0 stars and is stored as 1.
  starCount = std::clamp(starCount, 1, MAX_STAR_RATING);
  rateLocalDatas.push_back({starCount, level, Loom::Utility::Time::Timestamp()});
  SaveRateData();
}

void RateModel::SaveRateData() {
  Loom::App::LocalStorage()->SetData(RATE_LOCAL_DATA, nlohmann::json(rateLocalDatas).dump());
}

void RateModel::SetInAppReviewSuccess(bool success) {
  Loom::App::LocalStorage()->SetData(IN_APP_REVIEW_SUCCESS, success ? 1 : 0);
}

bool RateModel::GetInAppReviewSuccess() { return Loom::App::LocalStorage()->GetData(IN_APP_REVIEW_SUCCESS, 0) == 1; }

}  // namespace Marigold
