/*
 * Holds what is known about the running level and answers questions about it from the patch table
 * and the saved progress. Initalize sets the parts up in order: level row, patch table, progress,
 * patch count. Finds and heart changes are then passed on to the HistoryData object, which serves
 * as the one record of remaining patches and hearts. The combo counter is kept apart from it and
 * runs on a replaceable clock.
 */
#include "game/play/GameGuideManager.h"
#include "game/play/GamePlayModel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityTime.h"
#include "game/data/ConfigDefine.h"
#include "game/data/Define.h"
#include "game/data/PlayerDataManager.h"

namespace Marigold {

namespace {

constexpr int kComboResetSeconds = Define::Const::COMBORESETSECONDS;

const PatchList& Empty() {
  // Static, so the getters can return a reference even when there is no progress.
  static const PatchList empty;
  return empty;
}

bool IsCheckMode() { return Loom::App::GetData<bool>(Define::Const::ISCHECKMODE); }

// The first-level guide's level: outside the check mode, while the current level is 1.

bool HistoryFileExists(const LevelConfigData& level) {
  auto file = level.GetHistoryFileName();
  std::error_code error;
  // The error_code overload does not throw; a file that cannot be examined counts as absent, as
  // does a level without a file name.
  return file && std::filesystem::exists(*file, error);
}

}  // namespace

GamePlayModel::GamePlayModel() : _clock([] { return std::int64_t{Loom::Utility::Time::GetTimestamp()}; }) {}

bool GamePlayModel::Initalize(LevelConfigPtr levelConfigData, std::string_view patchTableText) {
  _levelConfigData = std::move(levelConfigData);
  if (!_levelConfigData) {
    Loom::LogKit::E("GamePlayModel: no level to initialise");
    return false;
  }
  // The table must be ready before the progress is loaded, because saved entries are matched
  // against it and fresh progress is created from it.
  if (!ParseDB(patchTableText)) return false;
  LoadHistoryData();
  UpdateMaxPatchNumber();
  return true;
}

bool GamePlayModel::ParseDB(std::string_view patchTableText) {
  auto db = PatchDB::FromJson(patchTableText);
  if (!db || !db->Parse()) {
    Loom::LogKit::E("GamePlayModel: the patch table of level " + _levelConfigData->assetId + " cannot make a level");
    // Clears a table left from an earlier call, so a failed parse does not leave the old one in
    // use.
    _patchDB = nullptr;
    return false;
  }
  _patchDB = std::move(db);
  return true;
}

void GamePlayModel::LoadHistoryData() {
  // Needs the level row and the patch table to be set; both are dereferenced without a test.
  const LevelConfigData& level = *_levelConfigData;
  const int maxHp = HistoryManager::MaxHp();
  _hadHistoryData = HistoryFileExists(level);

  HistoryPtr kept;
  if (!GameGuideManager::IsTutorialLevel()) {
    kept = HistoryManager::Instance().LoadHistoryData(level);
    // Resumes only the same asset, with hearts left and a patch still to find; the entries are
    // matched against this table so that a file never adds what the level does not hold.
    if (kept && (kept->assetId.empty() || !kept->ResumeWith(*_patchDB, maxHp))) kept = nullptr;
  }
  // Check mode starts fresh even when usable progress was just loaded.
  if (IsCheckMode()) kept = nullptr;

  _isContinue = kept != nullptr;
  _historyData = kept ? kept : HistoryData::Create(level, *_patchDB, maxHp);
}

void GamePlayModel::UpdateMaxPatchNumber() {
  _maxPatchNumber = 0;
  if (!_patchDB) return;
  // Only entries that are patches count: a table of 12 entries with 9 patches gives 9.
  for (const auto& patch : _patchDB->GetAllList())
    if (patch->IsPatch()) ++_maxPatchNumber;
}

const PatchList& GamePlayModel::GetRemainPatchList() const {
  return _historyData ? _historyData->remainPatchList : Empty();
}

const PatchList& GamePlayModel::GetRemovedPatchList() const {
  return _historyData ? _historyData->removedPatchList : Empty();
}

const PatchList* GamePlayModel::GetDisplay2HidePatch(const PatchData& patch) const {
  return _patchDB ? _patchDB->GetDisplay2HidePatch(patch) : nullptr;
}

const PatchList* GamePlayModel::GetHide2DisplayPatch(const PatchData& patch) const {
  return _patchDB ? _patchDB->GetHide2DisplayPatch(patch) : nullptr;
}

void GamePlayModel::GetPatchNumber(int& number, int& maxNumber, IGameScreen* gameScreen) const {
  maxNumber = _maxPatchNumber;
  int left = 0;
  for (const auto& patch : GetRemainPatchList()) {
    if (!patch->IsPatch()) continue;
    IPatchItem* item = gameScreen ? gameScreen->GetPatchItem(patch->name) : nullptr;
    // A patch without a board item counts as still to find. With 9 patches in total, 5 remaining
    // and one of those already collected, 4 are left and 5 are reported as found.
    if (!item || !item->IsCollected()) ++left;
  }
  number = std::max(0, _maxPatchNumber - left);
}

std::vector<std::string> GamePlayModel::GetRemovedPatchNameList() const {
  std::vector<std::string> names;
  for (const auto& patch : GetRemovedPatchList())
    if (patch->IsPatch()) names.push_back(patch->name);
  return names;
}

std::array<float, 2> GamePlayModel::GetPatchItemSize(const IPatchItem& patchItem) {
  return GetPatchItemSize(patchItem.GetBodySize());
}

std::array<float, 2> GamePlayModel::GetPatchItemSize(std::array<float, 2> bodySize) {
  const float extra = Define::Const::EXTRAPATCHSIZE;
  // A body of 6 by 40 with the default minimum of 10 gives a hit area of 90 by 120.
  return {std::max(bodySize[0], GamePlaySetting::minRaycastValue) + extra,
          std::max(bodySize[1], GamePlaySetting::minRaycastValue) + extra};
}

int GamePlayModel::GetComboNumber() {
  const std::int64_t now = _clock();
  ++_currentComboNumber;
  if (_currentComboNumber <= 2) {
    _lastComboTime = now;
    return 0;
  }
  // Finds at seconds 100, 103 and 106 return 0, 0 and 3. A next find at 111 returns 4, since a gap
  // of exactly 5 still continues the run; at 112 it would return 0 and count as the first of a new
  // run.
  if (_lastComboTime != 0 && now - _lastComboTime > kComboResetSeconds) {
    _currentComboNumber = 1;
    _lastComboTime = now;
    return 0;
  }
  _lastComboTime = now;
  return _currentComboNumber;
}

void GamePlayModel::ResetComboNumber() {
  _currentComboNumber = 0;
  _lastComboTime = 0;
}

void GamePlayModel::AddHp(int value) {
  if (!_historyData) return;
  _historyData->AddHp(value);
  // Sent after the change, so listeners that ask for the hearts read the new value.
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent(Define::Event::HpChanged);
}

void GamePlayModel::RemovePatchData(const PatchPtr& patchData) {
  if (_historyData && patchData) _historyData->RemovePatch(patchData);
}

bool GamePlayModel::CheckGameOver() const { return !_historyData || _historyData->IsComplete(); }

void GamePlayModel::GetLevelPassRewardProcess(int& number, int& maxNumber) const {
  auto& player = PlayerDataManager::Instance();
  // A win has already moved the current level on, so one is taken off: after winning level 7 the
  // current level is 8 and the progress is computed for 7. Although const, this method also writes
  // the result to the player's data.
  const auto progress = ConfigDefine::GetLevelPassRewardProgress(player.CurrMainlineLevel() - 1);
  number = progress.number;
  maxNumber = progress.maxNumber;
  player.SetHintCurLevel(number);
  player.SetHintCurMaxLevel(maxNumber);
}

}  // namespace Marigold
