#pragma once
// The gateway record and its token. The gateway is the game server's HTTP front on the host of
// the settings asset (GameSettingData::GetHost); its record carries the access token (a JWT) that
// every later gateway request sends as the whole value of the default header "Authorization" of
// App::Http. The header goes to the gateway's origin only, and the token is never logged.
//
//   Gateway::GetGateway(recordText);        // parse, publish, set the header
//   co_await Gateway::UpdateStorageToken(); // one refresh ("/idle/jwt/refresh_jwt")
//   Gateway::AddJwtTokenTimer().Forget();   // refresh every jwt_token_expire - 600 seconds
//
// Nothing in the game fetches a record or starts the timer. Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Task.h"

namespace Loom {

class Gateway {
 public:
  // Paths on the gateway host.
  static constexpr const char* kGatewayPath = "/idle/gateway";
  static constexpr const char* kRefreshPath = "/idle/jwt/refresh_jwt";
  static constexpr const char* kStoragePath = "/idle/storage/storage";
  // Seconds before the token's end at which it is refreshed.
  static constexpr int kRefreshMargin = 600;

  std::string min_app_version;
  std::string max_app_version;
  std::string min_gamepackage_version;
  std::string max_gamepackage_version;
  std::string cdn_url;
  std::string cdn_fallback_url;
  std::string is_review;
  std::string jwt_token;
  std::int32_t jwt_token_expire = 0;  // the token's lifetime in seconds
  std::int32_t storage_version = 0;

  // The process-wide record: null until a record text is parsed, replaced whole by each parse.
  static std::shared_ptr<Gateway> gateway;

  // Parses the record text, publishes it (also a null result of an unparsable text) and points the
  // "Authorization" header at its token (removed when the record has none). A null or empty
  // text changes nothing. Returns the process-wide record.
  static Gateway* GetGateway(std::optional<std::string_view> json);
  // A new token for the record and the header; an empty token is ignored.
  static void SetJwtToken(const std::string& token);
  // One refresh. Err code "0" takes "data"."jwt_token"; "2" or "3" raise "GateTokenInvalid"
  // synchronously; any other code is logged. A failed exchange fails the task.
  static Engine::Task<void> UpdateStorageToken();
  // Refreshes every jwt_token_expire - 600 seconds of real time (fixed when it starts) until a
  // refresh fails; a lifetime of 600 seconds or less logs "token过期时间过短" and ends it.
  static Engine::Task<void> AddJwtTokenTimer();
  // Logs the record at info level, without the token.
  static void Description();

  // The record's JSON object, members in their order.
  nlohmann::ordered_json ToJson() const;

  // The clock the timer waits on (real time); tests replace it. Null restores the steady clock.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static void SetClock(Clock clock);
};

void to_json(nlohmann::json& json, const Gateway& record);
void from_json(const nlohmann::json& json, Gateway& record);

}  // namespace Loom
