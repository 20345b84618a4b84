/*
 * Fetches a review info ahead of time and spends it when a review is asked for. Initialize runs
 * the retry loop in the background, which leaves its result in _playReviewInfo; RateAndReview
 * stores a callback and starts the launch, which takes that info or requests one itself. Both
 * routines end through cancellation: _initRoutine stops the retry loop alone, while _lifetime
 * stops both. If the launch, or a request made for it, fails, the store page opens instead.
 */
#include "game/home/AndroidRatingMgr.h"

#include <string>
#include <utility>

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/GameSetting.h"
#include "platform/core/Device.h"

namespace Marigold {
namespace {

using Engine::CancellationToken;
using Engine::Task;
using Engine::Sdk::StoreReview;
using Loom::LogKit;

struct InfoResult {
  int errorCode = 0;
  std::shared_ptr<const StoreReview::ReviewInfo> info;
};

// Turns the callback interface into a task. The callback and the cancellation complete the same
// source, and the Try calls let whichever comes second pass without effect.
Task<InfoResult> RequestInfo(CancellationToken token) {
  Engine::CompletionSource<InfoResult> source;
  StoreReview::RequestReviewFlow([source](int error, auto info) mutable { source.TrySetResult({error, info}); });
  auto registration = token.Register([source]() mutable { source.TrySetCanceled(); });
  auto task = source.GetTask();
  InfoResult result = co_await std::move(task);
  co_return result;
}

Task<int> Launch(std::shared_ptr<const StoreReview::ReviewInfo> info, CancellationToken token) {
  Engine::CompletionSource<int> source;
  StoreReview::LaunchReviewFlow(std::move(info), [source](int error) mutable { source.TrySetResult(error); });
  auto registration = token.Register([source]() mutable { source.TrySetCanceled(); });
  auto task = source.GetTask();
  int error = co_await std::move(task);
  co_return error;
}

// Runs a routine on its own; the routines end quietly when stopped.
void Run(Task<void> routine) { routine.Forget(); }

}  // namespace

void AndroidRatingMgr::Initialize() {
  StopInit();
  // Linked to _lifetime, so OnDestroy ends the loop just as StopInit does.
  _initRoutine = Engine::CancellationSource::CreateLinked({_lifetime.Token()});
  Run(InitReviewWithRetry(_initRoutine->Token()));
}

void AndroidRatingMgr::StopInit() {
  if (_initRoutine) _initRoutine->Cancel();
  _initRoutine.reset();
}

Task<void> AndroidRatingMgr::InitReviewWithRetry(CancellationToken token) {
  try {
    int retryCount = 0;
    while (true) {
      _reviewManager = true;
      co_await InitReview(false, token);
      if (_playReviewInfo) {
        LogKit::I(Loom::Format("Android Rating初始化成功,重试次数:{0}", {std::to_string(retryCount)}));
        co_return;
      }
      // Three failures count 1, 2, 3: the first two are each followed by a two-second delay, the
      // third returns at once, so the delays add up to four seconds.
      if (++retryCount >= MAX_INIT_RETRIES) co_return;
      LogKit::I(Loom::Format("Android Rating初始化失败,准备第{0}次重试", {std::to_string(retryCount)}));
      co_await Engine::Delay(RETRY_INTERVAL, true, token);
    }
  } catch (const Engine::OperationCanceled&) {
  }
}

Task<void> AndroidRatingMgr::InitReview(bool force, CancellationToken token) {
  InfoResult result = co_await RequestInfo(token);
  if (result.errorCode != StoreReview::NoError || !result.info) {
    LogKit::W(Loom::Format("Android Rating初始化错误: {0}", {StoreReview::ErrorText(result.errorCode)}));
    // The background loop passes false, so its failures never open the store page on a player who
    // asked for nothing. Either way _playReviewInfo keeps its former value.
    if (force) DirectlyOpen();
    co_return;
  }
  _playReviewInfo = result.info;
}

void AndroidRatingMgr::RateAndReview(std::function<void()> onSuccess) {
  _onSuccessCallback = std::move(onSuccess);
  StartLaunchReviewFlow();
}

void AndroidRatingMgr::StartLaunchReviewFlow() { Run(LaunchReviewFlow(_lifetime.Token())); }

Task<void> AndroidRatingMgr::LaunchReviewFlow(CancellationToken token) {
  try {
    if (!_playReviewInfo) {
      // Ends the background loop, which would otherwise go on requesting infos beside this
      // request.
      StopInit();
      co_await InitReview(true, token);
      if (!_playReviewInfo) {
        LogKit::E("Rating初始化失败,无法启动评分流程");
        co_return;
      }
    }
    // Each info is used once.
    auto info = std::exchange(_playReviewInfo, nullptr);
    // The member is already null here, so a launch started meanwhile requests an info of its own.
    int error = co_await Launch(std::move(info), token);
    if (error != StoreReview::NoError) {
      LogKit::W(Loom::Format("Rating启动失败: {0}", {StoreReview::ErrorText(error)}));
      DirectlyOpen();
      co_return;
    }
    LogKit::I("Rating流程完成");
    // Reached only after an error-free flow. The callback stays set for later launches until it is
    // replaced or Dispose clears it.
    if (_onSuccessCallback) _onSuccessCallback();
  } catch (const Engine::OperationCanceled&) {
  }
}

void AndroidRatingMgr::DirectlyOpen() {
  auto* setting = Loom::GameSettingData::Setting();
  if (!setting || setting->appInfo.androidDownloadUrl.empty()) {
    LogKit::W("store page address missing from the settings asset");
    return;
  }
  Engine::Device::OpenURL(setting->appInfo.androidDownloadUrl);
}

// Leaves _lifetime uncancelled, so a later Initialize can start a new loop.
void AndroidRatingMgr::Dispose() {
  StopInit();
  _reviewManager = false;
  _playReviewInfo.reset();
  _onSuccessCallback = nullptr;
}

void AndroidRatingMgr::OnDestroy() {
  StopInit();
  _lifetime.Cancel();
}

}  // namespace Marigold
