/*
 * Start-up runs as one detached coroutine: OnEnter sends the enter event and launches InitAsync,
 * which copies the default package's settings row, starts the initialisation its play mode selects
 * and suspends until that operation is done. In host mode UpdateHostPackage runs next, before the
 * package becomes the kit's default, so loads that name no package meet the updated content.
 * Failures are thrown as exceptions, which end the coroutine before the exit event and the change
 * of procedure.
 */
#include "framework/res/ProcedureLauncher.h"

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/core/Define.h"
#include "framework/core/Format.h"
#include "framework/res/ProcedureGame.h"
#include "framework/res/ResKit.h"
#include "platform/assets/Package.h"
#include "platform/assets/PackageOperations.h"
#include "platform/core/Numbers.h"

namespace Loom {

namespace Assets = Engine::Assets;

namespace {

// These go to CreateResourceDownloader in this order; the timeout also bounds the version and
// manifest requests.
constexpr int kDownloadingMaxNumber = 10;
constexpr int kFailedTryAgain = 3;
constexpr int kTimeoutSeconds = 60;

// Wall-clock time, which the system may adjust between two calls; the difference serves only the
// log line in InitAsync.
std::int64_t UnixMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Resumes in the update phase once the operation is done; true when it succeeded.
Engine::Task<bool> Finished(std::shared_ptr<Assets::AsyncOperationBase> operation) {
  // The lambda holds its own shared pointer, so the operation lives at least as long as the wait.
  auto done = Engine::WaitUntil([operation] { return operation->IsDone(); });
  co_await done;
  co_return operation->Status() == Assets::EOperationStatus::Succeed;
}

// Handing out a reference lets SetNextProcedure write the same slot that InitAsync reads. The
// static is built on first use, so the setter also works before this procedure exists.
std::optional<App::Procedures::StateType>& NextProcedure() {
  static std::optional<App::Procedures::StateType> next;
  return next;
}

}  // namespace

void ProcedureLauncher::OnEnter(const ObjectArray& args) {
  FsmState<App>::OnEnter(args);
  if (auto* event = App::Event()) event->DispatchEvent(Define::Event::EnterLauncherProcedure);
  // OnEnter returns without waiting for the task; the events and the procedure change after the
  // first suspension happen in later frames.
  InitAsync().Forget();
}

Engine::Task<void> ProcedureLauncher::InitAsync() {
  auto* setting = GameSettingData::Setting();
  if (setting == nullptr) throw std::runtime_error("the launcher has no settings asset");
  const auto* element = setting->GetDefaultPackageElement(setting->defaultPackageName);
  if (element == nullptr) throw std::runtime_error("the settings asset has no row for the default package");
  // A copy rather than the pointer, because the coroutine suspends below and still reads the row
  // afterwards.
  const BuiltinPackageElement row = *element;
  auto* res = App::Res();
  if (res == nullptr) throw std::runtime_error("the launcher has no resource kit");

  const std::int64_t start = UnixMilliseconds();
  ResKit::InitOperation initialization;
  // Each case only starts an operation; the wait is shared below. An unknown mode leaves by
  // co_return, so it sends no exit event and sets no default package.
  switch (row.playMode) {
    case 0: initialization = res->InitSimulatePackage(row.packageName); break;
    case 1: initialization = res->InitOfflinePackage(row.packageName); break;
    case 2: initialization = res->InitHostPackage(row.packageName, row.generation); break;
    default: LogKit::E("暂不支持..."); co_return;
  }
  if (!initialization) throw std::runtime_error("the package " + row.packageName + " exists already");
  auto initialized = Finished(initialization);
  if (!co_await std::move(initialized))
    throw std::runtime_error("the package " + row.packageName + " failed to initialise: " + initialization->Error());
  // The init calls return only the operation, so the package is looked up by name, and only after
  // success: ResKit destroys a package whose initialisation failed.
  auto package = res->TryGetPackage(row.packageName);
  if (row.playMode == 2) {
    auto update = UpdateHostPackage(package, row);
    co_await std::move(update);
  }

  LogKit::I(Format("初始化完成，耗时：{0}ms", {Engine::FormatInt(UnixMilliseconds() - start)}));
  // Set before the exit event and the procedure change, so listeners and the next procedure
  // already find a default package.
  res->SetDefaultPackage(package);
  if (auto* event = App::Event()) event->DispatchEvent(Define::Event::ExitLauncherProcedure);
  if (auto& next = NextProcedure())
    App::ChangeProcedure(*next);
  else
    App::ChangeProcedure<ProcedureGame>();
}

// The slot is read at the very end of InitAsync, so a call made while start-up is still running
// takes effect. InitAsync does not clear it; passing nullopt brings ProcedureGame back.
void ProcedureLauncher::SetNextProcedure(std::optional<App::Procedures::StateType> next) {
  NextProcedure() = std::move(next);
}

// The version to run is the row's, or the content host's latest when the row names none (then a
// host that cannot be reached leaves the version on the device in force). Its manifest comes from
// the sandbox, the built-in folder or the content host; then the bundles that are neither built
// in nor cached are downloaded.
Engine::Task<void> ProcedureLauncher::UpdateHostPackage(std::shared_ptr<Assets::ResourcePackage> package,
                                                        BuiltinPackageElement row) {
  std::string version = row.vantryVersion;
  if (version.empty()) {
    auto request = package->RequestPackageVersionAsync(false, kTimeoutSeconds);
    auto requested = Finished(request);
    if (co_await std::move(requested)) {
      version = request->PackageVersion();
    } else if (package->ActiveManifest()) {
      LogKit::W("the content host gave no version of " + row.packageName + " (" + request->Error() + "); version " +
                package->GetPackageVersion() + " on the device stays");
      // Equal to the active version, so the comparison below skips the manifest request and the
      // flow goes straight to the downloader.
      version = package->GetPackageVersion();
    } else {
      throw std::runtime_error("no version of " + row.packageName + ": " + request->Error());
    }
  }
  // With "1.4" active and "1.4" wanted nothing is requested; with "1.5" wanted the manifest must
  // arrive before the downloader is made.
  if (package->GetPackageVersion() != version) {
    auto manifest = package->UpdatePackageManifestAsync(version, true, kTimeoutSeconds);
    auto updated = Finished(manifest);
    if (!co_await std::move(updated))
      throw std::runtime_error("no manifest " + version + " of " + row.packageName + ": " + manifest->Error());
  }
  auto downloader = package->CreateResourceDownloader(kDownloadingMaxNumber, kFailedTryAgain, kTimeoutSeconds);
  if (downloader->TotalDownloadCount() == 0) co_return;
  downloader->BeginDownload();
  auto downloaded = Finished(downloader);
  // Throwing here also ends the awaiting InitAsync, so a partly downloaded package is not made the
  // default.
  if (!co_await std::move(downloaded))
    throw std::runtime_error("the download of " + row.packageName + " failed: " + downloader->Error());
}

}  // namespace Loom
