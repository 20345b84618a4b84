/*
 * Draws one room card and keeps it right while the list recycles it. SetData binds the nodes,
 * stops the earlier room's animation and calls UpdateView, which derives a RoomCardState, applies
 * it, may play the unlock animation and starts the thumbnail download. Timers and download
 * callbacks can finish after the card has been destroyed or given another room, so they hold a Ref
 * to its node and look the card up again through CardOf. The thumbnail callbacks also ask Shows
 * whether the package is still the wanted one.
 */
#include "features/room/RoomListItem.h"

#include <charconv>
#include <exception>

#include "features/common/ViewTexts.h"
#include "features/room/RoomDefine.h"
#include "features/room/RoomList.h"
#include "features/room/RoomMgr.h"
#include "framework/core/App.h"
#include "framework/core/AudioKit.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityTimer.h"
#include "framework/res/DownLoadTaskQueueMgr.h"
#include "framework/res/ResKit.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace RevadadIvi::Room {

using Loom::LogKit;

namespace {

// An absent list counts as zero pieces, so callers can add the lists without testing each one.
int CountOf(const std::vector<std::string>* list) { return list ? static_cast<int>(list->size()) : 0; }

// A node missing from the template is skipped rather than treated as an error; SetText does the
// same for labels.
void Show(const Engine::Ref<Engine::Node>& node, bool show) {
  if (node) node->SetActive(show);
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// Gives null when the Ref no longer resolves or the node has no card, so every delayed callback
// must test the result before using it.
RoomListItem* CardOf(const Engine::Ref<Engine::Node>& node) {
  return node ? node->GetComponent<RoomListItem>() : nullptr;
}

}  // namespace

// ---- card state ----------------------------------------------------------------------------------

RoomCardState RoomCardState::Of(const RoomConfigData& room, int roomIndex, int playingIndex, bool rewardAvailable) {
  RoomCardState state;
  // One list is enough to count pieces. With 3 placed, 1 loose and 6 remaining, left is 7, total
  // is 10 and the room is not done.
  state.hasLists = room.GetCompletedPatches() || room.GetWaitPatches() || room.GetRemainPatches();
  if (state.hasLists) {
    const int left = CountOf(room.GetWaitPatches()) + CountOf(room.GetRemainPatches());
    state.placed = CountOf(room.GetCompletedPatches());
    state.total = state.placed + left;
    state.done = left == 0;
  } else {
    // Without lists the position decides: with the playing index at 3, room 2 counts as done while
    // rooms 3 and 4 do not.
    state.done = playingIndex > roomIndex;
  }
  state.reward = state.done && rewardAvailable;
  state.locked = roomIndex > playingIndex;
  return state;
}

RoomCardKind RoomCardState::Kind() const {
  // Locked is tested first so that it wins over the other states, and reward comes before done
  // because a rewarded room is also done.
  if (locked) return RoomCardKind::Locked;
  if (reward) return RoomCardKind::Reward;
  return done ? RoomCardKind::Completed : RoomCardKind::InProgress;
}

float RoomCardState::BarWidth(float fullWidth) const {
  // A collectable reward shows a full bar even for a room without lists, where total is 0.
  // Otherwise 3 of 10 pieces on a width of 200 gives 60, and the total test avoids dividing by
  // zero.
  if (reward) return fullWidth;
  if (total > 0) return static_cast<float>(placed) / static_cast<float>(total) * fullWidth;
  return 0;
}

// ---- card ----------------------------------------------------------------------------------------

std::string RoomListItem::ThumbnailPath(const std::string& assetId, bool completed) {
  return "Assets/RevadadIvi/Room/Bundles/Art/Textures/" + assetId +
         (completed ? "/thum_complete.png" : "/thum_start.png");
}

std::string RoomListItem::UnlockAnimationKey(const std::string& assetId) {
  return std::string(Define::LocalStorage::ROOM_THUM_UNLOCK_ANIMATION_PLAYED) + "_" + assetId;
}

std::string RoomListItem::ProgressText(float progress) {
  char digits[32];
  // to_chars ignores the locale, so the decimal separator is a point on every device; 0.5 becomes
  // "50.00%".
  auto end =
      std::to_chars(digits, digits + sizeof digits, static_cast<double>(progress) * 100.0, std::chars_format::fixed, 2)
          .ptr;
  return std::string(digits, end) + "%";
}

void RoomListItem::Awake() {
  Bind();
  // The template's labels hold term keys; the card's own texts are written by UpdateView.
  Common::TranslateTexts(Owner());
}

void RoomListItem::Bind() {
  // btn_go serves as the "already bound" mark. Both Awake and SetData call Bind, so the card works
  // whichever runs first, and the second call returns here.
  if (btn_go) return;
  const Engine::Node* self = &Owner();
  auto node = [self](const char* name) { return Engine::Ref<Engine::Node>(Loom::UIBase::FindChild(self, name)); };
  auto text = [self](const char* name) {
    return Engine::Ref<Engine::Text>(Loom::UIBase::FindChildComponent<Engine::Text>(self, name));
  };
  obj_area_title_progress = node("root/obj_area_title_progress");
  obj_area_title_complete = node("root/obj_area_title_complete");
  txt_area_name_progress = text("root/obj_area_title_progress/txt_area_name_progress");
  txt_area_name_complete = text("root/obj_area_title_complete/txt_area_name_complete");
  txt_room_name_progress = text("root/obj_progress/txt_room_name_progress");
  txt_room_name_complete = text("root/obj_completed/txt_room_name_complete");
  txt_room_name_unlock = text("root/obj_unlock/txt_room_name_unlock");
  obj_progress = node("root/obj_progress");
  obj_completed = node("root/obj_completed");
  obj_unlock = node("root/obj_unlock");
  img_progress_bar = node("root/obj_progress/img_progress_bg/img_progress_bar");
  txt_progress = text("root/obj_progress/img_progress_bg/txt_progress");
  imgThum = Engine::Ref<Engine::Image>(Loom::UIBase::FindChildComponent<Engine::Image>(self, "root/obj_thum/imgThum"));
  txtProgress = text("root/obj_thum/txtProgress");
  obj_thum_mask = node("root/obj_thum/obj_thum_mask");
  obj_lock = node("root/obj_thum/obj_lock");
  obj_lock_animation = node("root/obj_thum/obj_lock_animation");
  obj_mask_animation = node("root/obj_thum/obj_mask_animation");
  obj_download_failed = node("root/obj_thum/obj_download_failed");
  txt_download_failed = text("root/obj_thum/obj_download_failed/txt_download_failed");
  obj_complete_title = node("root/obj_complete_title");
  obj_progress_icon = node("root/obj_progress_icon");
  obj_unlock_icon = node("root/obj_unlock_icon");
  btn_go = node("root/btn_go");
  txt_go = text("root/btn_go/txt_go");
  btn_collect = node("root/btn_collect");
  // The template's alpha is read at binding, before an unlock animation can fade the mask.
  // StopUnlockAnimation restores this value, so reading it again in mid-fade would make later
  // locked cards too pale.
  if (auto* mask = obj_thum_mask ? obj_thum_mask->GetComponent<Engine::Image>() : nullptr)
    _thumMaskAlpha = mask->GetAlpha();
}

void RoomListItem::AddEvent() {
  Loom::Utility::UIButton::AddButtonListener(btn_go.Get(), [this] { OnGo(); });
  Loom::Utility::UIButton::AddButtonListener(btn_collect.Get(), [this] { OnCollect(); });
  if (auto* bus = Loom::App::Event()) {
    // Both subscriptions are registered under this card as target, which is what OnDestroy uses to
    // remove them; the delegates point at the card itself and must not outlive it.
    bus->AddEvent(Define::Event::ROOM_REWARD_COLLECTED, Loom::EventDelegate(this, &RoomListItem::UpdateView), this);
    // The playing room's card follows the room's initialisation: its pieces, or a failed download.
    bus->AddEvent(Define::Event::ROOM_INITIALIZE_COMPLETE, Loom::EventDelegate(this, &RoomListItem::UpdateView), this);
  }
}

void RoomListItem::OnDestroy() {
  // Cancelling first keeps the pending timers and the mask's fade from acting on a card that is
  // going away.
  StopUnlockAnimation();
  if (auto* bus = Loom::App::Event()) bus->RemoveEventTarget(this);
  _roomConfigData.reset();
}

void RoomListItem::SetData(int index, RoomConfigPtr roomConfigData) {
  Bind();
  // This has to precede UpdateView, which may start a new animation for the new room; stopping
  // afterwards would cancel that one instead.
  StopUnlockAnimation();
  _index = index;
  _roomConfigData = std::move(roomConfigData);
  UpdateView();
}

RoomCardState RoomListItem::State() const {
  auto& mgr = RoomMgr::Instance();
  if (!_roomConfigData) return {};
  // _index is the 1-based list position, so 1 is subtracted to get the catalogue index that the
  // playing index is compared with.
  return RoomCardState::Of(*_roomConfigData, _index - 1, mgr.PlayingLevelIndex(),
                           mgr.IsRewardAvailable(*_roomConfigData));
}

bool RoomListItem::IsRoomUnavailable() const {
  auto& mgr = RoomMgr::Instance();
  // The failed package belongs to the room being played, so only that room's card reports it.
  return _roomConfigData && mgr.IsRoomPackageFailed() && mgr.PlayingLevelIndex() == _index - 1;
}

void RoomListItem::UpdateView() {
  // A card waiting in the list's pool is rebound before it shows again.
  if (!_roomConfigData || !Owner().ActiveInHierarchy()) return;
  const std::string area = Common::Translate("room_area") + " " + std::to_string(_index);
  SetText(txt_area_name_progress, area);
  SetText(txt_area_name_complete, area);
  const std::string name = _roomConfigData->GetName();
  for (const auto* text : {&txt_room_name_complete, &txt_room_name_progress, &txt_room_name_unlock})
    SetText(*text, name);

  const RoomCardState state = State();
  // This must be set before LoadThum, because LoadSp reads it to choose between the start and the
  // complete picture.
  _isCompleted = state.done;
  // The state is applied before the animation check: ApplyState hides the mask and the lock
  // animation for an unlocked room, and PlayUnlockAnimation then shows them again.
  ApplyState(state);

  auto* storage = Loom::App::LocalStorage();
  const std::string played = UnlockAnimationKey(_roomConfigData->assetId);
  if (!state.locked && storage && storage->GetData(played, 0) != 1 &&
      RoomMgr::Instance().PlayingLevelIndex() == _index - 1) {
    // The flag is stored before playing, so the animation runs once per room even if the card is
    // recycled or destroyed halfway through.
    storage->SetData(played, 1);
    PlayUnlockAnimation();
  }
  LoadThum();
}

void RoomListItem::ApplyState(const RoomCardState& state) {
  for (const auto* node : {&obj_progress, &obj_progress_icon}) Show(*node, state.ShowsProgressPanel());
  for (const auto* node : {&obj_completed, &obj_complete_title, &obj_area_title_complete})
    Show(*node, state.ShowsCompletedPanel());
  Show(obj_area_title_progress, state.ShowsProgressTitle());
  for (const auto* node : {&obj_unlock, &obj_unlock_icon, &obj_thum_mask, &obj_lock}) Show(*node, state.locked);
  Show(obj_lock_animation, false);
  // Exactly one of the two buttons is visible: collect while a reward waits, go in every other
  // state.
  Show(btn_go, !state.reward);
  Show(btn_collect, state.reward);
  if (txt_progress) {
    txt_progress->SetText(std::to_string(state.placed) + "/" + std::to_string(state.total));
    // The count is hidden for a room without lists, where it would read "0/0", and while a reward
    // is waiting.
    txt_progress->Owner().SetActive(state.hasLists && !state.reward);
  }
  if (img_progress_bar) img_progress_bar->Rect().SetSizeDelta({state.BarWidth(ProgressBarWidth), ProgressBarHeight});
  ShowFailure();
}

void RoomListItem::ShowFailure() {
  const bool roomUnavailable = IsRoomUnavailable();
  // Two separate failures share this sign: the thumbnail's download or loading, and the playing
  // room's own package. Only the second turns the go button's label into "retry".
  Show(obj_download_failed, _thumFailed || roomUnavailable);
  SetText(txt_download_failed, Common::Translate("check_net"));
  SetText(txt_go, Common::Translate(roomUnavailable ? "retry" : "room_go"));
  if (_thumFailed && txtProgress) txtProgress->Owner().SetActive(false);
}

// ---- unlock animation ----------------------------------------------------------------------------

void RoomListItem::PlayUnlockAnimation() {
  // Both timeouts below share this source's token, so a single Cancel in StopUnlockAnimation drops
  // whichever of them has not fired yet.
  _unlockAnimation = std::make_shared<Engine::CancellationSource>();
  // The room is already unlocked, so ApplyState has just hidden the mask; it is shown again so
  // that there is something to fade out.
  Show(obj_thum_mask, true);
  Show(obj_lock, false);
  Show(obj_lock_animation, true);
  Show(obj_progress_icon, false);
  Engine::Ref<Engine::Node> card(&Owner());
  const auto token = _unlockAnimation->Token();
  Loom::Utility::Timer::SetTimeout(
      500,
      [card] {
        RoomListItem* item = CardOf(card);
        if (!item) return;
        if (auto* clip =
                item->obj_lock_animation ? item->obj_lock_animation->GetComponent<Engine::ClipAnimation>() : nullptr)
          clip->Play();
        Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::MediumImpact);
        if (auto* audio = Loom::App::Audio()) audio->PlaySound(UnlockSound, Loom::SoundType::UI);
      },
      token);
  // The fade begins 500 ms after the clip, sound and vibration, and lasts half a second, so the
  // mask is gone and the progress icon back about 1.5 seconds after the start.
  Loom::Utility::Timer::SetTimeout(
      1000,
      [card] {
        RoomListItem* item = CardOf(card);
        auto* mask = item && item->obj_thum_mask ? item->obj_thum_mask->GetComponent<Engine::Image>() : nullptr;
        if (!mask) return;
        // The token covers only the timeouts. Once this tween runs, StopUnlockAnimation ends it by
        // killing the tweens on the mask.
        Engine::Tween::Fade(mask, 0, 0.5f).SetEase(Engine::Ease::Linear).OnComplete([card] {
          if (RoomListItem* done = CardOf(card)) {
            Show(done->obj_thum_mask, false);
            Show(done->obj_progress_icon, true);
          }
        });
      },
      token);
}

