/*
 * Keeps one process-wide gateway record and the HTTP kit's "Authorization" header in step.
 * GetGateway publishes a parsed record and SetJwtToken swaps in a newer token; both pass the token
 * to PointHeaderAt. UpdateStorageToken fetches a token and hands it to SetJwtToken, and
 * AddJwtTokenTimer repeats that at a fixed interval.
 */
#include "framework/net/Gateway.h"

#include <stdexcept>
#include <utility>

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "framework/net/HttpKit.h"
#include "framework/res/GameSetting.h"

namespace Loom {
namespace {

constexpr const char* kAuthorization = "Authorization";

Gateway::Clock& TheClock() {
  static Gateway::Clock clock;
  return clock;
}

// An empty function stands for the steady clock, so SetClock needs no special case for null.
std::chrono::steady_clock::time_point Now() { return TheClock() ? TheClock()() : std::chrono::steady_clock::now(); }

// Visits the members in their order with their JSON names.
template <class Record, class Visit>
void ForEachMember(Record& r, Visit visit) {
  // from_json and ToJson both run through this list, so a field left out here is neither read nor
  // written.
  visit("min_app_version", r.min_app_version);
  visit("max_app_version", r.max_app_version);
  visit("min_gamepackage_version", r.min_gamepackage_version);
  visit("max_gamepackage_version", r.max_gamepackage_version);
  visit("cdn_url", r.cdn_url);
  visit("cdn_fallback_url", r.cdn_fallback_url);
  visit("is_review", r.is_review);
  visit("jwt_token", r.jwt_token);
  visit("jwt_token_expire", r.jwt_token_expire);
  visit("storage_version", r.storage_version);
}

// The token goes to the gateway's origin only; without a gateway host it goes nowhere.
void PointHeaderAt(const std::string& token) {
  auto* http = App::Http();
  if (http == nullptr) {
    LogKit::E("[Gateway] there is no HTTP kit to carry the token");
    return;
  }
  const std::string host = GameSettingData::GetHost();
  // A missing host also removes the header, since a token set earlier would otherwise stay among
  // the defaults.
  if (token.empty() || host.empty()) {
    if (!token.empty()) LogKit::E("[Gateway] no gateway host: the token goes with no request");
    http->RemoveHeader(kAuthorization);
    return;
  }
  http->AddHeader(kAuthorization, token, host);
}

}  // namespace

std::shared_ptr<Gateway> Gateway::gateway;

// nlohmann::json sorts its keys, so the member order survives only in the ordered object that
// ToJson returns.
void to_json(nlohmann::json& json, const Gateway& record) { json = nlohmann::json(record.ToJson()); }

void from_json(const nlohmann::json& json, Gateway& record) {
  ForEachMember(record, [&](const char* name, auto& member) {
    // A missing or null field keeps the member's default. A value of the wrong type, such as text
    // for jwt_token_expire, throws, which makes TryDeserialize reject the whole record.
    if (auto found = json.find(name); found != json.end() && !found->is_null()) found->get_to(member);
  });
}

nlohmann::ordered_json Gateway::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  ForEachMember(*this, [&](const char* name, const auto& member) { json[name] = member; });
  return json;
}

Gateway* Gateway::GetGateway(std::optional<std::string_view> json) {
  if (!json || json->empty()) return gateway.get();
  auto record = Utility::Json::TryDeserialize<Gateway>(*json);
  // Replacing the record frees the old one unless a shared_ptr copy is held, so a raw pointer from
  // an earlier call must not be kept across a parse.
  gateway = record ? std::make_shared<Gateway>(std::move(*record)) : nullptr;
  if (gateway) PointHeaderAt(gateway->jwt_token);
  return gateway.get();
}

void Gateway::SetJwtToken(const std::string& token) {
  if (token.empty()) return;
  if (gateway) gateway->jwt_token = token;
  // The header takes the token even when no record has been published.
  PointHeaderAt(token);
}

void Gateway::Description() {
  if (!gateway) {
    LogKit::I("null");
    return;
  }
  auto json = gateway->ToJson();
  // Only the JSON copy is masked; the record keeps its token.
  json["jwt_token"] = "***";
  LogKit::I(Utility::Json::Serialize(json));
}

Engine::Task<void> Gateway::UpdateStorageToken() {
  auto* http = App::Http();
  if (http == nullptr) throw std::runtime_error("[Gateway] there is no HTTP kit");
  const std::string host = GameSettingData::GetHost();
  if (host.empty()) throw std::runtime_error("[Gateway] no gateway host to refresh the token at");
  auto exchange = http->GetJsonWithDecrypto(host + kRefreshPath);
  const nlohmann::json reply = co_await std::move(exchange);
  const std::string code = HttpKit::ErrorCode(reply);
  // For code "0" OpenEnvelope has already replaced "data" with the decrypted object, or thrown, so
  // at("data") finds an object here.
  if (code == "0") {
    // An absent or empty token leaves the old one (SetJwtToken ignores it).
    const auto& data = reply.at("data");
    auto token = data.find("jwt_token");
    if (token != data.end() && token->is_string()) SetJwtToken(token->get<std::string>());
    LogKit::I("更新jwt_token成功");
  } else if (code == "2" || code == "3") {
    if (auto* event = App::Event()) event->DispatchEvent(BuiltinEventDefine::Gateway::TokenInvalid);
  } else {
    LogKit::E(code);
  }
}

Engine::Task<void> Gateway::AddJwtTokenTimer() {
  // A lifetime of 7200 gives 6600 seconds between refreshes. Without a record the lifetime counts
  // as 0, which gives -600 and ends the timer at once.
  const long long interval = (gateway ? gateway->jwt_token_expire : 0) - static_cast<long long>(kRefreshMargin);
  if (interval <= 0) {
    LogKit::E("token过期时间过短");
    co_return;
  }
  for (;;) {
    // The deadline is set anew after each refresh, so the time a refresh takes is added to the
    // period.
    const auto deadline = Now() + std::chrono::seconds(interval);
    auto waiting = Engine::WaitUntil([deadline] { return Now() >= deadline; });
    co_await waiting;
    auto refresh = UpdateStorageToken();
    co_await std::move(refresh);  // a failed refresh ends the timer
  }
}

void Gateway::SetClock(Clock clock) { TheClock() = std::move(clock); }

}  // namespace Loom
