#include "framework/core/ConfigKit.h"

#include <exception>
#include <stdexcept>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/DownLoadTaskQueueMgr.h"
#include "framework/res/GameSetting.h"
#include "framework/res/ResKit.h"
#include "platform/assets/Decoders.h"

namespace Loom {

Engine::Task<void> ConfigKit::LoadPackage(std::string packageName, std::string generation,
                                          std::function<void()> successCallback, std::function<void()> failCallback,
                                          std::function<void(float)> progressCallback) {
  std::string version = generation.empty() ? std::string() : RecordedPackageVersion(generation);
  auto* setting = GameSettingData::Setting();
  if (const auto* row = setting ? setting->GetDefaultPackageElement(packageName) : nullptr) {
    if (row->generation == generation && version.empty()) version = row->vantryVersion;
    if (row->playMode == 0) {
      auto* res = App::Res();
      if (auto init = res ? res->InitSimulatePackage(PackageName) : nullptr) co_await *init;
      co_return;
    }
  }

  Engine::CompletionSource<void> done;
  DownLoadTaskQueueMgr::Instance().StartDownload(
      packageName, generation, version, EDownloadTaskPriority::VeryHigh,
      [this, done, successCallback](const std::string&) mutable {
        _initialized = true;
        LogKit::I("加载成功");
        if (successCallback) successCallback();
        done.TrySetResult();
      },
      [done, failCallback](const std::string&) mutable {
        if (failCallback) failCallback();
        done.TrySetException(std::make_exception_ptr(std::runtime_error("Fail")));
      },
      [progressCallback](const std::string&, float progress) {
        if (progressCallback) progressCallback(progress);
      },
      /*immediately=*/false);
  auto finished = done.GetTask();
  co_await std::move(finished);
}

Engine::Task<void> ConfigKit::LoadTable(std::string path, std::type_index key,
                                        std::function<std::shared_ptr<TableBase>()> makeTable) {
  auto* res = App::Res();
  if (!res) throw std::runtime_error("the resource kit is not running");
  std::exception_ptr failure;
  try {
    auto load = res->LoadAssetAsync<Engine::Assets::TextAsset>(path, path, PackageName);
    auto text = co_await std::move(load);
    if (!text) throw std::runtime_error("cannot load the config " + path);
    auto table = makeTable();
    table->Deserialize(text->Text());
    _tables.insert_or_assign(key, std::move(table));
  } catch (...) {
    failure = std::current_exception();
  }
  // The text's handle is not needed once the table holds its rows, also when it could not.
  res->ReleaseAsset(path);
  if (failure) std::rethrow_exception(failure);
}

std::shared_ptr<TableBase> ConfigKit::FindTable(const std::type_info& type) const {
  auto it = _tables.find(std::type_index(type));
  if (it == _tables.end()) {
    LogKit::E("不存在配置：" + TableTypeName(type));
    return nullptr;
  }
  return it->second;
}

}  // namespace Loom
