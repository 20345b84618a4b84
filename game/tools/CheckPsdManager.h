#pragma once
// What the check-mode views use of the level review service: each request runs behind the
// check-mode loading overlay (with a cancel button), a fetched list reloads the level catalogue at
// the generation the service names, and read-outs are answered per level. The views install the
// hooks that open and close the overlay and close the debug menu. Main thread only.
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

class CheckPsdManager : public Loom::Singleton<CheckPsdManager> {
 public:
  struct Hooks {
    // Opens (or refreshes) the cancellable loading overlay; the argument is its cancel action.
    std::function<void(std::function<void()> cancel)> openLoading;
    std::function<void()> closeLoading;
    std::function<void()> closeCheatView;
  };
  static inline Hooks hooks;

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
  CheckPsdManager() = default;
};

}  // namespace Marigold
