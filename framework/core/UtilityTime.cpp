/*
 * Reads the system clock as Unix seconds or as a DateTime, and splits a count of seconds into day,
 * hour, minute and second parts.
 */
#include "framework/core/UtilityTime.h"

#include <ctime>

#include "framework/core/Format.h"
#include "platform/core/Numbers.h"

namespace Loom::Utility::Time {
namespace {

std::chrono::seconds LocalOffset(std::time_t at) {
  std::tm local{};
  localtime_r(&at, &local);
  return std::chrono::seconds(local.tm_gmtoff);
}

std::string Part(int value, const char* unit) { return value != 0 ? Engine::FormatInt(value) + unit : ""; }

}  // namespace

DateTime Now() {
  auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
  // The offset in force at this instant is added, daylight saving included, so in a UTC+8 zone
  // GetTimestamp(Now()) is 28800 above Timestamp().
  return now + LocalOffset(std::chrono::system_clock::to_time_t(now));
}

std::int32_t GetTimestamp() {
  return static_cast<std::int32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

std::int64_t Timestamp() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double GetTimestamp(DateTime dateTime) { return std::chrono::duration<double>(dateTime.time_since_epoch()).count(); }

DateTime GetDateTime(std::int64_t timeStamp) { return DateTime(std::chrono::seconds(timeStamp)); }

// Each remainder drops the larger units first: 90061 is 86400 + 3600 + 60 + 1 and gives
// "1天1小时1分钟1秒", while 3600 gives just "1小时".
std::string ToString(int seconds) {
  int days = seconds / 86400;
  int hours = seconds % 86400 / 3600;
  int minutes = seconds % 3600 / 60;
  int secs = seconds % 60;
  auto d = Part(days, "天"), h = Part(hours, "小时"), m = Part(minutes, "分钟"), s = Part(secs, "秒");
  return Format("{0}{1}{2}{3}", {d, h, m, s});
}

}  // namespace Loom::Utility::Time
