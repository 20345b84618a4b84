#pragma once
// What the level controller asks of the services below it: package downloads and loads, the patch
// template pool, analytics and the remote records it reads. `PlayServices` is the real set; tests
// substitute their own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/res/DownLoadTaskQueueMgr.h"
#include "game/data/LevelConfigData.h"
#include "services/analytics/Params.h"

namespace Marigold {

class IPlayServices {
 public:
  virtual ~IPlayServices() = default;
  virtual void StartDownload(const std::string& packageName, const std::string& generation,
                             std::optional<std::string> version, Loom::EDownloadTaskPriority priority,
                             Loom::PackageCallback onSuccess, Loom::PackageCallback onFail,
                             Loom::PackageProgressCallback onProgress, bool immediately) = 0;
  virtual void ResumeDownload() = 0;
  // The text of the level's "PatchDB.json" from its package; nullopt when it cannot be read.
  virtual std::optional<std::string> LoadPatchTable(const LevelConfigData& level) = 0;
  virtual void UnloadPackage(const std::string& packageName) = 0;
  virtual void CreatePatchTemplatePool() = 0;
  virtual void Track(const std::string& key, const Third::Params& data) = 0;
  // "gameplay_config" max_hp and "mian_view_config" type.
  virtual int MaxHp() = 0;
  virtual int MainViewType() = 0;
  // Level analytics: the level start, and hints earned.
  virtual void LevelStart(const LevelConfigData& level, bool isContinue, bool hasHistoryData) = 0;
  virtual void EarnVirtualCurrency(const std::string& scene, int value, const LevelConfigData* runningLevel) = 0;
  // Level analytics of the play screen: the application paused or resumed, the found count at the
  // screen's start, one hint spent.
  virtual void LevelPause(bool isPause) = 0;
  virtual void SetLevelStartPatchNumber(int foundPatchCount) = 0;
  virtual void SpendVirtualCurrency(const LevelConfigData* runningLevel) = 0;
  // A rewarded advert under the game's placement policy.
  virtual void ShowRewardAd(const std::string& placement, std::function<void()> onRewarded,
                            std::function<void(const std::string&)> onFailed, std::function<void()> onDismiss) = 0;
};

// The download queue, the resource kit, the analytics fan-out, the remote records and the level
// analytics.
class PlayServices : public IPlayServices {
 public:
  void StartDownload(const std::string& packageName, const std::string& generation, std::optional<std::string> version,
                     Loom::EDownloadTaskPriority priority, Loom::PackageCallback onSuccess,
                     Loom::PackageCallback onFail, Loom::PackageProgressCallback onProgress, bool immediately) override;
  void ResumeDownload() override;
  std::optional<std::string> LoadPatchTable(const LevelConfigData& level) override;
  void UnloadPackage(const std::string& packageName) override;
  void CreatePatchTemplatePool() override;
  void Track(const std::string& key, const Third::Params& data) override;
  int MaxHp() override;
  int MainViewType() override;
  void LevelStart(const LevelConfigData& level, bool isContinue, bool hasHistoryData) override;
  void EarnVirtualCurrency(const std::string& scene, int value, const LevelConfigData* runningLevel) override;
  void LevelPause(bool isPause) override;
  void SetLevelStartPatchNumber(int foundPatchCount) override;
  void SpendVirtualCurrency(const LevelConfigData* runningLevel) override;
  void ShowRewardAd(const std::string& placement, std::function<void()> onRewarded,
                    std::function<void(const std::string&)> onFailed, std::function<void()> onDismiss) override;
};

}  // namespace Marigold
