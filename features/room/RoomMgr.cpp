/*
 * Brings up the room being decorated, in the order catalogue, package, piece table, history, and
 * answers its callers' questions about it. InitializeRoom is the one path that builds the model.
 * It awaits the package, while Open asks for the same package through callbacks that end in the
 * room screen. _initializeStatus gates queries and restarts, _openStatus decides whether a
 * download result still matters, and _needReInitialize keeps one finished room from advancing the
 * index twice. InitializeWithHandler has to run first, since it supplies the handler. Views, event
 * bus and storage may be absent, so each use checks for null.
 */
#include "features/room/RoomMgr.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "features/room/RoomConfigMgr.h"
#include "features/room/RoomDefine.h"
#include "features/room/RoomGateway.h"
#include "framework/core/App.h"
#include "framework/core/AudioKit.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/GameSetting.h"
#include "framework/res/RunContentHost.h"
#include "platform/core/Json.h"
#include "platform/core/Settings.h"
#include "services/analytics/Analytics.h"
#include "services/hub/ThirdSDK.h"

namespace RevadadIvi::Room {

using Loom::EDownloadTaskPriority;
using Loom::LogKit;

namespace {

void Dispatch(const char* id) {
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent(id);
}

// With no storage the fallback is returned, so callers see the same value as for a key that was
// not written yet.
int StoredInt(const char* key, int fallback) {
  auto* storage = Loom::App::LocalStorage();
  return storage ? storage->GetData(key, fallback) : fallback;
}

// A null list counts as 0, the same as an empty one.
int CountOf(const std::vector<std::string>* list) { return list ? static_cast<int>(list->size()) : 0; }

// With a start position of 0, rfind can match only at the front: "XRoomPackage_1" does not pass
// for the prefix "RoomPackage_".
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// The stored list has to be read before InitializeRoom: RecordPlayingLevel appends to it and
// writes the whole list back, so starting from an empty one would overwrite the rooms stored
// earlier.
void RoomMgr::InitializeWithHandler(std::shared_ptr<IRoomHandler> roomHandler) {
  Initialize();
  _roomHandler = std::move(roomHandler);
  InitializeLocalStorage();
  RegisterRemoteConfig();
  InitializeRoom().Forget();
  AddEvent();
  Loom::RemoteServices::AddSearchRemoteURL(this);
}

// Missing text leaves the played list empty without an error. One row that does not convert
// discards the whole list, including the rows already read, so the list is either complete or
// empty.
void RoomMgr::InitializeLocalStorage() {
  _playingLevelIndex = StoredInt(Define::LocalStorage::PLAYING_ROOM_LEVEL_INDEX, 0);
  _playedRoomConfigDataList.clear();
  auto* storage = Loom::App::LocalStorage();
  std::string text = storage ? storage->GetData(Define::LocalStorage::LOCAL_ROOM_CONFIG_DATA_LIST, "") : "";
  if (text.empty()) return;
  auto document = Engine::ParseJson(text);
  try {
    if (document.is_discarded() || !document.is_array()) throw std::runtime_error("not a list");
    for (const auto& row : document) {
      auto room = std::make_shared<RoomConfigData>(row.get<RoomConfigData>());
      _playedRoomConfigDataList.push_back(std::move(room));
    }
  } catch (const std::exception& e) {
    LogKit::E(std::string("[room] stored played-room list does not parse: ") + e.what());
    _playedRoomConfigDataList.clear();
  }
}

void RoomMgr::RegisterRemoteConfig() {
  _gateway = RoomGateway::New();
  _gateway->reloadOnFetch = true;
  Third::ThirdSDK::RegisterRemoteConfig(_gateway->GetKey(), _gateway->ToJson());
}

// A catalogue that arrives after a failed start triggers another attempt through this event.
void RoomMgr::AddEvent() {
  if (auto* bus = Loom::App::Event())
    bus->AddEvent(Define::Event::ROOM_CONFIG_LOAD_COMPLETE, Loom::EventDelegate(this, &RoomMgr::ReInitializeRoom),
                  this);
}

// Steps depend on each other: the catalogue gives the room, the room names the package, the
// package holds the piece table, and the history is applied to that table. A call while another
// runs returns at once, and an exception from any step ends in FailInitialize.
Engine::Task<void> RoomMgr::InitializeRoom() {
  if (_initializeStatus == RoomInitializeStatus::Ing) co_return;
  _initializeStatus = RoomInitializeStatus::Ing;
  _roomPackageFailed = false;
  try {
    auto& configs = RoomConfigMgr::Instance();
    configs.SetCDN(GetRoomContentHost());
    auto load = configs.InitializeAsync();
    co_await std::move(load);

    auto room = configs.GetRoomConfigData(PlayingLevelIndex());
    // No catalogue entry exists at the playing index, for instance when the index has moved past
    // the last room.
    if (!room) {
      FailInitialize();
      co_return;
    }
    RecordPlayingLevel(room);
    auto model = std::make_shared<RoomModel>(room);
    // The model is published before the package arrives. Open relies on this, as it needs the room
    // while initialisation is still running or after its download has failed.
    _roomModel = model;

    auto package = InitializePackage(room);
    if (!co_await std::move(package)) {
      // Marks this failure as a download failure, the one kind that Open answers with a new
      // attempt.
      _roomPackageFailed = true;
      FailInitialize();
      co_return;
    }
    auto parse = model->ParseRoomPatchConfig();
    co_await std::move(parse);
    room->LoadHistory(*model->GetRoomPatchDB());
    // Has to follow LoadHistory, because it compares the noted piece with the front of the room's
    // remaining list.
    SettlePendingPurchase(*room);
  } catch (const std::exception& e) {
    LogKit::Exception(e);
    FailInitialize();
    co_return;
  }

  // The status changes before the events go out, so their handlers already find IsInitialized()
  // true. ROOM_INITIALIZE_SUCCESS is raised on this path only, ROOM_INITIALIZE_COMPLETE after a
  // failure as well.
  _initializeStatus = RoomInitializeStatus::Success;
  Dispatch(Define::Event::ROOM_INITIALIZE_SUCCESS);
  _needReInitialize = false;
  if (_views) _views->OnRoomInitialized();
  LogKit::I("[Room] 初始化成功");
  Dispatch(Define::Event::ROOM_INITIALIZE_COMPLETE);
}

void RoomMgr::FailInitialize() {
  _initializeStatus = RoomInitializeStatus::Fail;
  LogKit::I("[Room] 初始化失败");
  Dispatch(Define::Event::ROOM_INITIALIZE_COMPLETE);
}

// Turns the callback-style request into a value to await: true from the success callback, false
// from the failure callback. Both lambdas hold their own copy of `done`, so they do not refer to
// this coroutine's locals.
Engine::Task<bool> RoomMgr::InitializePackage(RoomConfigPtr room) {
  Engine::CompletionSource<bool> done;
  RequestPackage(
      room->GetRoomPackage(), room->assetGeneration, EDownloadTaskPriority::Low,
      [done](const std::string& package) mutable {
        LogKit::I("[room] " + package + " - 下载成功");
        done.TrySetResult(true);
      },
      [done](const std::string& package) mutable {
        LogKit::I("[room] " + package + " - 下载失败");
        done.TrySetResult(false);
      },
      [](const std::string& package, float progress) {
        LogKit::I(Loom::Format("[room] {0} - {1}", {package, LogKit::ToText(progress)}));
      },
      true);
  auto wait = done.GetTask();
  bool result = co_await std::move(wait);
  co_return result;
}

void RoomMgr::RequestPackage(const std::string& packageName, const std::string& generation,
                             EDownloadTaskPriority priority, Loom::PackageCallback onSuccess,
                             Loom::PackageCallback onFail, Loom::PackageProgressCallback onProgress, bool immediately) {
  // An installed request replaces the download queue completely. The callbacks are moved into it,
  // so the default below must not run afterwards.
  if (_packageRequest) {
    _packageRequest(packageName, generation, priority, std::move(onSuccess), std::move(onFail), std::move(onProgress),
                    immediately);
    return;
  }
  Loom::DownLoadTaskQueueMgr::Instance().StartDownload(packageName, generation, std::nullopt, priority,
                                                       std::move(onSuccess), std::move(onFail), std::move(onProgress),
                                                       immediately);
}

// Does nothing while an initialisation runs or after one has succeeded, so a catalogue loaded late
// does not restart the room in use. A caller that wants a restart after success sets the status to
// None first, as CheckCurrentRoomComplete does.
void RoomMgr::ReInitializeRoom() {
  if (_initializeStatus == RoomInitializeStatus::None || _initializeStatus == RoomInitializeStatus::Fail)
    InitializeRoom().Forget();
}

void RoomMgr::RecordPlayingLevel(const RoomConfigPtr& room) {
  if (std::find(_playedRoomConfigDataList.begin(), _playedRoomConfigDataList.end(), room) !=
      _playedRoomConfigDataList.end())
    return;
  _playedRoomConfigDataList.push_back(room);
  // The whole list is written again under one key, as the JSON array that InitializeLocalStorage
  // parses.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& played : _playedRoomConfigDataList) list.push_back(*played);
  if (auto* storage = Loom::App::LocalStorage())
    storage->SetData(Define::LocalStorage::LOCAL_ROOM_CONFIG_DATA_LIST, list.dump());
}

// -1 means the index has not been read yet; the first call then takes it from storage, with 0 as
// the default.
int RoomMgr::PlayingLevelIndex() {
  if (_playingLevelIndex == -1) _playingLevelIndex = StoredInt(Define::LocalStorage::PLAYING_ROOM_LEVEL_INDEX, 0);
  return _playingLevelIndex;
}

void RoomMgr::SetPlayingLevelIndex(int value) {
  _playingLevelIndex = value;
  if (auto* storage = Loom::App::LocalStorage())
    storage->SetData(Define::LocalStorage::PLAYING_ROOM_LEVEL_INDEX, value);
}

// A retry leaves the status at Ing, which the check below accepts as long as a model exists, so
// the player can wait on the loading view. Without a usable room the handler is told to close with
// false; a failed download closes with true.
void RoomMgr::Open() {
  if (_roomPackageFailed && _initializeStatus == RoomInitializeStatus::Fail) ReInitializeRoom();
  if (!(IsInitializing() || IsInitialized()) || !_roomModel) {
    LogKit::E("Room 请确认已初始化成功");
    if (_roomHandler) _roomHandler->CloseRoom(false);
    return;
  }
  // Set before the request, because the callbacks act only while the status is Opening. Closing
  // the loading view sets Closed, so a download that ends later neither opens the room screen nor
  // reports a failure.
  _openStatus = OpenStatus::Opening;
  auto room = _roomModel->GetRoomConfigData();
  if (_views) {
    // The loading view closes itself after its close action.
    _views->OpenLoading([this] {
      _openStatus = OpenStatus::Closed;
      if (_loadingTimer) _loadingTimer->Cancel();
      _loadingTimer.reset();
      if (_roomHandler) _roomHandler->CloseRoom(false);
    });
    // The close button stays hidden for the first 3 seconds, so a short download shows no way out
    // that would vanish again at once.
    _views->SetLoadingCloseButtonVisible(false);
    _loadingTimer = std::make_shared<Engine::CancellationSource>();
    ShowLoadingCloseButtonLater(_loadingTimer->Token()).Forget();
  }
  Third::Analytics::Track("room_enter", {{"asset_id", room->assetId}, {"level", room->level}, {"status", "opening"}});

  RequestPackage(
      room->GetRoomPackage(), room->assetGeneration, EDownloadTaskPriority::VeryHigh,
      [this, room](const std::string&) {
        if (_openStatus != OpenStatus::Opening) return;
        CloseLoading();
        if (_views) _views->OpenRoomView();
        Third::Analytics::Track("room_enter",
                                {{"asset_id", room->assetId}, {"level", room->level}, {"status", "opened"}});
      },
      // The room list's card of this room shows the failure and offers to try again.
      [this](const std::string&) {
        if (_openStatus != OpenStatus::Opening) return;
        _roomPackageFailed = true;
        CloseLoading();
        if (_roomHandler) _roomHandler->CloseRoom(true);
      },
      [this](const std::string&, float progress) {
        if (_openStatus != OpenStatus::Opening) return;
        if (_views) _views->SetLoadingProgress(progress);
      },
      false);
}

// The timer is cancelled before the view closes, so that the close button is not switched on for a
// loading view that has gone.
void RoomMgr::CloseLoading() {
  if (_loadingTimer) _loadingTimer->Cancel();
  _loadingTimer.reset();
  if (_views) _views->CloseLoading();
}

Engine::Task<void> RoomMgr::ShowLoadingCloseButtonLater(Engine::CancellationToken token) {
  co_await Engine::Delay(3.0, false, token);
  if (_views) _views->SetLoadingCloseButtonVisible(true);
}

// Gives an address only for the two kinds of room package and an empty string for other names. The
// generation is added for names ending in ".version" (8 characters): "a.version" with generation
// "7" ends in "a.version?versionId=7", while "a.bundle" gets no query.
std::string RoomMgr::GetDownloadPath(const std::string& /*host*/, const std::string& packageName,
                                     const std::string& fileName, const std::string& generation) {
  if (!StartsWith(packageName, "RoomPackage_") && !StartsWith(packageName, "RoomThumPackage_")) return "";
  std::string url = GetRoomContentHost() + "/Room/Bundles/Android/" + packageName + "/" + fileName;
  if (fileName.size() >= 8 && fileName.compare(fileName.size() - 8, 8, ".version") == 0)
    url += "?versionId=" + generation;
  return url;
}

bool RoomMgr::CheckCurrentRoomComplete() {
  if (!_roomModel) return false;
  // This copy of the pointer keeps the finished room at hand for the reward popup below, even
  // though ReInitializeRoom may replace the model.
  auto room = _roomModel->GetRoomConfigData();
  if (CountOf(room->GetWaitPatches()) != 0 || CountOf(room->GetRemainPatches()) != 0) return false;
  // The flag stays set until an initialisation succeeds, so repeated calls for the same finished
  // room show the popup again but do not skip a room. The status has to be None before
  // ReInitializeRoom, which ignores a room that has already succeeded.
  if (!_needReInitialize) {
    Third::Analytics::Track("room_lvend", {{"level_name", room->assetId}});
    SetPlayingLevelIndex(PlayingLevelIndex() + 1);
    _initializeStatus = RoomInitializeStatus::None;
    _needReInitialize = true;
    ReInitializeRoom();
  }
  if (_views && IsRewardAvailable(*room)) _views->OpenRewardsPopup(room, "room_view");
  return true;
}

bool RoomMgr::IsCompleteAllRoom() const {
  return IsInitialized() && _roomModel &&
         static_cast<int>(RoomConfigMgr::Instance().GetRoomConfigDataList().size()) == _playingLevelIndex + 1 &&
         _roomModel->GetRoomConfigData()->IsComplete();
}

std::string RoomMgr::RewardCollectedKey(const std::string& assetId) {
  return std::string(Define::LocalStorage::ROOM_COMPLETE_REWARD_COLLECTED) + "_" + assetId;
}

// A missing key reads as 0 and so means uncollected.
bool RoomMgr::IsRewardAvailable(const RoomConfigData& room) const {
  return StoredInt(RewardCollectedKey(room.assetId).c_str(), 0) == 0;
}

int RoomMgr::GetUnclaimRewardCount() {
  if (!IsInitialized()) return 0;
  const auto& rooms = RoomConfigMgr::Instance().GetRoomConfigDataList();
  int playing = PlayingLevelIndex();
  int count = 0;
  for (const auto& entry : rooms) {
    const auto& room = *entry;
    // level counts from 1 and the playing index from 0. With playing = 3, levels 1 to 3 lie behind
    // the player and count as finished; level 4 counts only if it is complete itself.
    if ((room.level - 1 < playing || room.IsComplete()) && IsRewardAvailable(room)) ++count;
  }
  return count;
}

// Loose pieces plus those the tokens can still buy. With 1 loose, 5 remaining, price 100 and 250
// tokens, 250 / 100 gives 2, so the result is 3; 900 tokens would give 9, cut to the 5 remaining.
int RoomMgr::GetCanOperationPatchNum() const {
  if (!IsInitialized() || !_roomModel) return 0;
  const auto& room = *_roomModel->GetRoomConfigData();
  int wait = CountOf(room.GetWaitPatches());
  int remain = CountOf(room.GetRemainPatches());
  // A free room counts all its pieces, and the division below never sees a price of 0.
  if (room.price <= 0) return wait + remain;
  int tokens = _roomHandler ? _roomHandler->GetRoomPatchToken() : 0;
  return wait + std::clamp(tokens / room.price, 0, remain);
}

std::pair<int, int> RoomMgr::GetProgress() const {
  if (!IsInitialized() || !_roomModel) return {0, 0};
  return _roomModel->GetRoomConfigData()->GetProgress();
}

// True means the unlock popup is due: the room was not entered before, the main level has reached
// the opening level, and the guide is not completed.
bool RoomMgr::CheckRoomUnlockTutorial() {
  if (!IsInitialized() || !_roomHandler) return false;
  if (StoredInt(Define::LocalStorage::ROOM_ENTERED, 0) == 1) return false;
  if (_roomHandler->GetMainlineLevel() < RoomGateway::Current()->GetRoomOpenLevel()) return false;
  if (StoredInt(Define::LocalStorage::FIRST_UNLOCK_ROOM_GUIDE_COMPLETED, 0) == 1) return false;
  if (_views) _views->OpenUnlockPopup();
  return true;
}

// The note is written before the payment, so a save that happens during the payment already
// contains it. Its form is asset id, slash, piece name, which SettlePendingPurchase takes apart.
void RoomMgr::ChargeForPatch(const RoomConfigData& room, const std::string& patchName) {
  auto* storage = Loom::App::LocalStorage();
  if (storage) storage->SetData(Define::LocalStorage::ROOM_PENDING_PURCHASE, room.assetId + "/" + patchName);
  if (_roomHandler) _roomHandler->CostRoomPatchToken(room.price);
  if (storage) storage->Save();
}

void RoomMgr::SettlePendingPurchase(RoomConfigData& room) {
  auto* storage = Loom::App::LocalStorage();
  if (!storage || !storage->HasKey(Define::LocalStorage::ROOM_PENDING_PURCHASE)) return;
  std::string pending = storage->GetData(Define::LocalStorage::ROOM_PENDING_PURCHASE, "");
  const std::string prefix = room.assetId + "/";
  if (pending.rfind(prefix, 0) == 0) {
    const std::string name = pending.substr(prefix.size());
    const auto* remain = room.GetRemainPatches();
    // The purchase is still open only if the noted piece is at the front of the remaining list. If
    // it had already moved, another piece is in front and nothing is granted twice.
    if (remain && !remain->empty() && remain->front() == name) {
      LogKit::I("[room] completing the purchase of " + name);
      room.MoveRemainPatchToWaitList(true);
    }
  }
  // Deleted whatever the checks above found, so a note is acted on at most once.
  storage->DeleteKey(Define::LocalStorage::ROOM_PENDING_PURCHASE);
}

void RoomMgr::OpenRewardDisplay() {
  if (IsInitialized() && _roomModel && _views) _views->OpenRewardDisplay(_roomModel->GetRoomConfigData());
}

// The run's content host, else the setting "room.content_host", else the game's CDN.
std::string RoomMgr::GetRoomContentHost() {
  std::string host = Loom::RunContentHost();
  if (host.empty()) host = Engine::Settings::GetString("room.content_host");
  if (host.empty() && Loom::GameSettingData::Setting()) host = Loom::GameSettingData::Setting()->GetCdnUrl();
  while (!host.empty() && host.back() == '/') host.pop_back();
  // Trailing slashes are gone here because GetDownloadPath adds its own before "Room"; a host
  // ending in two loses both. With no source set the result is empty.
  return host;
}

// Closed makes the callbacks of a download still running return early. Model, handler and views
// are kept; ResetForTests drops those as well.
void RoomMgr::Dispose() {
  _initializeStatus = RoomInitializeStatus::None;
  _openStatus = OpenStatus::Closed;
  if (_loadingTimer) _loadingTimer->Cancel();
  _loadingTimer.reset();
  if (auto* bus = Loom::App::Event()) bus->RemoveEventTarget(this);
  Loom::RemoteServices::RemveSearchRemoteURL(this);
}

void RoomMgr::ResetForTests() {
  Dispose();
  _playingLevelIndex = -1;
  _needReInitialize = false;
  _roomPackageFailed = false;
  _roomModel.reset();
  _roomHandler.reset();
  _playedRoomConfigDataList.clear();
  _gateway.reset();
  _views.reset();
  _packageRequest = nullptr;
}

}  // namespace RevadadIvi::Room
