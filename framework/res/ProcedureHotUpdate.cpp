/*
 * Updates one package step by step and then hands over to ProcedureGame. OnEnter takes the package
 * name from its first argument and launches StartUp, which awaits version, manifest, downloader,
 * download and cache cleaning in that order, each step leaving its result in a member for the
 * next. A failed version, manifest or download step ends the task without changing procedure.
 * s_running is shared by all instances and keeps one package from being updated twice at once.
 */
#include "framework/res/ProcedureHotUpdate.h"

#include <any>

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/ProcedureGame.h"
#include "framework/res/ResKit.h"
#include "platform/core/Numbers.h"

namespace Loom {

namespace Assets = Engine::Assets;

std::set<std::string> ProcedureHotUpdate::s_running;

namespace {

// The pointer form of any_cast gives null on a type mismatch instead of throwing. Names may arrive
// as std::string or as a literal; other types and a null pointer give "".
std::string TextOf(const std::any& value) {
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  if (const auto* text = std::any_cast<const char*>(&value)) return *text ? *text : "";
  return "";
}

}  // namespace

void ProcedureHotUpdate::OnEnter(const ObjectArray& args) {
  FsmState<App>::OnEnter(args);
  const std::string name = args.empty() ? "" : TextOf(args[0]);
  if (name.empty()) {
    LogKit::E("ProcedureHotUpdate needs the package name as its first argument");
    return;
  }
  if (s_running.count(name)) {
    LogKit::W("the hot update of " + name + " is running already");
    return;
  }
  _packageName = name;
  StartUp().Forget();
}

void ProcedureHotUpdate::OnDestroy() { _destroyed.Cancel(); }

Engine::Task<void> ProcedureHotUpdate::StartUp() {
  const std::string name = _packageName;
  s_running.insert(name);
  // The destructor frees the name on every way out, early co_return and exception included;
  // without it a failed update would block later ones. It keeps its own copy in case _packageName
  // changes.
  struct Release {
    std::string name;
    ~Release() { s_running.erase(name); }
  } release{name};

  auto version = UpdateVersion();
  if (!co_await std::move(version)) co_return;
  auto manifest = UpdateManifest();
  if (!co_await std::move(manifest)) co_return;
  auto downloader = CreateDownloader();
  // False when there is nothing to download: the download and cleaning are skipped and the game
  // starts.
  if (co_await std::move(downloader)) {
    auto download = BeginDownload();
    if (!co_await std::move(download)) co_return;
    if (auto clear = ClearCache()) {
      // The result is ignored, so old files that could not be removed do not hold up the game.
      auto cleared = Finished(clear);
      co_await std::move(cleared);
    }
  }
  App::ChangeProcedure<ProcedureGame>();
}

Engine::Task<void> ProcedureHotUpdate::BeginStep(const char* progressText) {
  LogKit::E(progressText);
  // The delay and the wait in Finished share the token that OnDestroy cancels.
  auto wait = Engine::Delay(1.0, false, _destroyed.Token());
  co_await wait;
}

Engine::Task<bool> ProcedureHotUpdate::Finished(std::shared_ptr<Assets::AsyncOperationBase> operation) {
  auto done = Engine::WaitUntil([operation] { return operation->IsDone(); }, _destroyed.Token());
  co_await done;
  co_return operation->Status() == Assets::EOperationStatus::Succeed;
}

// Called anew after each delay, so no step relies on a package found before a wait.
std::shared_ptr<Assets::ResourcePackage> ProcedureHotUpdate::Package() const {
  auto* res = App::Res();
  return res ? res->GetPackage(_packageName) : nullptr;
}

Engine::Task<bool> ProcedureHotUpdate::UpdateVersion() {
  auto step = BeginStep("更新Package Version...");
  co_await std::move(step);
  auto package = Package();
  if (!package) co_return false;
  auto request = package->RequestPackageVersionAsync(true, kTimeoutSeconds);
  auto requested = Finished(request);
  if (!co_await std::move(requested)) {
    LogKit::E(request->Error());
    co_return false;
  }
  _packageVersion = request->PackageVersion();
  co_return true;
}

Engine::Task<bool> ProcedureHotUpdate::UpdateManifest() {
  auto step = BeginStep("更新资源清单...");
  co_await std::move(step);
  auto package = Package();
  if (!package) co_return false;
  auto update = package->UpdatePackageManifestAsync(_packageVersion, true, kTimeoutSeconds);
  auto updated = Finished(update);
  if (!co_await std::move(updated)) {
    LogKit::E(update->Error());
    co_return false;
  }
  co_return true;
}

Engine::Task<bool> ProcedureHotUpdate::CreateDownloader() {
  auto step = BeginStep("创建补丁下载器...");
  co_await std::move(step);
  auto package = Package();
  if (!package) co_return false;
  _downloader = package->CreateResourceDownloader(kDownloadingMaxNumber, kFailedTryAgain, kTimeoutSeconds);
  if (_downloader->TotalDownloadCount() == 0) {
    LogKit::E("没有下载文件");
    co_return false;
  }
  LogKit::E(Format("需要下载的文件数量：{0}", {Engine::FormatInt(_downloader->TotalDownloadCount())}));
  co_return true;
}

// Needs the _downloader that CreateDownloader made, so it may run only after that step returned
// true.
Engine::Task<bool> ProcedureHotUpdate::BeginDownload() {
  auto step = BeginStep("开始下载补丁文件...");
  co_await std::move(step);
  _downloader->OnDownloadProgress = [](int, int, std::int64_t, std::int64_t) {};
  _downloader->BeginDownload();
  auto downloaded = Finished(_downloader);
  if (!co_await std::move(downloaded)) {
    LogKit::E(_downloader->Error());
    co_return false;
  }
  co_return true;
}

std::shared_ptr<Assets::ClearUnusedCacheFilesOperation> ProcedureHotUpdate::ClearCache() {
  auto package = Package();
  return package ? package->ClearUnusedCacheFilesAsync() : nullptr;
}

}  // namespace Loom
