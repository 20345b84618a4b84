#pragma once
// Level analytics: counts how often each mainline level was started, measures the
// play time of a level across pauses and application runs, counts revives, and sends the level
// start and level end events with that data through the analytics sink; it also sends the hint
// currency events and keeps its own developer-mode log.
//
// Play time is measured on the runtime's monotonic clock (seconds since start-up), so changes of
// the device's clock, time zone or summer time do not bend it.
//
// The operations that read the running level take it from their caller: `runningLevel` is the
// level state's LevelConfigData (null when no level runs: the call is logged and sends nothing)
// and `foundPatchCount` the number of found patches.
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Singleton.h"
#include "game/data/LevelConfigData.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/Params.h"

namespace Marigold {

class AnalyticsManager : public Loom::Singleton<AnalyticsManager> {
 public:
  // Storage keys: the prefix followed by the decimal level number.
  static constexpr const char* CurMainlinePlayedCount = "CurMainlinePlayedCount";
  static constexpr const char* CurMainlinePlayTime = "CurMainlinePlayTime";
  static constexpr const char* CurMainlineReviveTimes = "CurMainlineReviveTimes";

  // Revives used in the running level; the out-of-hearts popup adds to it.
  int ReviveTimes = 0;

  // Only the base initialisation.
  void Initialize() override;

  // The level's saved progress has been read: isContinue = usable saved progress exists,
  // hasHistoryData = a history file exists.
  void LevelStart(const LevelConfigData& levelData, bool isContinue, bool hasHistoryData);
  // The application is paused (true) or resumed (false) during the level.
  void LevelPause(bool isPause);
  // The play screen starts with that many patches found.
  void SetLevelStartPatchNumber(int foundPatchCount);
  // result: "success", "fail" or "exit" (any other text is sent as timeout, code 2).
  void LevelEnd(const std::string& result, const LevelConfigData* runningLevel, int foundPatchCount);
  // Hints earned for the category ("level_success", "show_ad", …).
  void EarnVirtualCurrency(const std::string& itemCategory, int value, const LevelConfigData* runningLevel);
  // One hint used: "spend_virtual_currency" and "SpendVirtualCurrency".
  void SpendVirtualCurrency(const LevelConfigData* runningLevel);

  // A line break, then per entry the key, " : ", the value's text and a line break.
  static std::string DumpData(const Third::Params& map);
  // The result code of a level end text.
  static Third::ELevelResult ResultCode(const std::string& result);

  // This class's developer-mode log: lines are kept only while developer mode is on.
  static void AddLog(const std::string& log);
  static std::vector<std::string> GetLogs(int startIndex);
  static const std::vector<std::string>& Logs();

  int LevelTime() const { return _levelTime; }
  int LevelTotalTime() const { return _levelTotalTime; }
  int LevelStartPatchNumber() const { return _levelStartPatchNumber; }

  // Back to a new process (the stored counters stay).
  void ResetForTests();

 private:
  friend class Loom::Singleton<AnalyticsManager>;
  AnalyticsManager() = default;

  // Milliseconds since the level was started or last resumed (0 before any start).
  int Elapsed() const;

  std::optional<double> _levelStartTime;  // seconds since start-up
  std::string _levelStartTimeText;        // the local date-time of that moment, for the log
  int _levelTime = 0;
  int _levelTotalTime = 0;
  int _levelStartPatchNumber = 0;
};

}  // namespace Marigold
