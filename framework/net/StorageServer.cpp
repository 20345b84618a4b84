/*
 * Keeps local storage and the gateway's copy in step through a version number. An upload sends a
 * snapshot and records the version the reply assigns; a download writes the server's data and then
 * records its version. CheckRemoteStorage compares the two versions and downloads only when the
 * local one is behind. Refusals by error code are logged or raised as events and let the task
 * complete normally, while a missing kit, host or gateway record and malformed replies fail it
 * with an exception.
 */
#include "framework/net/StorageServer.h"

#include <stdexcept>
#include <string>

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "framework/net/Gateway.h"
#include "framework/net/HttpKit.h"
#include "framework/res/GameSetting.h"
#include "platform/core/Numbers.h"

namespace Loom {
namespace {

HttpKit& Http() {
  auto* http = App::Http();
  if (!http) throw std::runtime_error("[Storage] there is no HTTP kit");
  return *http;
}

std::string StorageUrl() {
  const std::string host = GameSettingData::GetHost();
  if (host.empty()) throw std::runtime_error("[Storage] no gateway host for the storage service");
  return host + Gateway::kStoragePath;
}

void Dispatch(const char* eventId) {
  // Without an event kit the event is dropped.
  if (auto* event = App::Event()) event->DispatchEvent(eventId);
}

}  // namespace

void StorageServer::Install() { LocalStorageKit::SetStorageServer(std::make_shared<StorageServer>()); }

Engine::Task<void> StorageServer::UploadStorage(LocalStorageKit& storage) {
  const std::string url = StorageUrl();
  // Serialized before the await, so changes made while the request is under way are not part of
  // this upload. The value of "data" is JSON text inside a string, not a nested object.
  const std::string snapshot = nlohmann::ordered_json(storage.GetRemoteData()).dump();
  auto exchange = Http().PostJsonWithDecrypto(url, StringMap{{"data", snapshot}});
  const nlohmann::json reply = co_await std::move(exchange);
  const std::string code = HttpKit::ErrorCode(reply);
  if (code == "0") {
    // The version is checked for presence and integer type before anything is recorded.
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object() || !data->contains("storage_version") ||
        !(*data)["storage_version"].is_number_integer())
      throw std::runtime_error("[Storage] the upload reply carries no storage_version");
    SetStorageVersion(storage, (*data)["storage_version"].get<int>());
  } else if (code == "1") {
    LogKit::E("参数错误");
  } else if (code == "2" || code == "3") {
    LogKit::E("token 失效或过期，重新获取token");
    Dispatch(BuiltinEventDefine::Gateway::TokenInvalid);
  } else if (code == "4") {
    LogKit::E("存在更高版本，设置失败");
  } else if (code == "5") {
    LogKit::E("Authorization 不存在");
  }
}

Engine::Task<void> StorageServer::DownloadStorage(LocalStorageKit& storage) {
  auto exchange = Http().GetJsonWithDecrypto(StorageUrl());
  const nlohmann::json reply = co_await std::move(exchange);
  const std::string code = HttpKit::ErrorCode(reply);
  if (code != "0") {
    LogKit::E(code);
    co_return;
  }
  // The whole reply is parsed into this copy first, so a malformed one leaves local storage
  // untouched.
  RemoteStorageData copy;
  try {
    copy = reply.at("data").get<RemoteStorageData>();
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("[Storage] the server copy does not parse: ") + e.what());
  }
  storage.WriteRemoteData(copy.data);
  // Recorded after the data: if the write throws, the local version stays as it was. The event
  // comes last, so listeners find both updated.
  SetStorageVersion(storage, copy.storage_version);
  LogKit::I("本地更新Storage完成");
  Dispatch(BuiltinEventDefine::Storage::UpdateComplete);
}

Engine::Task<void> StorageServer::CheckRemoteStorage(LocalStorageKit& storage) {
  const Gateway* record = Gateway::GetGateway("");
  if (!record) throw std::runtime_error("[Storage] no gateway record to compare the storage version with");
  const int server = record->storage_version;
  const int local = storage.GetStorageVersion();
  LogKit::I(Format("服务器Storage版本号：{0}，本地Storage版本号：{1}",
                   {Engine::FormatInt(server), Engine::FormatInt(local)}));
  // Local 3 against server 5 downloads; 5 against 5, or 7 against 5, does nothing, and a newer
  // local copy is not uploaded here.
  if (local >= server) co_return;
  auto download = DownloadStorage(storage);
  co_await std::move(download);
}

void StorageServer::SetStorageVersion(LocalStorageKit& storage, int version) {
  if (Gateway::gateway) Gateway::gateway->storage_version = version;
  storage.SetData(LocalStorageKit::STORAGE_VERSION_KEY, version);
  LogKit::E("更新Storage Version：" + Engine::FormatInt(version));
}

}  // namespace Loom
