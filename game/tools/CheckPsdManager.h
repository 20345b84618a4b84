#pragma once
// What the check-mode views use of the level review service: each request runs behind the
// check-mode loading overlay (with a cancel button), a fetched list reloads the level catalogue at
// the generation the service names, and read-outs are answered per level. The overlay and the debug
// menu are reached through ICheckModeViews, which the check-mode views install. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/core/Singleton.h"
#include "game/data/LevelConfigData.h"
#include "game/tools/PellardStorageHelper.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"

namespace Marigold {

// The check-mode views that the review requests drive.
class ICheckModeViews {
 public:
  virtual ~ICheckModeViews() = default;
  // Opens (or refreshes) the cancellable loading overlay; `cancel` is its cancel button's action.
  virtual void OpenLoading(std::function<void()> cancel) = 0;
  virtual void CloseLoading() = 0;
  virtual void CloseCheatView() = 0;
};

class CheckPsdManager : public Loom::Singleton<CheckPsdManager> {
 public:
  // The views the requests drive; null (the default) shows nothing. The caller keeps them alive
  // while they are set.
  void SetViews(ICheckModeViews* views);

  // Fetches the review list under the source (cancelled by the overlay's cancel button) and, on
  // success, reloads the catalogue of its generation and closes the debug menu.
  Engine::Task<bool> RequestPellardInfo(std::shared_ptr<Engine::CancellationSource> cancellationToken);
  // The level's new net count (0 on failure); a cancellation passes on to the caller.
  Engine::Task<int> ChangePassCountMeta(LevelConfigPtr levelConfigConfig, int diffNum);

  int GetLevelPassCount(const std::string& psdID) const;
  std::string GetLevelUpdatedTime(const std::string& psdID) const;
  std::int64_t GetLevelUpdatedTimestamp(const std::string& psdID) const;
  std::pair<float, Color> GetLevelABSize(const std::string& psdID) const;

 private:
  friend class Loom::Singleton<CheckPsdManager>;
  CheckPsdManager();
  ICheckModeViews& Views() const { return *_views; }

  ICheckModeViews* _views;
};

}  // namespace Marigold
