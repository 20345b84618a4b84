/*
 * Keeps the player's numbers, configuration generations and played levels in memory, backed by
 * local storage. Numbers and generations are loaded on first use, with -1 or an empty string
 * marking a cache not yet filled; setters update the cache and storage together. Initialize resets
 * the caches and rebuilds the played levels from a stored key list plus one JSON record per key.
 * RecordLocalLevelData adds to both and forces them to disk. Hint and coin changes are also
 * announced as events.
 */
#include "game/data/PlayerDataManager.h"

#include <algorithm>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "framework/core/UtilityTime.h"
#include "framework/res/GameSetting.h"
#include "game/data/UserPropertySink.h"
#include "game/data/Define.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/Prefs.h"

namespace Marigold {

namespace Keys = Define::LocalStorage;
using Loom::LogKit;

namespace {

// Null when storage is not up yet. The helpers below then read defaults and drop writes, leaving
// only this log.
Loom::LocalStorageKit* Storage() {
  auto* storage = Loom::App::LocalStorage();
  if (!storage) LogKit::E("[PlayerData] local storage is not ready");
  return storage;
}

int ReadInt(const char* key, int defaultValue) {
  auto* storage = Storage();
  return storage ? storage->GetData(key, defaultValue) : defaultValue;
}

std::string ReadString(const std::string& key) {
  auto* storage = Storage();
  return storage ? storage->GetData(key, std::string_view{}) : std::string();
}

void Write(const std::string& key, int value) {
  if (auto* storage = Storage()) storage->SetData(key, value);
}

void Write(const std::string& key, std::string_view value) {
  if (auto* storage = Storage()) storage->SetData(key, value);
}

void Dispatch(const char* id) {
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent(id);
}

// Reads a cached number once. A stored value below the least valid one (a level below 1, a negative
// count) cannot come from the game: it is read as that least value, with a log.
int Cached(int& cache, const char* key, int defaultValue, int least) {
  // A filled cache is never -1 from here, because least is 0 or 1 for every caller. A stored -3
  // with least 0 is cached as 0.
  if (cache != -1) return cache;
  int value = ReadInt(key, defaultValue);
  if (value < least) {
    LogKit::W("[PlayerData] the stored " + std::string(key) + " " + Engine::FormatInt(value) + " is invalid; read as " +
              Engine::FormatInt(least));
    value = least;
  }
  // Only the cache gets the corrected number; storage keeps the old one until a setter writes.
  cache = value;
  return cache;
}

// A played key "Mainline_a1" gives the PLAYEDLEVELSINFO constant followed by "_Mainline_a1".
// Loading and recording both build the key here, so they must keep agreeing on it.
std::string PlayedRecordKey(const std::string& playedKey) {
  return std::string(Keys::PLAYEDLEVELSINFO) + "_" + playedKey;
}

}  // namespace

// Needs local storage to be ready: otherwise the level's default of 1 is cached and later reads do
// not look again.
void PlayerDataManager::Initialize() {
  _currMainlineLevel = _bPlay = _hintsNumber = _unclaimedHintsNumber = _coin = -1;
  _mainlineGeneration.clear();
  _languageGeneration.clear();
  curLevelCfgData = nullptr;
  InitializeLocalMainline();
  // This read also fills the level cache, so the equality test in SetCurrMainlineLevel compares
  // with the loaded level from here on.
  SetUserProperty("qv_currentlv", Engine::FormatInt(CurrMainlineLevel()));
}

// ---- numbers ---------------------------------------------------------------------------------

int PlayerDataManager::CurrMainlineLevel() { return Cached(_currMainlineLevel, Keys::CURRMAINLINELEVEL, 1, 1); }

void PlayerDataManager::SetCurrMainlineLevel(int value) {
  if (value == _currMainlineLevel) return;
  _currMainlineLevel = value;
  SetUserProperty("qv_currentlv", Engine::FormatInt(value));
  Write(Keys::CURRMAINLINELEVEL, value);
}

int PlayerDataManager::BPlay() { return Cached(_bPlay, Keys::USERBPLAY, 0, 0); }

void PlayerDataManager::SetBPlay(int value) {
  _bPlay = value;
  Write(Keys::USERBPLAY, value);
}

int PlayerDataManager::HintsNumber() { return Cached(_hintsNumber, Keys::HINTSNUMBER, 0, 0); }

void PlayerDataManager::SetHintsNumber(int value) {
  if (value == _hintsNumber) return;
  _hintsNumber = value;
  Write(Keys::HINTSNUMBER, value);
  // Sent after the cache and storage are updated, so a listener calling HintsNumber gets the new
  // count.
  Dispatch(Define::Event::HintNumChanged);
}

int PlayerDataManager::UnclaimedHintsNumber() {
  return Cached(_unclaimedHintsNumber, Keys::UNCLAIMEDHINTSNUMBER, 0, 0);
}

void PlayerDataManager::SetUnclaimedHintsNumber(int value) {
  if (value == _unclaimedHintsNumber) return;
  _unclaimedHintsNumber = value;
  Write(Keys::UNCLAIMEDHINTSNUMBER, value);
}

int PlayerDataManager::Coin() { return Cached(_coin, Keys::USERCOIN, 0, 0); }

void PlayerDataManager::SetCoin(int value) {
  // Clamping also keeps -1 out of the cache, where it would mean "not read yet": setting -5 stores
  // 0. Unlike the hint setter, this one writes and dispatches even when the amount is unchanged.
  _coin = std::max(0, value);
  Write(Keys::USERCOIN, _coin);
  Dispatch(Define::Event::CoinChanged);
}

// The two hint level values are not cached; every call goes to storage, so Initialize has nothing
// to reset for them.
int PlayerDataManager::HintCurLevel() { return ReadInt(Keys::HINTCURLEVEL, 0); }
void PlayerDataManager::SetHintCurLevel(int value) { Write(Keys::HINTCURLEVEL, value); }
int PlayerDataManager::HintCurMaxLevel() { return ReadInt(Keys::HINTCURMAXLEVEL, 4); }
void PlayerDataManager::SetHintCurMaxLevel(int value) { Write(Keys::HINTCURMAXLEVEL, value); }

// ---- generations -----------------------------------------------------------------------------

std::string PlayerDataManager::Generation(std::string& cache, const char* key, const char* builtInKey) {
  // Sources are tried in order: cache, local storage, then the built-in setting. A built-in value
  // is cached but not written to storage, and if all are empty the next call searches again.
  if (cache.empty()) {
    cache = ReadString(key);
    LogKit::I("configGeneration from = LocalStorage");
  }
  if (cache.empty()) {
    if (auto* setting = Loom::GameSettingData::Setting()) cache = setting->GetBuiltInInfo(builtInKey).value_or("");
  }
  LogKit::I("configGeneration = " + cache);
  return cache;
}

std::string PlayerDataManager::MainlineGeneration() {
  return Generation(_mainlineGeneration, Keys::MAINLINECONFIGGENERATION, "MainlineGeneration");
}

void PlayerDataManager::SetMainlineGeneration(const std::string& value) {
  _mainlineGeneration = value;
  Write(Keys::MAINLINECONFIGGENERATION, value);
}

std::string PlayerDataManager::LanguageDBGeneration() {
  return Generation(_languageGeneration, Keys::LANGUAGECONFIGGENERATION, "LanguageDBGeneration");
}

void PlayerDataManager::SetLanguageDBGeneration(const std::string& value) {
  _languageGeneration = value;
  Write(Keys::LANGUAGECONFIGGENERATION, value);
}

// ---- played levels ---------------------------------------------------------------------------

void PlayerDataManager::InitializeLocalMainline() {
  _playedKeys.clear();
  const std::string stored = ReadString(Keys::MAINLINEPLAYEDLEVELLIST);
  if (!stored.empty()) {
    if (auto keys = Loom::Utility::Json::TryDeserialize<std::vector<std::string>>(stored))
      _playedKeys = std::move(*keys);
    else
      LogKit::E("主线本地关卡列表解析失败，数据丢失");
  }

  _playedLevels.clear();
  // Walks backwards so that erasing key i does not shift the keys still to visit. With keys A, B,
  // C and B unreadable, C is added, B erased and A added, giving C, A.
  for (int i = static_cast<int>(_playedKeys.size()) - 1; i >= 0; --i) {
    const std::string record = ReadString(PlayedRecordKey(_playedKeys[i]));
    std::optional<LevelConfigData> level;
    if (!record.empty()) level = LevelConfigData::FromJson(record);  // logs what it cannot read
    if (!level) {
      LogKit::E("本地关卡数据缺失，移除！！！");
      _playedKeys.erase(_playedKeys.begin() + i);
      continue;
    }
    _playedLevels.push_back(std::make_shared<LevelConfigData>(std::move(*level)));
  }
  // Restores the key order, so _playedLevels[i] belongs to _playedKeys[i] after loading.
  std::reverse(_playedLevels.begin(), _playedLevels.end());
}

void PlayerDataManager::StorePlayedKeys() {
  Write(Keys::MAINLINEPLAYEDLEVELLIST, Loom::Utility::Json::Serialize(_playedKeys));
}

bool PlayerDataManager::RecordLocalLevelData(const LevelConfigPtr& levelData) {
  if (!levelData) {
    LogKit::E("记录关卡数据失败，数据为空");
    return false;
  }
  // Other level types still become the current level, but nothing is stored for them and the
  // result is false.
  if (levelData->levelType != LevelType::Mainline) {
    LogKit::E("暂不支持其他类型关卡");
    curLevelCfgData = levelData;
    return false;
  }
  const std::string key = levelData->PlayedLevelKey();
  // Replaying a level keeps its place in the list; only its record is written again below.
  if (std::find(_playedKeys.begin(), _playedKeys.end(), key) == _playedKeys.end()) {
    _playedKeys.push_back(key);
    StorePlayedKeys();
  }
  // Compares pointers, not contents, unlike the key test above.
  if (std::find(_playedLevels.begin(), _playedLevels.end(), levelData) == _playedLevels.end())
    _playedLevels.push_back(levelData);

  const std::string record = levelData->ToJson();
  Engine::LogInfo(" 记录当前选择的关卡数据 levelData" + record);
  for (const auto& playedKey : _playedKeys) Engine::LogInfo("000000 " + playedKey);

  curLevelCfgData = levelData;
  Write(PlayedRecordKey(key), record);
  // The played list and records are the player's history: put them on disk now, not at the end
  // of the frame, so that a failure can be told.
  if (!Engine::Prefs::Save()) {
    LogKit::E("[PlayerData] the played level " + key + " could not be written to disk");
    return false;
  }
  return true;
}

// A missing level counts as played. The current level never does, even with a record: with current
// level 5 and played levels 3 and 5, asking for 3 gives true and for 5 false.
bool PlayerDataManager::CheckCurrLevelPlayed(const LevelConfigData* curLv) {
  if (!curLv) return true;
  const int current = CurrMainlineLevel();
  return std::any_of(_playedLevels.begin(), _playedLevels.end(), [&](const LevelConfigPtr& played) {
    return played->levelIdx == curLv->levelIdx && played->levelIdx != current;
  });
}

// True for every index other than the current one, whether lower or higher; the played list is not
// consulted.
bool PlayerDataManager::CheckLevelData(const LevelConfigData& curCfg) { return curCfg.levelIdx != CurrMainlineLevel(); }

// ---- first start and developer switch --------------------------------------------------------

std::int64_t PlayerDataManager::GetFirstEnterGameTimestamp() {
  const std::string stored = ReadString(Keys::FIRSTENTERGAMETIME);
  // An unreadable value falls through and is overwritten with the present time, so later calls
  // return that new timestamp.
  if (!stored.empty()) {
    if (auto parsed = Engine::ParseInt(stored)) return *parsed;
    LogKit::E("[PlayerData] \"FirstEnterGameTime\" is not a number; the first start is recorded again");
  }
  const std::int64_t now = Loom::Utility::Time::Timestamp();
  // Stored as decimal text because the timestamp is 64-bit and the numeric Write takes an int.
  Write(Keys::FIRSTENTERGAMETIME, Engine::FormatInt(now));
  LogKit::I(Loom::Format("记录首次进入游戏时间: {0}", {Engine::FormatInt(now)}));
  return now;
}

// Only a stored 1 means open; a missing key or any other number means closed.
bool PlayerDataManager::IsOpenDeveloperMode() { return ReadInt(Keys::ISOPENDEVELOPERMODE, 0) == 1; }

void PlayerDataManager::SetDeveloperMode(bool isOpen) {
  Write(Keys::ISOPENDEVELOPERMODE, isOpen ? 1 : 0);
  LogKit::I(std::string("设置开发者模式: ") + (isOpen ? "开启" : "关闭"));
}

}  // namespace Marigold
