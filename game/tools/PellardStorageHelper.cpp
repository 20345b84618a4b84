/*
 * Talks to the review service over HTTP and keeps the last parsed list in allLevelsData. Both
 * requests build a URL, go through CreateRequest for transport and envelope checks, then parse the
 * envelope's data string as JSON in a second step. The from_json overloads decide which fields are
 * required: a missing one throws, and Parse turns that into nullopt. The read-outs look in the
 * kept list through Find, so before a first good fetch they give their no-record values.
 */
#include "game/tools/PellardStorageHelper.h"

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/Utility.h"
#include "game/tools/ToolToast.h"
#include "platform/core/Json.h"
#include "platform/core/Settings.h"
#include "platform/web/Web.h"

namespace Marigold {
namespace {

using Engine::CancellationToken;
using Engine::Task;
using Loom::LogKit;
using Loom::Utility::Url::Escape;

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kYellow{1, 0.92156863f, 0.015686275f, 1};

std::string BaseUrl() { return Engine::Settings::GetString(PellardStorageHelper::BaseUrlSetting); }

// The value parsed from JSON text; nullopt, with an error log, when it does not parse.
template <class T>
std::optional<T> Parse(const std::string& text) {
  // Also covers well-formed text with a missing required field or a wrong type, since those throw
  // during the conversion.
  try {
    return Engine::ParseJson(text).get<T>();
  } catch (const std::exception& e) {
    LogKit::E(std::string("Json Deserialize Error : ") + e.what());
    return std::nullopt;
  }
}

}  // namespace

void from_json(const nlohmann::json& json, PellardCommonAck& ack) {
  // Required, so a reply without a code fails to parse instead of keeping the default 0, which
  // means success.
  json.at("err_code").get_to(ack.err_code);
  ack.msg = json.value("msg", std::string());
  ack.data = json.value("data", std::string());
}

void from_json(const nlohmann::json& json, MetaData& meta) {
  // value() falls back just when the key is absent; a field of another type, such as a null
  // pass_count, throws and fails the whole list.
  meta.generation = json.value("generation", std::string());
  meta.pass_count = json.value("pass_count", 0);
  meta.updated = json.value("updated", std::string());
  meta.size = json.value("size", std::int64_t{0});
  meta.size_threshold = json.value("size_threshold", std::int64_t{0});
  meta.updated_timestamp = json.value("updated_timestamp", std::int64_t{0});
}

void from_json(const nlohmann::json& json, GetListAck& ack) {
  ack.data = json.at("data").get<std::map<std::string, MetaData>>();
  // Read as raw JSON so that null or a number becomes an empty generation, which
  // RequestPellardInfo rejects, instead of an exception.
  const auto& generation = json.value("generation", nlohmann::json());
  ack.generation = generation.is_string() ? generation.get<std::string>() : std::string();
}

void from_json(const nlohmann::json& json, SetMetaDataAck& ack) { json.at("pass_count").get_to(ack.pass_count); }

std::string PellardStorageHelper::ReviewKey(const std::string& assetId) {
  return "ManifestPackage_ArtPackage_" + assetId + ".version";
}

Task<std::optional<PellardCommonAck>> PellardStorageHelper::CreateRequest(std::string uri, std::string op,
                                                                          CancellationToken token) {
  Engine::Web::Request request;
  request.url = std::move(uri);
  request.method = op == "POST" ? "POST" : "GET";
  if (request.method == "POST") request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
  request.timeoutSeconds = RequestTimeout;

  Engine::CompletionSource<Engine::Web::Response> source;
  // Checked before Send, so a token cancelled earlier starts no request.
  token.ThrowIfCancellationRequested();
  auto handle = Engine::Web::Send(
      std::move(request), [source](const Engine::Web::Response& response) mutable { source.TrySetResult(response); });
  // The response callback and this one complete the same source, so cancelling ends the await
  // below without waiting for a response.
  auto registration = token.Register([source, handle]() mutable {
    handle->Abort();
    source.TrySetCanceled();
  });
  auto task = source.GetTask();
  Engine::Web::Response response = co_await std::move(task);

  if (!response.ok) {
    LogKit::E("Pellard Storage 网络错误: " + response.error);
    co_return std::nullopt;
  }
  LogKit::I("Pellard Storage 接收成功: " + LogKit::Body(response.body));
  auto ack = Parse<PellardCommonAck>(response.body);
  if (!ack || ack->err_code != 0) co_return std::nullopt;
  co_return ack;
}

Task<bool> PellardStorageHelper::RequestPellardInfo(CancellationToken token) {
  std::string uri = BaseUrl() + "/ho/fs?act=get_list&platform=" + Platform + "&op_type=all";
  auto ack = co_await CreateRequest(std::move(uri), "GET", token);
  if (!ack) co_return false;
  LogKit::I(" 拉取到的最新数据 PellardCommonAck " + LogKit::Body(ack->data));
  auto list = Parse<GetListAck>(ack->data);
  if (!list) {
    ToolToast::Show("数据解析错误");
    co_return false;
  }
  // Reached only with a parsed list, so a failed request or unreadable reply leaves the earlier
  // records in place.
  allLevelsData = std::move(*list);
  if (allLevelsData.generation.empty()) {
    ToolToast::Show("数据错误");
    co_return false;
  }
  co_return true;
}

Task<int> PellardStorageHelper::ChangePassCountMeta(std::string assetID, std::string generation, int diffPassCount,
                                                    CancellationToken token) {
  // Kept unescaped for the map lookup after the reply; the URL gets an escaped copy.
  std::string key = ReviewKey(assetID);
  auto reviewer = Loom::App::GetData<std::string>("operator_name");
  std::string uri = Loom::Format(
      "{0}/ho/fs?act=set_pass_count&platform={1}&filename={2}&generation={3}"
      "&pass_coun_diff_num={4}&operator={5}",
      {BaseUrl(), Platform, Escape(key), Escape(generation), Escape(std::to_string(diffPassCount)), Escape(reviewer)});
  auto ack = co_await CreateRequest(std::move(uri), "POST", token);
  // Success is announced only once the new count has been read from the reply.
  auto changed = ack ? Parse<SetMetaDataAck>(ack->data) : std::nullopt;
  if (!changed) {
    ToolToast::Show("操作失败");
    co_return 0;
  }
  ToolToast::Show("操作成功");
  // The kept record takes the service's count, so GetLevelPassCount and the list filter follow the
  // change without a new fetch; a level without a record is not added.
  if (allLevelsData.data) {
    auto it = allLevelsData.data->find(key);
    if (it != allLevelsData.data->end()) it->second.pass_count = changed->pass_count;
  }
  co_return changed->pass_count;
}

// The pointer leads into allLevelsData, so it must not be held across a fetch, which replaces the
// map.
const MetaData* PellardStorageHelper::Find(const std::string& psdID) const {
  if (!allLevelsData.data) return nullptr;
  auto it = allLevelsData.data->find(ReviewKey(psdID));
  return it == allLevelsData.data->end() ? nullptr : &it->second;
}

int PellardStorageHelper::GetLevelPassCount(const std::string& psdID) const {
  const auto* meta = Find(psdID);
  return meta ? meta->pass_count : MissingPassCount;
}

std::string PellardStorageHelper::GetLevelUpdatedTime(const std::string& psdID) const {
  const auto* meta = Find(psdID);
  return meta ? meta->updated : std::string();
}

std::int64_t PellardStorageHelper::GetLevelUpdatedTimestamp(const std::string& psdID) const {
  const auto* meta = Find(psdID);
  return meta ? meta->updated_timestamp : 0;
}

std::pair<float, Color> PellardStorageHelper::GetLevelABSize(const std::string& psdID) const {
  const auto* meta = Find(psdID);
  if (!meta) return {-1.0f, kYellow};
  // A size of 3145728 bytes gives 3 MB; with a threshold of 2097152 it is red, while a size equal
  // to its threshold is green.
  float megabytes = static_cast<float>(static_cast<double>(meta->size) / 1024.0 / 1024.0);
  return {megabytes, meta->size > meta->size_threshold ? kRed : kGreen};
}

}  // namespace Marigold
