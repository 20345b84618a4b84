#pragma once
// One room card of the room list: the room's name and area number, its thumbnail (from the room's
// thumbnail package, downloaded on demand) and one of four looks: locked, in progress, reward
// waiting, completed. The playing room's card plays a one-time unlock animation. Go enters the
// room screen of the playing room; collect opens the room's reward popup.
//
// A download that fails shows on the card: a thumbnail that did not come, or the playing room's
// package that did not, puts the network notice over the thumbnail; for the room package the go
// button reads "retry" and tries the room again.
//
// The list recycles cards: SetData with another room rebinds the card, stops its unlock animation
// and ignores the callbacks of the earlier room's thumbnail. The children are bound by name.
#include <memory>
#include <string>

#include "features/room/RoomConfigData.h"
#include "framework/core/EventKit.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace Engine {
class Image;
class Node;
class Text;
}  // namespace Engine

namespace RevadadIvi::Room {

enum class RoomCardKind { Locked, InProgress, Reward, Completed };

// What a card shows of a room, derived (never stored) from the room's lists, its place against the
// playing room and whether its reward is still to claim.
struct RoomCardState {
  bool locked = false;
  bool done = false;
  bool reward = false;
  bool hasLists = false;  // the room's history is loaded (the room being played, or played)
  int placed = 0;
  int total = 0;

  // roomIndex and playingIndex are 0-based catalogue indexes.
  static RoomCardState Of(const RoomConfigData& room, int roomIndex, int playingIndex, bool rewardAvailable);

  RoomCardKind Kind() const;
  bool ShowsProgressPanel() const { return (!locked && !done) || reward; }
  bool ShowsCompletedPanel() const { return !locked && done && !reward; }
  bool ShowsProgressTitle() const { return locked || !done || reward; }
  // The bar's width on a bar of `fullWidth`: full with a reward to claim, the placed share of the
  // pieces when the room has any, else empty.
  float BarWidth(float fullWidth) const;
};

class RoomListItem : public Engine::ClonableComponent<RoomListItem>, public Loom::EventOwner {
 public:
  static constexpr float ProgressBarWidth = 434, ProgressBarHeight = 55;
  static constexpr const char* ResTag = "MainView";
  static constexpr const char* UnlockSound = "Assets/RevadadIvi/Room/Bundles/Audio/Sound/common_unlock.mp3";

  std::string TypeName() const override { return "RoomListItem"; }
  void Awake() override;
  void Start() override { AddEvent(); }
  void OnDestroy() override;

  // Binds the card to list index `index` (the 1-based room number) and its room, then refreshes.
  void SetData(int index, RoomConfigPtr roomConfigData);
  // The whole card; also the handler of "ROOM_REWARD_COLLECTED".
  void UpdateView();
  void LoadThum();
  Engine::Task<void> LoadSp(std::string psdid, std::string thumPackage, Engine::Ref<Engine::Node> item);
  void AddEvent();

  int Index() const { return _index; }
  const RoomConfigPtr& Room() const { return _roomConfigData; }
  bool IsCompleted() const { return _isCompleted; }
  bool IsThumFailed() const { return _thumFailed; }
  // The playing room's package failed to download: the card offers to try again.
  bool IsRoomUnavailable() const;
  RoomCardState State() const;

  // "Assets/RevadadIvi/Room/Bundles/Art/Textures/<id>/thum_complete.png" or ".../thum_start.png".
  static std::string ThumbnailPath(const std::string& assetId, bool completed);
  // "ROOM_THUM_UNLOCK_ANIMATION_PLAYED__" + asset id.
  static std::string UnlockAnimationKey(const std::string& assetId);
  // A download fraction as a percentage with two decimals: 0.425 gives "42.50%".
  static std::string ProgressText(float progress);

 private:
  void Bind();
  void ApplyState(const RoomCardState& state);
  void ShowFailure();
  void PlayUnlockAnimation();
  void StopUnlockAnimation();
  void OnGo();
  void OnCollect();
  bool Shows(const std::string& package) const {
    return _roomConfigData && _roomConfigData->GetThumPackage() == package;
  }

  Engine::Ref<Engine::Node> obj_area_title_progress, obj_area_title_complete;
  Engine::Ref<Engine::Text> txt_area_name_complete, txt_area_name_progress;
  Engine::Ref<Engine::Text> txt_room_name_complete, txt_room_name_progress, txt_room_name_unlock;
  Engine::Ref<Engine::Text> txt_progress;
  Engine::Ref<Engine::Node> img_progress_bar;
  Engine::Ref<Engine::Node> obj_progress, obj_completed, obj_unlock;
  Engine::Ref<Engine::Node> obj_thum_mask, obj_lock, obj_lock_animation, obj_mask_animation;
  Engine::Ref<Engine::Node> btn_go, btn_collect;
  Engine::Ref<Engine::Node> obj_complete_title, obj_progress_icon, obj_unlock_icon;
  Engine::Ref<Engine::Image> imgThum;
  Engine::Ref<Engine::Text> txtProgress;
  // The network notice over the thumbnail, and the go button's label.
  Engine::Ref<Engine::Node> obj_download_failed;
  Engine::Ref<Engine::Text> txt_download_failed, txt_go;

  RoomConfigPtr _roomConfigData;
  int _index = 0;
  bool _isCompleted = false;
  bool _thumFailed = false;
  float _thumMaskAlpha = 1;
  std::shared_ptr<Engine::CancellationSource> _unlockAnimation;
};

}  // namespace RevadadIvi::Room
