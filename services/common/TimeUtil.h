#pragma once
// Unix-epoch timestamps of the outside-service layer. A DateTime is read as it stands, without
// any zone conversion.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "framework/core/UtilityTime.h"
#include "platform/core/Numbers.h"

namespace Third {

namespace Detail {
// Seconds the local clock is ahead of UTC at that Unix time.
inline long LocalOffsetSeconds(std::time_t at) {
  std::tm local{};
  localtime_r(&at, &local);
  return local.tm_gmtoff;
}
}  // namespace Detail

struct TimeUtil {
  using DateTime = Loom::Utility::Time::DateTime;

  static constexpr int MIN_TO_SECOND = 60;
  static constexpr int HOUR_TO_MIN = 60;
  static constexpr int HOUR_TO_SECOND = 3600;
  static constexpr int DAY_TO_SECOND = 86400;
  // 100-nanosecond ticks per millisecond.
  static constexpr int TICK_TO_MILLISECOND = 10000;
  // Milliseconds from 0001-01-01 to 1970-01-01.
  static constexpr std::int64_t STAMP_1970_1_1 = 62135596800000;
  // 1970-01-01 00:00, as it stands.
  static constexpr DateTime UTC_START_TIME{};
  // 1970-01-01 00:00 UTC on the device's local clock.
  static inline const DateTime START_TIME = UTC_START_TIME + std::chrono::seconds(Detail::LocalOffsetSeconds(0));

  // 100-nanosecond ticks from 0001-01-01 to the date-time.
  static std::int64_t Ticks(DateTime dateTime) {
    return dateTime.time_since_epoch().count() * 10 + STAMP_1970_1_1 * TICK_TO_MILLISECOND;
  }
  // Milliseconds from 1970-01-01 to the date-time.
  static std::int64_t GetTimeStamp(DateTime dateTime) { return Ticks(dateTime) / TICK_TO_MILLISECOND - STAMP_1970_1_1; }
  // Unix milliseconds.
  static std::int64_t GetCurrentTimeStamp() {
    return GetTimeStamp(std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()));
  }
  // Unix seconds, rounded down. (Kept in 64 bits: 32 run out in 2038.)
  static std::int64_t GetCurrentTimeStampSecond() { return GetCurrentTimeStamp() / 1000; }
  static std::string GetTimeStampString(DateTime dateTime) { return Engine::FormatInt(GetTimeStamp(dateTime)); }
  static DateTime ConvertTimeSpanToDateTime(std::int64_t unixMilliseconds) {
    return UTC_START_TIME + std::chrono::milliseconds(unixMilliseconds);
  }
  // The local time as "yyyyMMddTHHmmss".
  static std::string GetFormatCurrentTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
  }
};

}  // namespace Third
