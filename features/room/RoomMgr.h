#pragma once
// The room feature's manager: initialises the room being decorated (catalogue, room package,
// piece table, history), keeps the played-room list and the playing room's index, answers the
// progress and reward queries, opens the room screen and gives the room packages' addresses.
// It reaches the host only through the IRoomHandler given at start-up and opens screens only
// through the IRoomViews the room views install. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/room/IRoomHandler.h"
#include "features/room/RoomConfigData.h"
#include "features/room/RoomModel.h"
#include "framework/core/EventKit.h"
#include "framework/core/Fsm.h"
#include "framework/core/ObjectArray.h"
#include "framework/core/Singleton.h"
#include "framework/res/DownLoadTaskQueueMgr.h"
#include "framework/res/RemoteServices.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"

namespace Loom {
class App;
}

namespace RevadadIvi::Room {

class RoomGateway;

enum class RoomInitializeStatus { None = 0, Ing = 1, Success = 2, Fail = 3 };
enum class OpenStatus { Opening = 0, Closed = 1 };

// The screens the room manager opens.
class IRoomViews {
 public:
  virtual ~IRoomViews() = default;
  // The loading overlay shown while the room package downloads; closeAction runs when the player
  // closes it.
  virtual void OpenLoading(std::function<void()> closeAction) = 0;
  virtual void SetLoadingCloseButtonVisible(bool visible) = 0;
  virtual void SetLoadingProgress(float progress) = 0;
  virtual void CloseLoading() = 0;
  virtual void OpenRoomView() = 0;
  // Closes the room screen; `callback` runs once its exit has finished.
  virtual void CloseRoomView(std::function<void()> callback) = 0;
  virtual void OpenRewardsPopup(const RoomConfigPtr& room, const std::string& source) = 0;
  virtual void OpenUnlockPopup() = 0;
  virtual void OpenRewardDisplay(const RoomConfigPtr& room) = 0;
  // A room has initialised: the room list scrolls to the current room again.
  virtual void OnRoomInitialized() = 0;
  // The room screen of the playing room, through the host's room procedure (the room list's go).
  virtual void EnterRoom() = 0;
  // The tokens ran short at a pop: the host's way to more coins (nothing by default).
  virtual void OpenFindMoreCoin() {}
  // The debug switch that offers completing a room without charging.
  virtual bool IsQuickPatch() { return false; }
};

class RoomMgr : public Loom::Singleton<RoomMgr>, public Loom::ISearchRemoteURL, public Loom::EventOwner {
 public:
  // Asks for a package; the default is DownLoadTaskQueueMgr::StartDownload with no version.
  using PackageRequest =
      std::function<void(const std::string& packageName, const std::string& generation,
                         Loom::EDownloadTaskPriority priority, Loom::PackageCallback onSuccess,
                         Loom::PackageCallback onFail, Loom::PackageProgressCallback onProgress, bool immediately)>;

  // The start-up entry, called once by the host.
  void InitializeWithHandler(std::shared_ptr<IRoomHandler> roomHandler);
  void Initialize() override {}
  void Dispose() override;
  std::string GetDownloadPath(const std::string& host, const std::string& packageName, const std::string& fileName,
                              const std::string& generation) override;

  const std::shared_ptr<IRoomHandler>& GetRoomHandler() const { return _roomHandler; }
  const std::shared_ptr<RoomModel>& GetRoomModel() const { return _roomModel; }
  const std::vector<RoomConfigPtr>& GetPlayedRoomConfigDataList() const { return _playedRoomConfigDataList; }
  RoomInitializeStatus GetInitializeStatus() const { return _initializeStatus; }
  OpenStatus GetOpenStatus() const { return _openStatus; }
  bool IsInitialized() const { return _initializeStatus == RoomInitializeStatus::Success; }
  bool IsInitializing() const { return _initializeStatus == RoomInitializeStatus::Ing; }
  // The playing room's package failed to download, and no attempt runs since: Open tries again.
  bool IsRoomPackageFailed() const { return _roomPackageFailed; }

  // 0-based catalogue index of the room being decorated (stored "PLAYING_ROOM_LEVEL_INDEX").
  int PlayingLevelIndex();
  void SetPlayingLevelIndex(int value);
  int GetPlayingLevelIndex() const { return _playingLevelIndex; }

  // Opens the room screen after the room package is on the device. A room whose package failed to
  // download is initialised again first; a download that fails now returns to the room list.
  void Open();

  // True, after opening the reward popup (while the reward is uncollected), when the current
  // room has nothing waiting or remaining; the first such call moves on to the next room.
  bool CheckCurrentRoomComplete();
  bool IsCompleteAllRoom() const;
  bool IsRewardAvailable(const RoomConfigData& room) const;
  int GetUnclaimRewardCount();
  int GetCanOperationPatchNum() const;
  // (completed, completed + wait + remain) of the current room.
  std::pair<int, int> GetProgress() const;
  bool CheckRoomUnlockTutorial();

  // Pays for the room's next piece `patchName`: the payment and a note of the purchase reach the
  // preference file in one save, before the piece moves to the loose list.
  void ChargeForPatch(const RoomConfigData& room, const std::string& patchName);
  // Completes a purchase a killed process left half done (the piece moves to the loose list, so a
  // payment is never lost) and forgets the note. Safe to call at any time.
  void SettlePendingPurchase(RoomConfigData& room);
  void OpenRewardDisplay();

  // The room content host: setting "room.content_host", else the game's CDN.
  static std::string GetRoomContentHost();
  // "ROOM_COMPLETE_REWARD_COLLECTED__" + asset id.
  static std::string RewardCollectedKey(const std::string& assetId);

  void SetViews(std::shared_ptr<IRoomViews> views) { _views = std::move(views); }
  const std::shared_ptr<IRoomViews>& GetViews() const { return _views; }
  void SetPackageRequest(PackageRequest request) { _packageRequest = std::move(request); }
  // The registered remote record.
  const std::shared_ptr<RoomGateway>& GetGateway() const { return _gateway; }

  // Forgets everything, as a new process would (tests).
  void ResetForTests();

  // Start-up steps.
  void InitializeLocalStorage();
  void RegisterRemoteConfig();
  Engine::Task<void> InitializeRoom();
  Engine::Task<bool> InitializePackage(RoomConfigPtr room);
  void AddEvent();
  void ReInitializeRoom();
  void RecordPlayingLevel(const RoomConfigPtr& room);

 private:
  friend class Loom::Singleton<RoomMgr>;
  RoomMgr() = default;

  void FailInitialize();
  void RequestPackage(const std::string& packageName, const std::string& generation,
                      Loom::EDownloadTaskPriority priority, Loom::PackageCallback onSuccess,
                      Loom::PackageCallback onFail, Loom::PackageProgressCallback onProgress, bool immediately);
  void CloseLoading();
  Engine::Task<void> ShowLoadingCloseButtonLater(Engine::CancellationToken token);

  RoomInitializeStatus _initializeStatus = RoomInitializeStatus::None;
  OpenStatus _openStatus = OpenStatus::Closed;
  int _playingLevelIndex = -1;
  bool _needReInitialize = false;
  bool _roomPackageFailed = false;
  std::shared_ptr<RoomModel> _roomModel;
  std::shared_ptr<IRoomHandler> _roomHandler;
  std::vector<RoomConfigPtr> _playedRoomConfigDataList;

  std::shared_ptr<RoomGateway> _gateway;
  std::shared_ptr<IRoomViews> _views;
  PackageRequest _packageRequest;
  std::shared_ptr<Engine::CancellationSource> _loadingTimer;
};

}  // namespace RevadadIvi::Room
