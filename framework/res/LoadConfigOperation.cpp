/*
 * Looks for a config text in the built-in asset, the cache file and a download, as a state machine
 * driven by OnUpdate. Each step returns true when the next one may run in the same update, and
 * false when the operation has ended or must wait. A download does not hand over its text: it
 * fills the cache file, which the cache step then reads and checks. _alreadyDownloaded limits this
 * to one round, and Finish sets the outcome.
 */
#include "framework/res/LoadConfigOperation.h"

#include <nlohmann/json.hpp>

#include "framework/core/LogKit.h"
#include "framework/core/UtilityFiles.h"
#include "framework/res/DownloadFileMgr.h"
#include "framework/core/App.h"
#include "framework/res/ResKit.h"
#include "platform/assets/Decoders.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"

namespace Loom {

using Engine::Assets::EOperationStatus;

LoadConfigOperation::LoadConfigOperation(LoadConfigOperationParam loadConfigOperationParam)
    : _loadConfigOperationParam(std::move(loadConfigOperationParam)) {}

LoadConfigOperation::~LoadConfigOperation() = default;

namespace {

// Without a runtime the clock stays at 0, so no time passes and a deadline is not reached.
double Now() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->UnscaledTime() : 0.0;
}

}  // namespace

void LoadConfigOperation::OnStart() {
  _steps = ESteps::TryLoadBuiltin;
  _startedAt = Now();
  _url.clear();
  _alreadyDownloaded = false;
}

void LoadConfigOperation::OnUpdate() {
  for (bool next = true; next && !IsDone();) {
    switch (_steps) {
      case ESteps::TryLoadBuiltin: next = TryLoadBuiltin(); break;
      case ESteps::TryLoadCache: next = TryLoadCache(); break;
      case ESteps::Downloading: next = Downloading(); break;
      case ESteps::None:
      case ESteps::Done: next = false; break;
    }
  }
}

void LoadConfigOperation::Finish(bool succeeded, std::string error) {
  _steps = ESteps::Done;
  if (succeeded)
    Succeed();
  else
    Fail(std::move(error));
}

bool LoadConfigOperation::TryLoadBuiltin() {
  const auto& param = _loadConfigOperationParam;
  // Two empty optionals are equal, so with no generation on either side the built-in copy is
  // tried. "3" against "3" does the same; an empty one against "3" goes to the cache.
  if (param.buildInGeneration == param.generation) {
    LogKit::I(_tag + " 和包内generation相同，从包内查找");
    auto* res = App::Res();
    auto text = res ? res->LoadAsset<Engine::Assets::TextAsset>(param.localConfigPath, "ConfigMgr") : nullptr;
    if (text && !text->Text().empty()) {
      ConfigJson = text->Text();
      Finish(true);
      return false;
    }
    if (text)
      LogKit::E(_tag + " Builtin " + param.name + "内容为空，非正常情况！！！");
    else
      LogKit::E(_tag + " 加载包内的" + param.name + "失败，非正常情况！！！");
  } else {
    LogKit::I(_tag + " 和包内generation不相同，从缓存中查找");
  }
  // Also reached when the built-in copy is missing or empty: that is logged as an error but does
  // not end the operation.
  _steps = ESteps::TryLoadCache;
  return true;
}

bool LoadConfigOperation::TryLoadCache() {
  const auto& param = _loadConfigOperationParam;
  const std::string generation = param.generation.value_or("");
  LogKit::I(_tag + " 判断文件是否存在：" + param.configCacheSavePath);
  // The name carries a generation from outside: it must stay inside the persistent data folder.
  if (!_cacheFile)
    _cacheFile = Engine::Files::SafeJoinRelative(Engine::Paths::PersistentDataPath(), param.configCacheSavePath);
  if (!_cacheFile) {
    LogKit::E(_tag + " " + param.name + " 缓存路径不合法：" + param.configCacheSavePath);
    Finish(false, "the cache path is not safe");
    return false;
  }
  if (Engine::Files::Exists(*_cacheFile)) {
    LogKit::I(_tag + " " + param.name + " " + generation + " 存在本地");
    std::string text = Utility::Files::ReadStringByFile(*_cacheFile);
    if (text.empty()) {
      LogKit::E(_tag + " Cache " + param.name + "内容为空，非正常情况！！！");
    } else if (!nlohmann::json::accept(text)) {
      // A cut or foreign file (an error page) is no config; it is fetched again.
      LogKit::E(_tag + " Cache " + param.name + "不是有效的JSON，非正常情况！！！");
    } else {
      ConfigJson = std::move(text);
      Finish(true);
      return false;
    }
  } else {
    LogKit::I(_tag + " " + param.name + " " + generation + "不存在本地");
  }
  // On the second pass a missing, empty or invalid file ends the operation. Otherwise a server
  // that keeps answering with an error page as a success would cause endless downloads.
  if (_alreadyDownloaded) {
    Finish(false, "the downloaded " + param.name + " is not readable");
    return false;
  }
  _steps = ESteps::Downloading;
  return true;
}

bool LoadConfigOperation::Downloading() {
  if (!_downloadOperation) {
    _url = _loadConfigOperationParam.downloadUrl;
    // No callbacks are passed because this operation polls the download on each update. The
    // download may be shared with another caller that wants the same URL and file.
    _downloadOperation = DownloadFileMgr::Instance().DownloadFile(_url, *_cacheFile, nullptr, nullptr, nullptr, 3, 30);
  }
  if (!_downloadOperation->IsDone()) {
    const double deadline = _loadConfigOperationParam.deadlineSeconds;
    // Time counts from OnStart: begun at 12.0 with a deadline of 5, it fails at the first update
    // from 17.0 on. The test applies only while the download is unfinished, so one found complete
    // is still used.
    if (deadline > 0 && Now() - _startedAt >= deadline) {
      LogKit::E(_tag + " 配置表远端下载超时: " + _url);
      Finish(false, "no answer within the deadline");
    }
    return false;
  }
  if (_downloadOperation->Status() != EOperationStatus::Succeed) {
    LogKit::E(_tag + " 配置表远端下载失败: " + _url);
    Finish(false, _downloadOperation->Error());
    return false;
  }
  LogKit::I(_tag + " 下载完成: " + _url + "，尝试加载");
  _alreadyDownloaded = true;
  _steps = ESteps::TryLoadCache;
  return false;  // read at the next update
}

}  // namespace Loom
