/*
 * Picks a catalogue generation, has a LoadConfigOperation obtain its text, and turns the rows into
 * shared RoomConfigData objects. Control runs from InitializeAsync or another caller into
 * LoadRoomConfigAsync, which owns the loading flag and the closing event, then into
 * LoadRoomConfig, which settles the generation and retries, and last into InitRoomConfig, which
 * parses and merges. The merge reads the played rooms from RoomMgr, so they must be in place
 * before a load if their stored rows are to win.
 */
#include "features/room/RoomConfigMgr.h"

#include <map>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "features/room/RoomDefine.h"
#include "features/room/RoomMgr.h"
#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/GameSetting.h"
#include "framework/res/LoadConfigOperation.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"
#include "platform/core/Paths.h"

namespace RevadadIvi::Room {

using Loom::LogKit;

namespace {

// Strict: the whole text is a decimal integer.
int ParsePrice(const std::string& text) {
  auto number = Engine::ParseInt(text);
  // The range test has to come before the cast to int. "120" gives 120, while "12x" and
  // "3000000000" both give the default price of 100.
  if (!number || *number < INT32_MIN || *number > INT32_MAX) return 100;
  return static_cast<int>(*number);
}

// Tolerant: leading white space, a sign and the leading digits count ("3x" is 3).
int ParseReward(const std::string& text) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) return 2;
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
  long long value = 0;
  std::size_t digits = 0;
  // Reading at most ten digits keeps value far from overflowing long long, so the range test below
  // sees a true number. " -4x" gives -4, "x4" has no leading digits and gives 2, and "9999999999"
  // exceeds INT32_MAX and also gives 2.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 10; ++at, ++digits)
    value = value * 10 + (text[at] - '0');
  if (digits == 0 || value > INT32_MAX) return 2;
  return static_cast<int>(negative ? -value : value);
}

// The generation of the catalogue built into the game (the settings asset's built-in row
// "RoomDBGeneration"); "" when the build has none.
std::string BuiltInGeneration() {
  auto* setting = Loom::GameSettingData::Setting();
  return setting ? setting->GetBuiltInInfo("RoomDBGeneration").value_or("") : "";
}

void Dispatch(const char* id) {
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent(id);
}

}  // namespace

void RoomConfigMgr::Initialize() { InitializeAsync().Forget(); }

Engine::Task<void> RoomConfigMgr::InitializeAsync() {
  auto* storage = Loom::App::LocalStorage();
  std::string generation = storage ? storage->GetData(Define::LocalStorage::ROOM_CONFIG_GENERATION, "") : "";
  auto load = LoadRoomConfigAsync(std::move(generation));
  co_await std::move(load);
}

Engine::Task<void> RoomConfigMgr::LoadRoomConfigAsync(std::string roomConfigGeneration) {
  _isConfigLoading = true;
  bool loaded = false;
  try {
    auto load = LoadRoomConfig(std::move(roomConfigGeneration), 0);
    loaded = co_await std::move(load);
  } catch (const std::exception& e) {
    LogKit::Exception(e);
  }
  // The flag must drop before the event goes out: RoomGateway::ReloadConfig listens for that event
  // and tests IsConfigLoading, and with the flag still set it would subscribe again instead of
  // loading.
  _isConfigLoading = false;
  // Once true this stays true; a later load that fails leaves the earlier catalogue in place.
  if (loaded) IsFirstConfigLoaded = true;
  Dispatch(Define::Event::ROOM_CONFIG_LOAD_COMPLETE);
}

Engine::Task<bool> RoomConfigMgr::LoadRoomConfig(std::string generation, int retryCount) {
  // Without a content host, or before any generation arrived, the built-in catalogue serves.
  const std::string builtIn = BuiltInGeneration();
  if (_cdn.empty()) {
    if (builtIn.empty()) {
      LogKit::E("请务必先设置Room的CDN");
      co_return false;
    }
    // This replaces even a generation passed in by the caller, so without a content host a remote
    // record cannot select another catalogue.
    generation = builtIn;
  }
  // The order of preference is the argument, then the cached or stored generation, then the
  // built-in one. An empty argument is therefore a valid request for "whatever was used last".
  if (generation.empty()) generation = RoomGeneration();
  if (generation.empty()) generation = builtIn;
  if (generation.empty()) {
    LogKit::E(_tag + " generation is null or empty");
    co_return false;
  }
  // The generation becomes part of the cache file name and of the download URL, so it is checked
  // before either is built.
  if (!Engine::Files::IsSafeName(generation)) {
    LogKit::E(_tag + " unsafe generation " + generation);
    co_return false;
  }

  Loom::LoadConfigOperationParam param;
  param.name = "Room";
  param.buildInGeneration = builtIn;
  param.generation = generation;
  param.localConfigPath = "Assets/RevadadIvi/Room/Bundles/Configs/Room.json";
  param.configCacheSavePath = GetCacheRelativePath(generation);
  param.downloadUrl = GetDownloadUrl(generation);
  auto operation = std::make_shared<Loom::LoadConfigOperation>(std::move(param));
  Engine::Assets::StartOperation(operation);
  co_await *operation;

  if (operation->Status() != Engine::Assets::EOperationStatus::Succeed) {
    LogKit::I(_tag + " 加载配置表失败");
    co_return false;
  }
  if (InitRoomConfig(operation->ConfigJson)) {
    // The generation is stored only once its text has parsed, so after a failure the next start
    // still asks for the previous one.
    SetRoomGeneration(generation);
    LogKit::I(_tag + " 加载配置表成功");
    co_return true;
  }

  // Only a parse failure gets here; a failed load operation has already returned without a retry.
  // Starting from 0, the first failure makes the count 1 and loads again, and the second makes it
  // 2 and gives up.
  ++retryCount;
  if (retryCount >= 2) {
    LogKit::E(_tag + " 配置表解析失败，已经重试一次，不再重试 generation = " + generation);
    co_return false;
  }
  auto cacheFile = Engine::Paths::PersistentDataPath() / GetCacheRelativePath(generation);
  std::error_code error;
  // The cached text has to go before the second attempt, which could otherwise read the same bad
  // text again. A missing cache file is no obstacle, but one that cannot be deleted ends the load.
  if (std::filesystem::exists(cacheFile, error) && !std::filesystem::remove(cacheFile, error)) {
    LogKit::E(error.message());
    LogKit::E(_tag + " 删除配置表失败, 直接返回false");
    co_return false;
  }
  LogKit::E(Loom::Format("{0} 配置表解析失败，删除本地配置表，重新加载 {1}", {_tag, std::to_string(retryCount)}));
  auto retry = LoadRoomConfig(generation, retryCount);
  bool result = co_await std::move(retry);
  co_return result;
}