// A rebound or destroyed card drops the animation of its earlier room and its mask's fade.
void RoomListItem::StopUnlockAnimation() {
  // The source is null on a card that has not played an animation, so stopping is harmless there
  // and can be repeated.
  if (_unlockAnimation) _unlockAnimation->Cancel();
  _unlockAnimation.reset();
  if (auto* mask = obj_thum_mask ? obj_thum_mask->GetComponent<Engine::Image>() : nullptr) {
    Engine::Tween::KillTarget(mask);
    // A killed fade leaves the mask at some value in between; without this reset a recycled card
    // could show a locked room with a half-transparent mask.
    mask->SetAlpha(_thumMaskAlpha);
  }
  if (auto* clip = obj_lock_animation ? obj_lock_animation->GetComponent<Engine::ClipAnimation>() : nullptr)
    clip->Stop();
}

// ---- thumbnail -----------------------------------------------------------------------------------

void RoomListItem::LoadThum() {
  if (!_roomConfigData) return;
  // Each refresh is a new attempt, so the earlier failure is cleared here and the ShowFailure call
  // below takes its sign away.
  _thumFailed = false;
  if (imgThum) {
    // A recycled card still holds the previous room's picture; it is removed and kept hidden until
    // LoadSp has the new one.
    imgThum->SetSprite(nullptr);
    imgThum->SetColor({1, 1, 1, 0});
    imgThum->Owner().SetActive(false);
  }
  if (txtProgress) {
    txtProgress->Owner().SetActive(true);
    txtProgress->SetText("0%");
  }
  ShowFailure();
  // The callbacks capture this Ref rather than the card's address, because a download may end
  // after the card has been destroyed.
  Engine::Ref<Engine::Node> card(&Owner());
  const std::string assetId = _roomConfigData->assetId;
  Loom::DownLoadTaskQueueMgr::Instance().StartDownload(
      _roomConfigData->GetThumPackage(), _roomConfigData->thumGeneration, std::nullopt,
      Loom::EDownloadTaskPriority::Normal,
      [card, assetId](const std::string& package) {
        RoomListItem* item = CardOf(card);
        // The package is compared as well, since a live card may have been rebound while the
        // download ran; a late result for the old room is dropped.
        if (!item || !item->Shows(package)) return;
        LogKit::I("下载完成 dbitem.psdid = " + assetId);
        if (item->txtProgress) item->txtProgress->Owner().SetActive(false);
        item->LoadSp(assetId, package, card).Forget();
      },
      [card](const std::string& package) {
        LogKit::I("下载失败");
        RoomListItem* item = CardOf(card);
        if (!item || !item->Shows(package)) return;
        item->_thumFailed = true;
        item->ShowFailure();
      },
      [card](const std::string& package, float progress) {
        RoomListItem* item = CardOf(card);
        if (!item || !item->Shows(package) || !item->txtProgress) return;
        item->txtProgress->Owner().SetActive(true);
        LogKit::I("下载进度：progress " + ProgressText(progress));
        item->txtProgress->SetText(ProgressText(progress));
      },
      false);
}

