#pragma once
// The store's in-app review: prepares review info at start-up (up to three requests, two seconds
// apart), launches the review flow with it, and opens the game's store page when the review
// cannot be shown. One component object kept across scene loads; its routines end with it.
// Main thread only.
#include <functional>
#include <memory>

#include "framework/core/Singleton.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"
#include "platform/sdk/StoreReview.h"

namespace Marigold {

class AndroidRatingMgr : public Loom::ActorSingleton<AndroidRatingMgr> {
 public:
  static constexpr int MAX_INIT_RETRIES = 3;
  static constexpr double RETRY_INTERVAL = 2.0;

  // Stops a running initialisation and starts a new one.
  void Initialize();
  // Keeps the callback and launches the review flow.
  void RateAndReview(std::function<void()> onSuccess);
  void SetSuccessCallback(std::function<void()> onSuccess) { _onSuccessCallback = std::move(onSuccess); }
  // Starts the review flow without awaiting it.
  void StartLaunchReviewFlow();
  // Opens the store page of the game (the settings asset's androidDownloadUrl).
  void DirectlyOpen();
  void Dispose();

  bool HasReviewInfo() const { return _playReviewInfo != nullptr; }

  Engine::Task<void> InitReviewWithRetry(Engine::CancellationToken token);
  Engine::Task<void> InitReview(bool force, Engine::CancellationToken token);
  Engine::Task<void> LaunchReviewFlow(Engine::CancellationToken token);

  void OnDestroy() override;

 private:
  using Info = std::shared_ptr<const Engine::Sdk::StoreReview::ReviewInfo>;
  void StopInit();

  bool _reviewManager = false;  // the review client has been set up
  Info _playReviewInfo;
  std::shared_ptr<Engine::CancellationSource> _initRoutine;
  Engine::CancellationSource _lifetime;
  std::function<void()> _onSuccessCallback;
};

}  // namespace Marigold
