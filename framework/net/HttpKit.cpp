/*
 * Builds web requests, sends them and unwraps the replies in layers. Get and Post prepare the
 * request and hand it to Exchange, which logs the outcome and turns a failure into nullopt. The
 * string and binary calls take the body out of that response. The JSON calls build on the string
 * calls but throw when there is no JSON object, and the WithDecrypto calls also open the encrypted
 * "data". Default headers and the origins they are tied to sit in two maps that AddHeader and
 * RemoveHeader change together and RequestHeaders reads for each request.
 */
#include "framework/net/HttpKit.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/core/Utility.h"
#include "framework/core/UtilityJson.h"
#include "framework/net/CryptoAES.h"
#include "framework/net/StorageServer.h"
#include "platform/core/Json.h"
#include "platform/sdk/Network.h"
#include "platform/web/WebTask.h"

namespace Loom {
namespace {

using Engine::Web::Response;

// "scheme://host:port", lower case, with the scheme's default port filled in; "" for a URL that
// names no host.
std::string Origin(std::string_view url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return "";
  std::string scheme(url.substr(0, schemeEnd));
  std::string_view authority = url.substr(schemeEnd + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // Anything up to the last "@" is user information, not host: "name@host" leaves "host". Kept, it
  // would make the same server look like a different origin.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string host(authority);
  std::string port;
  // A colon followed by a later "]" belongs to a bracketed IPv6 host, not to a port. "[a:b]"
  // therefore stays whole, while "[a:b]:8080" is split into "[a:b]" and "8080".
  if (const auto colon = host.rfind(':'); colon != std::string::npos && host.find(']', colon) == std::string::npos) {
    port = host.substr(colon + 1);
    host.erase(colon);
  }
  auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  // Lower case must come before the default port is chosen, because the scheme is compared with
  // "https" and "http". "HTTPS" with "Host" and no port then equals "https" with "host" and port
  // 443.
  scheme = lower(scheme);
  host = lower(host);
  if (host.empty()) return "";
  if (port.empty()) port = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
  return scheme + "://" + host + ":" + port;
}

// Masks the value under each "jwt_token" key at any depth, whatever its type, and changes the
// document in place, so callers pass a copy meant for the log.
void Redact(nlohmann::json& value) {
  if (value.is_object()) {
    for (auto& [key, member] : value.items()) {
      if (key == "jwt_token")
        member = "***";
      else
        Redact(member);
    }
  } else if (value.is_array()) {
    for (auto& element : value) Redact(element);
  }
}

// The body of a finished exchange as text or bytes; nullopt when the exchange failed.
template <class Body>
Engine::Task<std::optional<Body>> BodyOf(Engine::Task<std::optional<Response>> exchange) {
  auto pending = std::move(exchange);
  auto response = co_await std::move(pending);
  if (!response) co_return std::nullopt;
  // Building from iterators lets the same code fill a string or a byte vector. An empty body gives
  // an empty value, not nullopt, so the two outcomes stay distinct.
  co_return Body(response->body.begin(), response->body.end());
}

// Makes the kit and installs the server copy of local storage, which talks through it.
class HttpKitMaker : public IKitMaker<HttpKit> {
 public:
  std::shared_ptr<HttpKit> Make() override { return std::make_shared<HttpKit>(); }
  void Init(HttpKit&, const std::shared_ptr<ILogger>&) override { StorageServer::Install(); }
};

}  // namespace

IKitMaker<HttpKit>& HttpKit::Maker() {
  static HttpKitMaker maker;
  return maker;
}

bool HttpKit::HasNetwork() const {
  const bool reachable = Engine::Sdk::Network::IsReachable();
  LogKit::I(reachable ? "Network is reachable." : "Network is unreachable.");
  return reachable;
}

void HttpKit::AddHeader(const std::string& key, const std::string& value, std::string_view onlyForOrigin) {
  _defaultHeaders[key] = value;
  // Adding a key again replaces its scope as well as its value: without an origin, a header that
  // was tied to one goes to every URL. An origin that names no host is stored as "", which
  // RequestHeaders matches with nothing.
  if (onlyForOrigin.empty())
    _headerOrigins.erase(key);
  else
    _headerOrigins[key] = Origin(onlyForOrigin);
}

void HttpKit::RemoveHeader(const std::string& key) {
  _defaultHeaders.erase(key);
  _headerOrigins.erase(key);
}

std::string HttpKit::EscapeQuery(std::string_view text) {
  std::string escaped = Utility::Url::Escape(text);
  // Turns the escaped form of a space into "+", so "a b" becomes "a+b" when Escape writes the
  // space as "%20". The search resumes just behind the "+" it put in.
  for (std::size_t at = escaped.find("%20"); at != std::string::npos; at = escaped.find("%20", at + 1))
    escaped.replace(at, 3, "+");
  return escaped;
}

std::string HttpKit::UrlAppendParams(const std::string& url, const std::optional<StringMap>& queryDict) {
  // Without parameters the URL comes back unchanged, with no bare "?" at its end.
  if (!queryDict || queryDict->empty()) return url;
  std::string query;
  for (const auto& [key, value] : *queryDict) {
    if (!query.empty()) query += '&';
    query += EscapeQuery(key) + "=" + EscapeQuery(value);
  }
  // A query already in the URL is continued: with id = 7, "/list" becomes "/list?id=7" and
  // "/list?p=1" becomes "/list?p=1&id=7".
  return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
}

std::vector<Engine::Web::Header> HttpKit::RequestHeaders(const std::string& url,
                                                         const std::optional<StringMap>& headers) const {
  // Later writes win: first the JSON content type, then the default headers, then the caller's
  // own. The caller's headers are not subject to the origin check.
  StringMap merged;
  merged["Content-type"] = "application/json";
  const std::string origin = Origin(url);
  for (const auto& [key, value] : _defaultHeaders) {
    auto scoped = _headerOrigins.find(key);
    // The empty origin needs its own test: a request URL without a host also gives "", and the two
    // would otherwise compare as equal and let the header through.
    if (scoped != _headerOrigins.end() && (scoped->second.empty() || scoped->second != origin)) continue;
    merged[key] = value;
  }
  if (headers)
    for (const auto& [key, value] : *headers) merged[key] = value;
  std::vector<Engine::Web::Header> list;
  for (auto& [key, value] : merged) list.push_back({key, value});
  return list;
}

std::string HttpKit::RedactForLog(const std::string& text) {
  auto document = Engine::ParseJson(text);
  // Text that is not a JSON object or array is logged as it came. Anything else is serialized
  // again, so the log shows compact JSON rather than the exact text sent or received.
  if (document.is_discarded() || !document.is_structured()) return text;
  Redact(document);
  return Utility::Json::Serialize(document);
}

// Gives the callers of Get and Post one form of failure: a response that is not ok and a
// std::exception from the sending both end as nullopt after an error log. callerUrl is the URL
// before Get appended its parameters, so the receive line shows it without them.
Engine::Task<std::optional<Response>> HttpKit::Exchange(Engine::Web::Request request, std::string callerUrl) {
  try {
    auto sending = Engine::Web::SendAsync(std::move(request));
    Response response = co_await std::move(sending);
    if (!response.ok) LogKit::E(response.error);
    LogKit::I("Http: Receive==>" + callerUrl + " ," + LogKit::Body(RedactForLog(response.body)));
    // The test comes after the log line so that the body of a failed reply is logged too.
    if (!response.ok) co_return std::nullopt;
    co_return response;
  } catch (const std::exception& e) {
    LogKit::E(std::string("Http: ") + e.what());
  }
  co_return std::nullopt;
}

Engine::Task<std::optional<Response>> HttpKit::Get(std::string url, std::optional<StringMap> queryDict,
                                                   std::optional<StringMap> headers) {
  Engine::Web::Request request;
  request.method = "GET";
  request.url = UrlAppendParams(url, queryDict);
  request.headers = RequestHeaders(request.url, headers);
  request.timeoutSeconds = _limits.getSeconds;
  LogKit::I("Http: Send==>" + request.url);
  // Get is no coroutine itself: the request is built and its log line written before it returns,
  // and the task it returns is Exchange's. The URL is moved only here, after its last use.
  return Exchange(std::move(request), std::move(url));
}

Engine::Task<std::optional<Response>> HttpKit::Post(std::string url, std::optional<StringMap> postData,
                                                    std::optional<StringMap> headers) {
  // Null data sends nothing and gives an already completed task with nullopt, which the caller
  // cannot tell from a failed exchange. An empty map is still sent.
  if (!postData) {
    Engine::CompletionSource<std::optional<Response>> none;
    none.TrySetResult(std::nullopt);
    return none.GetTask();
  }
  Engine::Web::Request request;
  request.method = "POST";
  request.url = url;
  request.body = Utility::Json::Serialize(nlohmann::ordered_json(*postData));
  request.headers = RequestHeaders(url, headers);
  // Unlike Get, a post sets the overall timeout to 0 and takes its limit from postIdleSeconds.
  request.timeoutSeconds = 0;
  request.idleTimeoutSeconds = _limits.postIdleSeconds;
  LogKit::I("Http: Send==>" + url + " ," + LogKit::Body(RedactForLog(request.body)));
  return Exchange(std::move(request), std::move(url));
}

Engine::Task<std::optional<std::string>> HttpKit::GetString(std::string url, std::optional<StringMap> queryDict,
                                                            std::optional<StringMap> headers) {
  return BodyOf<std::string>(Get(std::move(url), std::move(queryDict), std::move(headers)));
}

Engine::Task<std::optional<std::vector<std::uint8_t>>> HttpKit::GetBinary(std::string url,
                                                                          std::optional<StringMap> queryDict,
                                                                          std::optional<StringMap> headers) {
  return BodyOf<std::vector<std::uint8_t>>(Get(std::move(url), std::move(queryDict), std::move(headers)));
}

Engine::Task<std::optional<std::string>> HttpKit::PostString(std::string url, std::optional<StringMap> postData,
                                                             std::optional<StringMap> headers) {
  return BodyOf<std::string>(Post(std::move(url), std::move(postData), std::move(headers)));
}

Engine::Task<std::optional<std::vector<std::uint8_t>>> HttpKit::PostBinary(std::string url,
                                                                           std::optional<StringMap> postData,
                                                                           std::optional<StringMap> headers) {
  return BodyOf<std::vector<std::uint8_t>>(Post(std::move(url), std::move(postData), std::move(headers)));
}

// Turns the nullopt of a failed exchange, or an empty body, into an exception, so the JSON calls
// return an object or fail their task. A discarded parse is no object either and ends in the
// second throw.
nlohmann::json HttpKit::ParseObject(const std::optional<std::string>& text, const std::string& url) {
  if (!text || text->empty()) throw std::runtime_error("GetJson " + url + " failed");
  auto document = Engine::ParseJson(*text);
  if (!document.is_object()) throw std::runtime_error("GetJson " + url + ": the reply is not a JSON object");
  return document;
}

Engine::Task<nlohmann::json> HttpKit::GetJson(std::string url, std::optional<StringMap> queryDict,
                                              std::optional<StringMap> headers) {
  // The URL is copied rather than moved, because ParseObject needs it for its error text after the
  // wait.
  auto exchange = GetString(url, std::move(queryDict), std::move(headers));
  auto text = co_await std::move(exchange);
  co_return ParseObject(text, url);
}

Engine::Task<nlohmann::json> HttpKit::PostJson(std::string url, std::optional<StringMap> postData,
                                               std::optional<StringMap> headers) {
  auto exchange = PostString(url, std::move(postData), std::move(headers));
  auto text = co_await std::move(exchange);
  co_return ParseObject(text, url);
}

// Brings the code to one text form, so that 0 and "0" both compare equal to "0". A missing code
// gives "", which callers do not take for success; other types give their JSON text, such as
// "true".
std::string HttpKit::ErrorCode(const nlohmann::json& reply) {
  auto code = reply.find("err_code");
  if (code == reply.end()) return "";
  if (code->is_string()) return code->get<std::string>();
  if (code->is_number_integer()) return std::to_string(code->get<long long>());
  return code->dump();
}

nlohmann::json HttpKit::OpenEnvelope(nlohmann::json reply) {
  // Replies with another code, or with none, pass through unopened, so callers must check
  // ErrorCode before they rely on "data" being an object.
  if (ErrorCode(reply) != "0") return reply;
  // The iterator points into the reply, so the assignment below swaps the encrypted text for the
  // decrypted object in place and leaves the other members, err_code included, as they were.
  auto data = reply.find("data");
  if (data == reply.end() || !data->is_string()) throw std::runtime_error("the gateway reply has no enveloped data");
  const std::string plain = CryptoAES::Decrypt(data->get<std::string>());
  LogKit::I("decrypt data: " + LogKit::Body(RedactForLog(plain)));
  auto payload = Engine::ParseJson(plain);
  if (!payload.is_object()) throw std::runtime_error("the gateway's enveloped data is not a JSON object");
  *data = std::move(payload);
  return reply;
}

Engine::Task<nlohmann::json> HttpKit::GetJsonWithDecrypto(std::string url, std::optional<StringMap> queryDict,
                                                          std::optional<StringMap> headers) {
  auto exchange = GetJson(std::move(url), std::move(queryDict), std::move(headers));
  auto reply = co_await std::move(exchange);
  // Bad Base64, bad padding or a payload that is no object throws from here and fails the task,
  // just as a failed exchange does.
  co_return OpenEnvelope(std::move(reply));
}

Engine::Task<nlohmann::json> HttpKit::PostJsonWithDecrypto(std::string url, std::optional<StringMap> postData,
                                                           std::optional<StringMap> headers) {
  StringMap envelope;
  // The whole map becomes one encrypted string, so the server sees a single "data" member in place
  // of the fields. Null data leaves the envelope empty but still posts it, unlike Post, which
  // sends nothing for null.
  if (postData) envelope["data"] = CryptoAES::Encrypt(Utility::Json::Serialize(nlohmann::ordered_json(*postData)));
  auto exchange = PostJson(std::move(url), std::move(envelope), std::move(headers));
  auto reply = co_await std::move(exchange);
  co_return OpenEnvelope(std::move(reply));
}

}  // namespace Loom
