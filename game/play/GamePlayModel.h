#pragma once
// The state of the one level being played: its catalogue row, its patch table, its saved progress,
// the number of patches to find, the combo counter and the tray selection. It decides whether the
// level resumes from its saved progress or starts fresh, and answers the play screen's questions
// while the level runs. GamePlayManager makes one per level start.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/LevelConfigData.h"
#include "game/play/HistoryData.h"
#include "game/play/PatchDB.h"

namespace Marigold {

// Tunable values of a patch's hit area, written by the debug menu.
struct GamePlaySetting {
  static inline float minRaycastValue = 10.0f;    // smallest side of a patch body counted
  static inline float extraRaycastValue = 80.0f;  // kept for the debug menu; the hit area adds 80
};

// A patch on the board, as level play sees it.
class IPatchItem {
 public:
  virtual ~IPatchItem() = default;
  virtual PatchPtr GetPatchData() const = 0;
  // Set the moment the patch is tapped, while it still flies to the tray.
  virtual bool IsCollected() const = 0;
  // Width and height of the body image's rectangle.
  virtual std::array<float, 2> GetBodySize() const = 0;
};

// The play screen, as the level state and the level controller see it.
class IGameScreen {
 public:
  virtual ~IGameScreen() = default;
  // The board item of that patch, or null.
  virtual IPatchItem* GetPatchItem(std::string_view name) = 0;
  // The patch the first-level guide points at, or null.
  virtual IPatchItem* GetCurTutorialItem() = 0;
  // Collects the patch: toggles its linked layers (either list may be null), plays the effects.
  virtual void ClickPatch(IPatchItem& patchItem, const PatchList* hide2Display, const PatchList* display2Hide) = 0;
  // The found counter after a patch has left the tray.
  virtual void OnPatchRemoved(const PatchPtr& patchData) = 0;
};

class GamePlayModel {
 public:
  // Whole Unix seconds (UTC); replaceable for tests.
  using Clock = std::function<std::int64_t()>;

  GamePlayModel();

  // Stores the row, reads the patch table text (ParseDB), then decides on the saved progress
  // (LoadHistoryData) and counts the patches. False, logged, when the table cannot make a level:
  // the model is then unusable.
  bool Initalize(LevelConfigPtr levelConfigData, std::string_view patchTableText);
  bool ParseDB(std::string_view patchTableText);
  void LoadHistoryData();
  void UpdateMaxPatchNumber();

  const LevelConfigPtr& GetLevelData() const { return _levelConfigData; }
  const std::shared_ptr<PatchDB>& GetPatchDB() const { return _patchDB; }
  const HistoryPtr& GetHistoryData() const { return _historyData; }
  const PatchList& GetRemainPatchList() const;
  const PatchList& GetRemovedPatchList() const;
  int GetHp() const { return _historyData ? _historyData->hp : 0; }
  const PatchList* GetDisplay2HidePatch(const PatchData& patch) const;
  const PatchList* GetHide2DisplayPatch(const PatchData& patch) const;

  // What the level start reported: a saved progress was kept, and a history file existed before
  // anything was read.
  bool IsContinue() const { return _isContinue; }
  bool HadHistoryData() const { return _hadHistoryData; }

  // Found and total patches. A patch counts as found from the moment its board item is collected;
  // without a play screen the count comes from the saved progress alone.
  void GetPatchNumber(int& number, int& maxNumber, IGameScreen* gameScreen) const;
  // Names of the found patches, in the order found.
  std::vector<std::string> GetRemovedPatchNameList() const;
  // Hit area of a patch: per axis, max(body side, minRaycastValue) + 80.
  static std::array<float, 2> GetPatchItemSize(const IPatchItem& patchItem);
  static std::array<float, 2> GetPatchItemSize(std::array<float, 2> bodySize);

  // Called once per found patch: 0 for the first two finds of a run, then the run's length (3, 4,
  // ...) while each find comes within 5 seconds of the previous one; a longer pause starts a new
  // run with this find.
  int GetComboNumber();
  void ResetComboNumber();

  // Hearts: clamped to 0 .. max, saved, then "HpChangedEvent".
  void AddHp(int value);
  void RemovePatchData(const PatchPtr& patchData);
  // True when no patch is left to find (or there is no progress at all).
  bool CheckGameOver() const;

  // Where the finished levels (current level - 1) stand in the hint-reward segments; also stored
  // as the player's hint progress ("CurHintsProgress", "CurHintMaxLevel").
  void GetLevelPassRewardProcess(int& number, int& maxNumber) const;

  void SetClock(Clock clock) { _clock = std::move(clock); }

  // Name of the patch selected in the tray; empty when none.
  std::string CurrentSelectedPatchName;

 private:
  LevelConfigPtr _levelConfigData;
  std::shared_ptr<PatchDB> _patchDB;
  HistoryPtr _historyData;
  int _maxPatchNumber = 0;
  int _currentComboNumber = 0;
  std::int64_t _lastComboTime = 0;
  bool _isContinue = false;
  bool _hadHistoryData = false;
  Clock _clock;
};

}  // namespace Marigold
