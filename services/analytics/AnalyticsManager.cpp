/*
 * Turns the course of a mainline level into start, end and hint events, with play time and counts
 * kept per level in local storage. LevelStart sets the clock, LevelPause(true) adds the span since
 * then and stores the total, LevelPause(false) sets the clock again, and LevelEnd adds the last
 * span and sends the total. A pause has to be followed by a resume before the next pause or end,
 * since only a start or a resume moves the clock.
 */
#include "services/analytics/AnalyticsManager.h"

#include <cmath>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "game/data/PlayerDataManager.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/StandIn.h"
#include "services/common/TimeUtil.h"

namespace Marigold {
namespace {

using Loom::LogKit;

Loom::LocalStorageKit* Storage() { return Loom::App::LocalStorage(); }

std::string Key(const char* prefix, int level) { return prefix + Engine::FormatInt(level); }

// Without local storage a count reads as 0 and SetInt drops the write; the level events are still
// sent.
int GetInt(const std::string& key) {
  auto* storage = Storage();
  return storage ? storage->GetData(key, 0) : 0;
}
void SetInt(const std::string& key, int value) {
  if (auto* storage = Storage()) storage->SetData(key, value);
}

double Now() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->RealtimeSinceStartup() : 0.0;
}

int CurrentLevel() { return PlayerDataManager::Instance().CurrMainlineLevel(); }

std::vector<std::string>& LogLines() {
  static std::vector<std::string> logs;
  return logs;
}

}  // namespace

void AnalyticsManager::Initialize() { Singleton::Initialize(); }

int AnalyticsManager::Elapsed() const {
  if (!_levelStartTime) return 0;
  // From 12.5 s to 14.75 s gives 2250; without a runtime Now() is 0, and a negative span counts as
  // 0.
  double milliseconds = (Now() - *_levelStartTime) * 1000.0;
  return milliseconds > 0 ? static_cast<int>(milliseconds) : 0;
}

void AnalyticsManager::LevelStart(const LevelConfigData& levelData, bool isContinue, bool hasHistoryData) {
  _levelTime = 0;
  _levelStartTime = Now();
  _levelStartTimeText = Third::TimeUtil::GetFormatCurrentTime();
  int level = CurrentLevel();
  int count = GetInt(Key(CurMainlinePlayedCount, level));
  // A continued level goes on from the stored time and is not counted as another start; a fresh
  // start clears the time and adds one.
  if (isContinue) {
    _levelTotalTime = GetInt(Key(CurMainlinePlayTime, level));
  } else {
    _levelTotalTime = 0;
    SetInt(Key(CurMainlinePlayTime, level), 0);
    ++count;
  }
  SetInt(Key(CurMainlinePlayedCount, level), count);
  // The second fresh start raises the count from 1 to 2 and is a replay, unless a history file
  // exists.
  bool isReplay = !hasHistoryData && count > 1;
  Third::Analytics::LevelStart("main", levelData.assetId, levelData.assetId, levelData.levelIdx, isReplay, isContinue);
}

void AnalyticsManager::LevelPause(bool isPause) {
  if (isPause) {
    int elapsed = Elapsed();
    _levelTime += elapsed;
    _levelTotalTime += elapsed;
    SetInt(Key(CurMainlinePlayTime, CurrentLevel()), _levelTotalTime);
  } else {
    // Time spent paused stays out of the total: 10 s of play, a pause and 5 s more end as 15000
    // ms.
    _levelStartTime = Now();
    _levelStartTimeText = Third::TimeUtil::GetFormatCurrentTime();
  }
  LogKit::I("[AnalyticsMgr] LevelPause: _levelTime: " + Engine::FormatInt(_levelTime) +
            " _levelTotalTime: " + Engine::FormatInt(_levelTotalTime) + " _levelStartTime: " + _levelStartTimeText);
}

void AnalyticsManager::SetLevelStartPatchNumber(int foundPatchCount) { _levelStartPatchNumber = foundPatchCount; }

Third::ELevelResult AnalyticsManager::ResultCode(const std::string& result) {
  if (result == "success") return Third::ELevelResult::success;
  if (result == "fail") return Third::ELevelResult::fail;
  if (result == "exit") return Third::ELevelResult::exit;
  return Third::ELevelResult::timeout;
}

