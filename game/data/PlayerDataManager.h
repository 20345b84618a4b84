#pragma once
// The single owner of the player's persisted state: current level, coins, hints, hint-reward
// progress, the catalogue generation in use, the levels played with a record of each, the first
// start and the developer switch. Values live in local storage (App::LocalStorage); numbers are
// read once and cached (-1 = not read yet), and every setter writes through at once. Coin and hint
// changes are announced on the bus ("CoinChangedEvent", "HintNumChangedEvent", no arguments,
// dispatched synchronously after the value is stored). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Singleton.h"
#include "game/data/LevelConfigData.h"

namespace Marigold {

class PlayerDataManager : public Loom::Singleton<PlayerDataManager> {
 public:
  // Reads everything afresh from storage: forgets the caches, loads the played levels, then sets
  // the analytics user property "qv_currentlv" to the current level.
  void Initialize() override;
  void Dispose() override {}

  // "CurMainlineLevel", default 1. A new value sets "qv_currentlv", then is stored.
  int CurrMainlineLevel();
  void SetCurrMainlineLevel(int value);
  // The highest level passed.
  int MaxLevel() { return CurrMainlineLevel() - 1; }
  // "UserBPlay", default 0: won levels. Every set stores.
  int BPlay();
  void SetBPlay(int value);
  // "HintsNum", default 0. A changed value is stored and announced.
  int HintsNumber();
  void SetHintsNumber(int value);
  // "UncliamHintsNum", default 0. A changed value is stored.
  int UnclaimedHintsNumber();
  void SetUnclaimedHintsNumber(int value);
  // "CoinNum", default 0. A negative value stores 0; every set stores and announces.
  int Coin();
  void SetCoin(int value);
  // "CurHintsProgress" (default 0) and "CurHintMaxLevel" (default 4), read from storage every time.
  int HintCurLevel();
  void SetHintCurLevel(int value);
  int HintCurMaxLevel();
  void SetHintCurMaxLevel(int value);
  // The stored "MainlineCfgGeneration", else the settings asset's built-in "MainlineGeneration"
  // (not stored). Logs on every call.
  std::string MainlineGeneration();
  void SetMainlineGeneration(const std::string& value);
  // The same with "LanguageCfgGeneration" and the built-in "LanguageDBGeneration".
  std::string LanguageDBGeneration();
  void SetLanguageDBGeneration(const std::string& value);

  // The played levels in play order (the list itself: the level catalogue puts these very objects
  // first in its list).
  const std::vector<LevelConfigPtr>& LocalMainlineDataList() const { return _playedLevels; }
  // Loads the played-level keys ("MainlinePLayedList") and their records ("PlayedLevelInfo_" + key),
  // dropping, with a log, keys whose record is missing or unreadable.
  void InitializeLocalMainline();
  // Records the level about to be played: its key joins the played list, the object joins the
  // played levels, it becomes curLevelCfgData and its record is stored, then storage is written to
  // disk. Only Mainline levels are recorded (others only become curLevelCfgData). False when
  // nothing was recorded or storage could not be written.
  bool RecordLocalLevelData(const LevelConfigPtr& levelData);
  // True for null, or when a played level has curLv's number and that number is not the current
  // level: curLv is a replay of an earlier level.
  bool CheckCurrLevelPlayed(const LevelConfigData* curLv);
  // curCfg's number differs from the current level.
  bool CheckLevelData(const LevelConfigData& curCfg);

  // Unix seconds of the first call ever, kept under "FirstEnterGameTime". A stored text that is not
  // a number is replaced, with an error log, by the current time.
  std::int64_t GetFirstEnterGameTimestamp();
  // "OpenDebugMode" is 1; read every time.
  bool IsOpenDeveloperMode();
  void SetDeveloperMode(bool isOpen);

  // The level last handed to RecordLocalLevelData: the level in play.
  LevelConfigPtr curLevelCfgData;

 private:
  friend class Loom::Singleton<PlayerDataManager>;
  PlayerDataManager() = default;

  void StorePlayedKeys();
  std::string Generation(std::string& cache, const char* key, const char* builtInKey);

  int _currMainlineLevel = -1;
  int _bPlay = -1;
  int _hintsNumber = -1;
  int _unclaimedHintsNumber = -1;
  int _coin = -1;
  std::string _mainlineGeneration;
  std::string _languageGeneration;
  std::vector<std::string> _playedKeys;
  std::vector<LevelConfigPtr> _playedLevels;
};

}  // namespace Marigold