// The arguments are taken by value because the coroutine outlives the callback that starts it, and
// references to the callback's data could dangle once it suspends.
Engine::Task<void> RoomListItem::LoadSp(std::string psdid, std::string thumPackage, Engine::Ref<Engine::Node> item) {
  auto* res = Loom::App::Res();
  if (!res) co_return;
  std::shared_ptr<Engine::Sprite> sprite;
  try {
    // The members are read here, before the wait. The destroy token cancels the load when the card
    // goes away.
    auto load = res->LoadAssetAsync<Engine::Sprite>(ThumbnailPath(psdid, _isCompleted), ResTag, thumPackage,
                                                    Owner().DestroyToken());
    sprite = co_await std::move(load);
  } catch (const Engine::OperationCanceled&) {
    // Cancellation is not a failure to show, and the card may no longer exist, so nothing is
    // touched.
    co_return;
  } catch (const std::exception& e) {
    // The coroutine goes on with a null sprite, so the check below decides whether the card still
    // wants this package before the failure is shown.
    LogKit::W(std::string("[room] thumbnail ") + psdid + ": " + e.what());
  }
  // The card may be gone or show another room by now.
  RoomListItem* card = CardOf(item);
  // From here on only card is used, not this object's members, which may be gone after the wait.
  if (!card || !card->Shows(thumPackage)) co_return;
  if (!sprite) {
    card->_thumFailed = true;
    card->ShowFailure();
    co_return;
  }
  if (!card->imgThum) co_return;
  card->imgThum->SetSprite(sprite);
  // LoadThum left the image fully transparent, so the sprite would stay invisible without this.
  card->imgThum->SetColor(Engine::Color::White());
  card->imgThum->Owner().SetActive(true);
}

// ---- buttons -------------------------------------------------------------------------------------

void RoomListItem::OnGo() {
  // The static outlives this list, so a list started later can scroll back to this card.
  RoomList::CurrentRoomIndex = _index;
  if (const auto& views = RoomMgr::Instance().GetViews()) views->EnterRoom();
}

void RoomListItem::OnCollect() {
  // The views may be absent and the room is reset in OnDestroy, so both are tested before the
  // popup is opened.
  if (const auto& views = RoomMgr::Instance().GetViews(); views && _roomConfigData)
    views->OpenRewardsPopup(_roomConfigData, "room_list");
}

}  // namespace RevadadIvi::Room
