#pragma once
// A procedure that brings one asset package up to date from the content host before the game
// starts, then enters ProcedureGame:
//
//   App::ChangeProcedure<ProcedureHotUpdate>({std::string("DefaultPackage")});
//
// newest version → its manifest (saved as the active version) → download what the device lacks
// (10 files at a time, 3 retries, 60 s per file) → remove cached files the manifest no longer
// lists → ProcedureGame. With nothing to download it goes straight to ProcedureGame. Each step
// first logs its progress text and waits one second of game time. A failed step is logged and
// the update stops: nothing is retried and the procedure stays current. Nothing in the game
// enters it.
//
// One update per package runs at a time; a second entry for a package being updated is refused.
// Main thread only.
#include <memory>
#include <set>
#include <string>

#include "framework/core/App.h"
#include "platform/assets/Package.h"
#include "platform/assets/PackageOperations.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"

namespace Loom {

class ProcedureHotUpdate : public FsmState<App> {
 public:
  static constexpr int kDownloadingMaxNumber = 10;
  static constexpr int kFailedTryAgain = 3;
  static constexpr int kTimeoutSeconds = 60;

  // args[0]: the package name (a std::string or const char*).
  void OnEnter(const ObjectArray& args) override;
  void OnDestroy() override;

  Engine::Task<void> StartUp();
  Engine::Task<bool> UpdateVersion();
  Engine::Task<bool> UpdateManifest();
  // True when there is something to download.
  Engine::Task<bool> CreateDownloader();
  Engine::Task<bool> BeginDownload();
  std::shared_ptr<Engine::Assets::ClearUnusedCacheFilesOperation> ClearCache();

  const std::string& PackageName() const { return _packageName; }
  const std::string& PackageVersion() const { return _packageVersion; }

 private:
  std::shared_ptr<Engine::Assets::ResourcePackage> Package() const;
  // Logs the step's progress text and waits one second of game time.
  Engine::Task<void> BeginStep(const char* progressText);
  // Resumes once the operation is done; true when it succeeded.
  Engine::Task<bool> Finished(std::shared_ptr<Engine::Assets::AsyncOperationBase> operation);

  std::string _packageName;
  std::string _packageVersion;
  std::shared_ptr<Engine::Assets::ResourceDownloaderOperation> _downloader;
  Engine::CancellationSource _destroyed;
  static std::set<std::string> s_running;
};

}  // namespace Loom
