#pragma once
// The server copy of local storage, over the gateway's storage service (gateway host +
// "/idle/storage/storage": GET downloads the copy, POST uploads one). Replies are enveloped
// (HttpKit::GetJsonWithDecrypto / PostJsonWithDecrypto) and carry the token header the gateway
// set; the service's version of the copy is kept on the gateway record.
//
//   StorageServer::Install();                       // done by HttpKit::InstallInApp
//   co_await App::LocalStorage()->UploadStorage();
//
// Main thread only; nothing orders an upload against a download started at the same time.
#include "framework/core/LocalStorageKit.h"

namespace Loom {

class StorageServer : public IStorageServer {
 public:
  // Makes this the server copy of every LocalStorageKit.
  static void Install();

  // Posts {"data": snapshot JSON text}. Err code "0" records the reply's version; "1", "4" and
  // "5" are logged; "2" and "3" are logged and raise "GateTokenInvalid" at once.
  Engine::Task<void> UploadStorage(LocalStorageKit& storage) override;
  // Fetches the copy; any err code but "0" is logged and nothing is written. Otherwise writes
  // it (LocalStorageKit::WriteRemoteData), records its version, logs "本地更新Storage完成" and
  // raises "LocalStorageUpdateSuccess" at once. A copy that does not parse writes nothing and
  // fails the task.
  Engine::Task<void> DownloadStorage(LocalStorageKit& storage) override;
  // Downloads when the gateway record's version is newer than the local one; fails without a
  // gateway record.
  Engine::Task<void> CheckRemoteStorage(LocalStorageKit& storage) override;
  // The version goes to the gateway record (when there is one) and under STORAGE_VERSION_KEY.
  void SetStorageVersion(LocalStorageKit& storage, int version) override;
};

}  // namespace Loom
