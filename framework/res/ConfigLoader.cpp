/*
 * Prepares the config package and fills tables from its text assets. LoadPackage turns the
 * download queue's callbacks into one awaitable result and marks the kit initialized on success.
 * LoadTable loads one text, deserializes it into a new table and hands that to the kit under its
 * type key.
 */
#include "framework/res/ConfigLoader.h"

#include <exception>
#include <stdexcept>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/DownLoadTaskQueueMgr.h"
#include "framework/res/GameSetting.h"
#include "framework/res/ResKit.h"
#include "platform/assets/Decoders.h"

namespace Loom {

Engine::Task<void> ConfigLoader::LoadPackage(std::string packageName, std::string generation,
                                             std::function<void()> successCallback, std::function<void()> failCallback,
                                             std::function<void(float)> progressCallback) {
  std::string version = generation.empty() ? std::string() : ExpectedPackageVersion(packageName, generation);
  auto* setting = GameSettingData::Setting();
  if (const auto* row = setting ? setting->GetDefaultPackageElement(packageName) : nullptr) {
    // This mode initializes the simulated package, if there is one to await, and queues no
    // download.
    if (row->playMode == 0) {
      auto* res = App::Res();
      if (auto init = res ? res->InitSimulatePackage(ConfigKit::PackageName) : nullptr) co_await *init;
      co_return;
    }
  }

  Engine::CompletionSource<void> done;
  // The callbacks capture this, so the loader must outlive the download.
  DownLoadTaskQueueMgr::Instance().StartDownload(
      packageName, generation, version, EDownloadTaskPriority::VeryHigh,
      [this, done, successCallback](const std::string&) mutable {
        _kit.MarkInitialized();
        LogKit::I("加载成功");
        // Runs after the kit is marked and before done is completed, so the callback's work
        // precedes that of the code awaiting this task.
        if (successCallback) successCallback();
        done.TrySetResult();
      },
      [done, failCallback](const std::string&) mutable {
        if (failCallback) failCallback();
        // A failure shows up twice: through failCallback, then as an exception from the await
        // below.
        done.TrySetException(std::make_exception_ptr(std::runtime_error("Fail")));
      },
      [progressCallback](const std::string&, float progress) {
        if (progressCallback) progressCallback(progress);
      },
      /*immediately=*/false);
  auto finished = done.GetTask();
  co_await std::move(finished);
}

Engine::Task<void> ConfigLoader::LoadTable(std::string path, std::type_index key,
                                           std::function<std::shared_ptr<TableBase>()> makeTable) {
  auto* res = App::Res();
  // Thrown outside the try block, since no asset has been requested yet and there is nothing to
  // release.
  if (!res) throw std::runtime_error("the resource kit is not running");
  std::exception_ptr failure;
  try {
    auto load = res->LoadAssetAsync<Engine::Assets::TextAsset>(path, path, ConfigKit::PackageName);
    auto text = co_await std::move(load);
    if (!text) throw std::runtime_error("cannot load the config " + path);
    auto table = makeTable();
    table->Deserialize(text->Text());
    // Reached only when Deserialize did not throw, so a half-read table is not registered.
    _kit.SetTable(key, std::move(table));
  } catch (...) {
    // Held back rather than thrown on, so that the release below runs on both paths before the
    // caller sees the error.
    failure = std::current_exception();
  }
  // The text's handle is not needed once the table holds its rows, also when it could not.
  res->ReleaseAsset(path);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace Loom
