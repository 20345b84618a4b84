#pragma once
// Unix timestamps and a duration text. A DateTime is a clock value: its time since the epoch is
// read as-is, without a time zone (Now() is the local clock, GetDateTime() the UTC clock).
#include <chrono>
#include <cstdint>
#include <string>

namespace Loom::Utility::Time {

using DateTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

// The current local time.
DateTime Now();
// Whole seconds from 1970-01-01 00:00:00 UTC to now.
std::int32_t GetTimestamp();
std::int64_t Timestamp();
// Seconds, with fraction, from 1970-01-01 00:00:00 to the clock value.
double GetTimestamp(DateTime dateTime);
// 1970-01-01 00:00:00 plus timeStamp seconds.
DateTime GetDateTime(std::int64_t timeStamp);
// "1天2小时3分钟4秒", leaving out the parts that are zero; "" for 0.
std::string ToString(int seconds);

}  // namespace Loom::Utility::Time
