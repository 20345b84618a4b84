#pragma once
// Finds the JSON text of a versioned config file (the level catalogue, the room catalogue): the
// copy built into the default package when the requested generation is the built-in one, else the
// cached file in the persistent data folder, else a download into that cache (3 attempts, 30
// seconds of silence each) followed by one more read of it. A cached text counts only when it
// parses as JSON. With a deadline, the operation fails once it has run that long (on the frame
// loop's clock) without an answer; the download is left to end by itself and fills the cache.
//
//   auto operation = std::make_shared<LoadConfigOperation>(param);
//   Engine::Assets::StartOperation(operation);
//   co_await *operation;
//   if (operation->Status() == Engine::Assets::EOperationStatus::Succeed) use(operation->ConfigJson);
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/Operation.h"

namespace Loom {

class DownloadFileOperation;

struct LoadConfigOperationParam {
  std::string name;                              // in logs, such as "Mainline"
  std::optional<std::string> buildInGeneration;  // generation of the built-in copy
  std::optional<std::string> generation;         // the generation asked for
  std::string localConfigPath;                   // asset path of the built-in copy in the default package
  // The cached copy, relative to the persistent data folder ("Config/Mainline_3.json"); every
  // segment must be a safe name.
  std::string configCacheSavePath;
  std::string downloadUrl;
  double deadlineSeconds = 0;  // 0: none
};

class LoadConfigOperation : public Engine::Assets::AsyncOperationBase {
 public:
  enum class ESteps { None = 0, TryLoadBuiltin = 1, TryLoadCache = 2, Downloading = 3, Done = 4 };

  explicit LoadConfigOperation(LoadConfigOperationParam loadConfigOperationParam);
  ~LoadConfigOperation() override;

  // The text found; read after success.
  std::string ConfigJson;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnAbort() override {}

 private:
  bool TryLoadBuiltin();
  bool TryLoadCache();
  bool Downloading();
  void Finish(bool succeeded, std::string error = {});

  const std::string _tag = "[Config]";
  ESteps _steps = ESteps::None;
  LoadConfigOperationParam _loadConfigOperationParam;
  std::optional<std::filesystem::path> _cacheFile;
  std::shared_ptr<DownloadFileOperation> _downloadOperation;
  bool _alreadyDownloaded = false;
  double _startedAt = 0;
  std::string _url;
};

}  // namespace Loom
