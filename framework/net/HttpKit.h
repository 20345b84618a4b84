#pragma once
// The framework's HTTP client (App::Http), over the engine's web requests. It adds what every
// exchange of the framework needs: the JSON content type, default headers, a time limit, the
// query string built from a map, log lines for every send and receive, and the result as the
// finished response, its text, its bytes or a parsed JSON object. The gateway envelope forms
// (GetJsonWithDecrypto, PostJsonWithDecrypto) decrypt the reply's "data" (see Gateway.h).
//
//   auto reply = co_await App::Http()->GetJson(url, StringMap{{"page", "2"}});
//
// Rules every request follows:
// - Headers in this order, a later value of a name replacing an earlier one: "Content-type"
//   "application/json", the default headers in insertion order, the per-call headers.
// - A default header added with an origin ("https://host:port") goes only to URLs of that origin:
//   the gateway's token never reaches another host.
// - TLS certificates are verified by the web layer (trusted chain, validity, host name).
// - Any failure (transport, time-out, a status outside 2xx, a refused certificate) is logged at
//   error level and gives nullopt; no operation throws into its caller except the JSON forms,
//   whose task fails.
// - Logged bodies have the value of every "jwt_token" member replaced by "***".
//
// Main thread only; every operation resumes on the main loop.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/KitMaker.h"
#include "platform/core/Task.h"
#include "platform/web/Web.h"

namespace Loom {

// Query, field and header maps, kept in insertion order.
using StringMap = nlohmann::ordered_map<std::string, std::string>;

class HttpKit {
 public:
  struct Limits {
    double getSeconds = 30;       // whole exchange of a GET
    double postIdleSeconds = 30;  // longest silence of a POST (a POST has no overall limit)
  };

  // What App makes at start-up: a new kit.
  static IKitMaker<HttpKit>& Maker();

  void SetLimits(Limits limits) { _limits = limits; }
  const Limits& GetLimits() const { return _limits; }

  // False only when the device reports the internet as unreachable; logs "Network is reachable."
  // or "Network is unreachable.".
  bool HasNetwork() const;

  // Adds the default header or replaces its value; with an origin it goes only to that origin.
  void AddHeader(const std::string& key, const std::string& value, std::string_view onlyForOrigin = {});
  // Removes the default header when present.
  void RemoveHeader(const std::string& key);
  const StringMap& DefaultHeaders() const { return _defaultHeaders; }

  // The URL with "?" (or "&" when it holds a "?") and the escaped pairs "key=value" joined by "&";
  // unchanged for a null or empty map. Escaping is UTF-8 percent-encoding with a space as "+".
  static std::string UrlAppendParams(const std::string& url, const std::optional<StringMap>& queryDict);
  static std::string EscapeQuery(std::string_view text);

  // The finished response of a successful exchange, or nullopt.
  Engine::Task<std::optional<Engine::Web::Response>> Get(std::string url, std::optional<StringMap> queryDict = {},
                                                         std::optional<StringMap> headers = {});
  Engine::Task<std::optional<std::string>> GetString(std::string url, std::optional<StringMap> queryDict = {},
                                                     std::optional<StringMap> headers = {});
  Engine::Task<std::optional<std::vector<std::uint8_t>>> GetBinary(std::string url,
                                                                   std::optional<StringMap> queryDict = {},
                                                                   std::optional<StringMap> headers = {});
  // Fails with "GetJson " + url + " failed" when there is no text, with the parser's error when
  // the text is not a JSON object.
  Engine::Task<nlohmann::json> GetJson(std::string url, std::optional<StringMap> queryDict = {},
                                       std::optional<StringMap> headers = {});

  // POSTs the compact JSON object of the field map ("{}" for an empty one); a null map sends
  // nothing and gives nullopt at once.
  Engine::Task<std::optional<Engine::Web::Response>> Post(std::string url, std::optional<StringMap> postData,
                                                          std::optional<StringMap> headers = {});
  Engine::Task<std::optional<std::string>> PostString(std::string url, std::optional<StringMap> postData,
                                                      std::optional<StringMap> headers = {});
  Engine::Task<std::optional<std::vector<std::uint8_t>>> PostBinary(std::string url, std::optional<StringMap> postData,
                                                                    std::optional<StringMap> headers = {});
  Engine::Task<nlohmann::json> PostJson(std::string url, std::optional<StringMap> postData,
                                        std::optional<StringMap> headers = {});

  // The gateway's envelope: the reply object with "data" decrypted and parsed when "err_code" is
  // "0", as received otherwise. A "0" reply whose "data" does not decrypt to a JSON object fails.
  Engine::Task<nlohmann::json> GetJsonWithDecrypto(std::string url, std::optional<StringMap> queryDict = {},
                                                   std::optional<StringMap> headers = {});
  // Sends {"data": Base64 of the encrypted JSON of the field map}, or "{}" for a null map.
  Engine::Task<nlohmann::json> PostJsonWithDecrypto(std::string url, std::optional<StringMap> postData,
                                                    std::optional<StringMap> headers = {});

  // "err_code" of a reply as text ("" when absent).
  static std::string ErrorCode(const nlohmann::json& reply);
  // The text with every "jwt_token" member of its JSON replaced by "***" (unchanged when it is
  // not JSON).
  static std::string RedactForLog(const std::string& text);

 private:
  std::vector<Engine::Web::Header> RequestHeaders(const std::string& url,
                                                  const std::optional<StringMap>& headers) const;
  Engine::Task<std::optional<Engine::Web::Response>> Exchange(Engine::Web::Request request, std::string callerUrl);
  static nlohmann::json ParseObject(const std::optional<std::string>& text, const std::string& url);
  static nlohmann::json OpenEnvelope(nlohmann::json reply);

  StringMap _defaultHeaders;
  StringMap _headerOrigins;  // header name -> the only origin it goes to
  Limits _limits;
};

}  // namespace Loom