bool RoomConfigMgr::InitRoomConfig(std::string_view configJson) {
  LogKit::I(_tag + " " + LogKit::Body(configJson));
  try {
    const auto& played = RoomMgr::Instance().GetPlayedRoomConfigDataList();
    std::map<std::string, RoomConfigPtr, std::less<>> playedById;
    for (const auto& room : played) playedById.emplace(room->assetId, room);

    auto document = Engine::ParseJson(configJson);
    if (document.is_discarded() || !document.is_array()) throw std::runtime_error("Room.json is not a list of rows");

    std::vector<RoomConfigPtr> rows;
    for (std::size_t i = 0; i < document.size(); ++i) {
      const auto& row = document[i];
      // A short row rejects the whole text, which makes LoadRoomConfig drop the cache and load
      // again. An unsafe name further down costs only its own row.
      if (!row.is_array() || row.size() < 7) throw std::runtime_error("row " + std::to_string(i + 1) + " is short");
      // A cell that is not a string reads as "", so a reward count written as a bare JSON number
      // falls back to 2.
      auto column = [&](int c) { return row[c].is_string() ? row[c].get<std::string>() : std::string(); };
      std::string assetId = column(0);
      // Played rooms are added from their own list after the loop; taking the row as well would
      // put the room in the catalogue twice.
      if (playedById.count(assetId)) continue;
      if (!Engine::Files::IsSafeName(assetId) || !Engine::Files::IsSafeName(column(1))) {
        LogKit::E(_tag + " unsafe room id or generation in row " + std::to_string(i + 1));
        continue;
      }
      auto room = std::make_shared<RoomConfigData>();
      room->assetId = assetId;
      room->assetGeneration = column(1);
      room->thumGeneration = column(2);
      room->price = ParsePrice(column(3));
      room->reward1_num = ParseReward(column(4));
      room->name = column(5);
      room->tags = column(6);
      // The level counts every row of the text, including skipped ones: if the first two rows are
      // played rooms, the third gets level 3 although it is the first entry of rows.
      room->level = static_cast<int>(i) + 1;
      rows.push_back(std::move(room));
    }

    std::vector<RoomConfigPtr> catalogue(played.begin(), played.end());
    catalogue.insert(catalogue.end(), rows.begin(), rows.end());
    // The member is assigned only after the new list is complete, so an exception above leaves the
    // old catalogue untouched.
    _roomConfigDatas = std::move(catalogue);
    return true;
  } catch (const std::exception& e) {
    LogKit::E(std::string("Load RoomConfig Error ") + e.what());
    return false;
  }
}

std::string RoomConfigMgr::RoomGeneration() {
  // An empty cache is looked up again on each call, so a generation stored later is still found.
  if (_roomGeneration.empty()) {
    if (auto* storage = Loom::App::LocalStorage())
      _roomGeneration = storage->GetData(Define::LocalStorage::ROOM_CONFIG_GENERATION, "");
  }
  LogKit::I(_tag + " RoomGeneration = " + _roomGeneration);
  return _roomGeneration;
}

void RoomConfigMgr::SetRoomGeneration(const std::string& generation) {
  _roomGeneration = generation;
  if (auto* storage = Loom::App::LocalStorage())
    storage->SetData(Define::LocalStorage::ROOM_CONFIG_GENERATION, generation);
}

RoomConfigPtr RoomConfigMgr::GetRoomConfigData(int levelIndex) const {
  if (levelIndex >= 0 && levelIndex < static_cast<int>(_roomConfigDatas.size())) return _roomConfigDatas[levelIndex];
  LogKit::E(Loom::Format("{0} levelIndex 越界 levelIndex = {1}", {_tag, std::to_string(levelIndex)}));
  return nullptr;
}

std::string RoomConfigMgr::GetDownloadUrl(const std::string& generation) {
  std::string cdn = Loom::GameSettingData::Setting() ? Loom::GameSettingData::Setting()->GetCdnUrl() : "";
  return cdn + "/Room/Bundles/Android/Room.json?versionId=" + generation;
}

void RoomConfigMgr::ResetForTests() {
  _isConfigLoading = false;
  IsFirstConfigLoaded = false;
  _cdn.clear();
  _roomConfigDatas.clear();
  _roomGeneration.clear();
}

}  // namespace RevadadIvi::Room