void AnalyticsManager::LevelEnd(const std::string& result, const LevelConfigData* runningLevel, int foundPatchCount) {
  if (!runningLevel) {
    LogKit::E("[AnalyticsMgr] LevelEnd " + result + ": no running level; nothing is sent");
    return;
  }
  // On success the player's current level is taken to have moved on already: when it reads 8, the
  // finished level is 7, and the keys of 7 are used.
  int level = CurrentLevel() - (result == "success" ? 1 : 0);
  int elapsed = Elapsed();
  _levelTime += elapsed;
  _levelTotalTime += elapsed;
  SetInt(Key(CurMainlinePlayTime, level), _levelTotalTime);

  // Success or failure clears the level's stored revives; another result adds this attempt's to
  // them, so 1 stored and 2 new give 3. ReviveTimes may be cleared only after it has been added.
  std::string reviveKey = Key(CurMainlineReviveTimes, level);
  if (result == "success" || result == "fail")
    SetInt(reviveKey, 0);
  else
    SetInt(reviveKey, GetInt(reviveKey) + ReviveTimes);
  ReviveTimes = 0;

  int count = GetInt(Key(CurMainlinePlayedCount, level));
  const std::string& assetId = runningLevel->assetId;
  Third::Analytics::LevelEnd("main", assetId, assetId, level, ResultCode(result), _levelTotalTime, foundPatchCount,
                             foundPatchCount, count > 1);
}

void AnalyticsManager::EarnVirtualCurrency(const std::string& itemCategory, int value,
                                           const LevelConfigData* runningLevel) {
  if (!runningLevel) {
    LogKit::E("[AnalyticsMgr] EarnVirtualCurrency " + itemCategory + ": no running level; nothing is sent");
    return;
  }
  const std::string& assetId = runningLevel->assetId;
  // The balance adds the earned hints to those held, so the call belongs before they are credited:
  // 5 held and 3 earned give 8.
  Third::Analytics::EarnVirtualCurrency("hints", value, value + PlayerDataManager::Instance().HintsNumber(),
                                        itemCategory, assetId, assetId, assetId, nullptr);
}

void AnalyticsManager::SpendVirtualCurrency(const LevelConfigData* runningLevel) {
  if (!runningLevel) {
    LogKit::E("[AnalyticsMgr] SpendVirtualCurrency: no running level; nothing is sent");
    return;
  }
  const std::string& assetId = runningLevel->assetId;
  // Taken as it stands at the call; the spent hint is not subtracted here.
  int balance = PlayerDataManager::Instance().HintsNumber();
  Third::Params parameters{{"virtual_currency_name", "hints"},
                           {"item_category", "hints"},
                           {"level_name", assetId},
                           {"value", 1},
                           {"balance", balance}};
  LogKit::I("[AnalyticsMgr] SpendVirtualCurrency: " + DumpData(parameters));
  Third::Analytics::Track("spend_virtual_currency", parameters);
  Third::Analytics::SpendVirtualCurrency("hints", 1, balance, "hints", assetId, assetId, assetId, nullptr);
}

std::string AnalyticsManager::DumpData(const Third::Params& map) {
  std::string text = "\n";
  for (const auto& [key, value] : map) text += key + " : " + value.ToText() + "\n";
  return text;
}

void AnalyticsManager::AddLog(const std::string& log) {
  if (!Storage() || !PlayerDataManager::Instance().IsOpenDeveloperMode()) return;
  // Masked before it is kept, so both readers of the log give the masked text.
  LogLines().push_back(Engine::Sdk::MaskIdentifiers(log));
}

std::vector<std::string> AnalyticsManager::GetLogs(int startIndex) {
  const auto& logs = LogLines();
  // A negative index reads from the first line; one at or past the end gives an empty list.
  if (startIndex < 0) startIndex = 0;
  if (startIndex >= static_cast<int>(logs.size())) return {};
  return {logs.begin() + startIndex, logs.end()};
}

const std::vector<std::string>& AnalyticsManager::Logs() { return LogLines(); }

void AnalyticsManager::ResetForTests() {
  ReviveTimes = 0;
  _levelStartTime.reset();
  _levelStartTimeText.clear();
  _levelTime = _levelTotalTime = _levelStartPatchNumber = 0;
  LogLines().clear();
}

}  // namespace Marigold
