/*
 * Runs review requests behind the loading overlay and passes the work to PellardStorageHelper,
 * which holds the fetched records that the read-outs answer from. The fetch must succeed before
 * the catalogue is reloaded, because the reload needs the generation stored by that fetch. The
 * overlay's cancel button reaches the running request through a shared cancellation source.
 */
#include "game/tools/CheckPsdManager.h"

#include "framework/core/LogKit.h"
#include "game/data/ConfigManager.h"

namespace Marigold {
namespace {

using Loom::LogKit;

// The closure shares ownership of the source, so the action stays valid even after the request has
// finished.
std::function<void()> CancelAction(std::shared_ptr<Engine::CancellationSource> source) {
  return [source] {
    LogKit::E("cancel");
    source->Cancel();
  };
}

// Shows nothing: the check-mode views before they install theirs.
class NoCheckModeViews : public ICheckModeViews {
 public:
  void OpenLoading(std::function<void()>) override {}
  void CloseLoading() override {}
  void CloseCheatView() override {}
};

NoCheckModeViews noViews;

}  // namespace

// With no views set, _views points at noViews rather than null, so Views() can dereference it
// without a check.
CheckPsdManager::CheckPsdManager() : _views(&noViews) {}

void CheckPsdManager::SetViews(ICheckModeViews* views) { _views = views ? views : &noViews; }

Engine::Task<bool> CheckPsdManager::RequestPellardInfo(std::shared_ptr<Engine::CancellationSource> cancellationToken) {
  if (!cancellationToken) cancellationToken = std::make_shared<Engine::CancellationSource>();
  bool success = false;
  Views().OpenLoading(CancelAction(cancellationToken));
  auto& helper = PellardStorageHelper::Instance();
  try {
    success = co_await helper.RequestPellardInfo(cancellationToken->Token());
  } catch (const std::exception& e) {
    // A cancellation is an expected end and is not logged as an exception; either way the request
    // counts as failed.
    if (!dynamic_cast<const Engine::OperationCanceled*>(&e)) LogKit::Exception(e);
    success = false;
  }
  if (success) {
    // Copied, so the name stays the same while the reload is awaited.
    const std::string generation = helper.AllLevelsData().generation;
    LogKit::E("成功 : " + generation);
    // A failed reload is logged; the debug menu still closes and the result stays true, as it
    // reports the fetch.
    try {
      co_await ConfigManager::Instance().LoadMainlineConfigCheckMode(generation);
    } catch (const std::exception& e) {
      LogKit::Exception(e);
    }
    Views().CloseCheatView();
  }
  Views().CloseLoading();
  co_return success;
}

Engine::Task<int> CheckPsdManager::ChangePassCountMeta(LevelConfigPtr levelConfigConfig, int diffNum) {
  if (!levelConfigConfig) {
    LogKit::E("level config is null");
    co_return 0;
  }
  auto source = std::make_shared<Engine::CancellationSource>();
  Views().OpenLoading(CancelAction(source));
  int count = co_await PellardStorageHelper::Instance().ChangePassCountMeta(
      levelConfigConfig->assetId, levelConfigConfig->assetGeneration, diffNum, source->Token());
  Views().CloseLoading();
  co_return count;
}

// A level without a record gives MissingPassCount, the lowest int, not 0.
int CheckPsdManager::GetLevelPassCount(const std::string& psdID) const {
  return PellardStorageHelper::Instance().GetLevelPassCount(psdID);
}

std::string CheckPsdManager::GetLevelUpdatedTime(const std::string& psdID) const {
  return PellardStorageHelper::Instance().GetLevelUpdatedTime(psdID);
}

std::int64_t CheckPsdManager::GetLevelUpdatedTimestamp(const std::string& psdID) const {
  return PellardStorageHelper::Instance().GetLevelUpdatedTimestamp(psdID);
}

std::pair<float, Color> CheckPsdManager::GetLevelABSize(const std::string& psdID) const {
  return PellardStorageHelper::Instance().GetLevelABSize(psdID);
}

}  // namespace Marigold
