/*
 * Builds the room's board from the patch database and keeps it in step as pieces are bought,
 * dragged and placed. LoadRoom can run again and again: it leaves early until the level is reached
 * and the model is ready, then stores the room config, lays out hidden pieces and restores the
 * placed and waiting ones. Buying runs from PopPatch through CreateWaitRoomPatch, and PatchMatched
 * reveals a placed piece together with its relatives. The database entries are shared state: a
 * piece's status lives on its entry and must be set before CreatePatch reads it. Delayed work
 * hangs on the `_life` token, which OnDestroy cancels.
 */
#include "features/room/RoomMainBody.h"

#include <algorithm>
#include <vector>

#include "features/room/RoomDefine.h"
#include "features/room/RoomGateway.h"
#include "features/room/RoomMgr.h"
#include "features/room/RoomModel.h"
#include "features/room/RoomPatch.h"
#include "features/room/RoomTutorialMgr.h"
#include "framework/core/App.h"
#include "framework/core/AudioKit.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityTimer.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/PinchZoom.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIKit.h"
#include "platform/core/Tween.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "services/analytics/Analytics.h"

namespace RevadadIvi::Room {

using Loom::LogKit;

namespace {

// Half the design size, subtracted from an entry's `pos` to get an anchored position: a `pos[0]`
// equal to HalfWidth gives x = 0.
constexpr float HalfWidth = Define::Constant::DesignWidth / 2;
constexpr float HalfHeight = Define::Constant::DesignHeight / 2;
constexpr const char* SoundFolder = "Assets/RevadadIvi/Room/Bundles/Audio/Sound/";
// Used twice: as the delay before the first unlock effect plays and as the lifetime of a placement
// effect. Changing it moves both.
constexpr int EffectMilliseconds = 500;
constexpr float ZoomedScale = 1.2f;  // at most this counts as not zoomed in
constexpr float ZoomInScale = 1.35f;

// One loader shared by all boards, built on first use. While it tests false, LoadSprite goes to
// the resource system instead.
RoomMainBody::SpriteLoader& Loader() {
  static RoomMainBody::SpriteLoader loader;
  return loader;
}

void PlaySound(const std::string& name) {
  if (auto* audio = Loom::App::Audio()) audio->PlaySound(SoundFolder + name, Loom::SoundType::UI, false);
}

// A null list counts as empty, so callers can pass the room's list getters straight in.
bool Contains(const std::vector<std::string>* list, const std::string& name) {
  return list && std::find(list->begin(), list->end(), name) != list->end();
}

}  // namespace

// Affects every board at once. With a loader set, its result is final: a null sprite from it does
// not fall back to the resource system.
void RoomMainBody::SetSpriteLoader(SpriteLoader loader) { Loader() = std::move(loader); }

// A path that is not found leaves its reference empty rather than failing, which is why the
// methods below test each node before using it.
void RoomMainBody::Bind() {
  Engine::Node* node = GetNode();
  auto find = [node](std::string_view path) {
    Engine::Node* child = Loom::UIBase::FindChild(node, path);
    return child ? Engine::Ref<Engine::Node>(child) : Engine::Ref<Engine::Node>();
  };
  _roomBody = find("room_root/room_body");
  obj_room_body = find("room_root/room_body/obj_room_body");
  img_base = find("room_root/room_body/obj_room_body/img_base");
  obj_room_wait = find("room_root/room_body/obj_room_wait");
  obj_room_line = find("room_root/room_body/obj_room_line");
  obj_stay = find("obj_stay");
  txt_open_condition = find("txt_open_condition");
  txt_open_tuned = find("txt_open_tuned");
  vfx_first_unlock = find("vfx_first_unlock");
  vfx_box_succeess = find("vfx_box_succeess");
}

// Binding comes first because both LoadRoom and InitializePinch need the nodes. The events are
// subscribed before the load is tried, so a board whose model is not ready yet still hears
// ROOM_INITIALIZE_SUCCESS.
void RoomMainBody::Start() {
  Bind();
  if (auto* bus = Loom::App::Event()) {
    bus->AddEvent(Define::Event::ROOM_INITIALIZE_SUCCESS, Loom::EventDelegate(this, &RoomMainBody::Initialize), this);
    bus->AddEvent(Define::Event::ROOM_PATCH_START_DRAG, Loom::EventDelegate(this, &RoomMainBody::RoomPatchDragStart),
                  this);
    bus->AddEvent(Define::Event::ROOM_PATCH_END_DRAG, Loom::EventDelegate(this, &RoomMainBody::RoomPatchDragEnd), this);
  }
  // LoadRoom may already have run before Start, since it binds the nodes itself when needed; a
  // board that has its config is not loaded again here.
  if (!_roomConfigData) LoadRoom();
  InitializePinch();
}

void RoomMainBody::InitializePinch() {
  auto* pinch = _roomBody ? _roomBody->GetComponent<Loom::PinchZoom>() : nullptr;
  if (!pinch) return;
  _pinchZoom = Engine::Ref<Loom::PinchZoom>(pinch);
  pinch->Init(Loom::App::UI() ? Loom::App::UI()->GetUICamera() : nullptr);
  pinch->SetLockDragXY(false, true);  // horizontal panning only
  Engine::Ref<RoomMainBody> self(this);
  pinch->OnZoom.AddListener([self] {
    if (self) self->OnZoom();
  });
  // Applies a value that SetCanOperate may have stored before the pinch component was found.
  pinch->SetEnabled(canOperate);
}

// Set this before LoadRoom: the flag also decides whether waiting pieces are created and whether a
// loaded board may change rooms. Changing it later switches the pinch but creates or removes no
// pieces.
void RoomMainBody::SetCanOperate(bool canOperateIn) {
  canOperate = canOperateIn;
  if (_pinchZoom) _pinchZoom->SetEnabled(canOperate);
}

// While the tutorial runs, or a piece is dragged, the board neither pans nor zooms; it is freed
// again once no piece is dragged and no finger is down.
void RoomMainBody::Update() {
  Loom::PinchZoom* pinch = _pinchZoom.Get();
  if (!pinch) return;
  if (RoomTutorialMgr::Instance().IsTutorialing()) {
    pinch->SetLockDragXY(true, true);
    pinch->SetLockZoom(true);
  }
  int touches = Engine::Input::TouchCount();
  // All three locks together mark a board held by a drag or the tutorial; in the normal state X is
  // free, so the test fails and nothing is released or logged again. Waiting for zero touches
  // keeps a finger still down after a drag from panning the board.
  if (pinch->IsLockDragX() && pinch->IsLockDragY() && pinch->IsLockZoom() && !_isPatchDrag && touches == 0) {
    pinch->SetLockDragXY(false, true);
    pinch->SetLockZoom(false);
    LogKit::I("Room 棋盘解锁拖动与缩放, touchCount: " + std::to_string(touches));
  }
}

void RoomMainBody::AutoPinchZoom() {
  Loom::PinchZoom* pinch = _pinchZoom.Get();
  if (!pinch || !pinch->target) return;
  // Toggles between two zoom levels and never goes back to 1: scale 1.0 goes to 1.35, 1.35 goes to
  // 1.2, and 1.2 goes to 1.35 again.
  pinch->ZoomTo(pinch->target->Rect().LocalScale().x <= ZoomedScale ? ZoomInScale : ZoomedScale).Forget();
}

void RoomMainBody::OnZoom() {
  Loom::PinchZoom* pinch = _pinchZoom.Get();
  if (_onZoomAction && pinch && pinch->target) _onZoomAction(pinch->target->Rect().LocalScale().x);
}

// Reaching the open level exactly is enough: with an open level of 10, level 10 is open and 9 is
// not. Without a room handler the room counts as closed.
bool RoomMainBody::IsOpen() const {
  auto handler = RoomMgr::Instance().GetRoomHandler();
  return handler && handler->GetMainlineLevel() >= RoomGateway::Current()->GetRoomOpenLevel();
}

void RoomMainBody::RefreshInfo() {
  bool open = IsOpen();
  if (txt_open_condition) {
    txt_open_condition->SetActive(!open);
    if (auto* text = txt_open_condition->GetComponent<Engine::Text>(); text && Loom::App::Lingo())
      text->SetText(Loom::Format(Loom::App::Lingo()->Translate("Level_N_Open"),
                                 {std::to_string(RoomGateway::Current()->GetRoomOpenLevel())}));
  }
  if (txt_open_tuned) txt_open_tuned->SetActive(open);
  auto* storage = Loom::App::LocalStorage();
  if (!open || !storage || storage->GetData(Define::LocalStorage::FIRST_UNLOCK_ROOM, 0) != 0) return;
  // Stored before the effect starts, so the effect is tried once even if its node is missing or
  // the board goes away during the delay.
  storage->SetData(Define::LocalStorage::FIRST_UNLOCK_ROOM, 1);
  PlayFirstUnlock();
}

void RoomMainBody::PlayFirstUnlock() {
  if (!vfx_first_unlock) return;
  vfx_first_unlock->SetActive(true);
  Engine::Ref<Engine::Node> effect = vfx_first_unlock;
  Loom::Utility::Timer::SetTimeout(
      EffectMilliseconds,
      [effect] {
        Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::MediumImpact);
        PlaySound("common_unlock.mp3");
        if (auto* animation = effect ? effect->GetComponent<Engine::ClipAnimation>() : nullptr) animation->Play();
      },
      _life.Token());
}

// Needs `_roomConfigData`, which names the package to load from. Returns null on failure after
// logging the path, so callers must check the result.
std::shared_ptr<Engine::Sprite> RoomMainBody::LoadSprite(const std::string& path) const {
  if (!_roomConfigData) return nullptr;
  std::shared_ptr<Engine::Sprite> sprite;
  if (Loader())
    sprite = Loader()(*_roomConfigData, path);
  else if (auto* res = Loom::App::Res())
    sprite = res->LoadAsset<Engine::Sprite>(path, "RoomView", _roomConfigData->GetRoomPackage());
  if (!sprite) LogKit::W("[room] 图片加载失败：" + path);
  return sprite;
}

// Lines and other pieces have separate folders: a piece named "sofa" loads "<level
// folder>/Atlas/sofa.png", a line of that name "<level folder>/Line/sofa.png".
std::shared_ptr<Engine::Sprite> RoomMainBody::LoadPatchSprite(const RoomPatchData& patch) const {
  if (!_roomConfigData) return nullptr;
  const char* folder = patch.IsLine() ? "/Line/" : "/Atlas/";
  return LoadSprite(RoomModel::GetLevelFolder(_roomConfigData->assetId) + folder + patch.name + ".png");
}

void RoomMainBody::LoadRoom() {
  if (!obj_room_body) Bind();
  RefreshInfo();
  if (!IsOpen()) {
    LogKit::I(Loom::Format("Room 未达到解锁条件: 主线 {0} 解锁",
                           {std::to_string(RoomGateway::Current()->GetRoomOpenLevel())}));
    Third::Analytics::SetUserProperty("room_currentlv", "0");
    return;
  }
  auto& mgr = RoomMgr::Instance();
  // Leaves `_roomConfigData` unset and the initialise event subscribed, so a later call can still
  // do the whole load.
  if (!mgr.IsInitialized() || !mgr.GetRoomModel()) {
    LogKit::I("Room 模块未初始化完成，等待初始化完成");
    return;
  }
  RoomConfigPtr room = mgr.GetRoomModel()->GetRoomConfigData();
  // An operable board keeps its first room for life, even if the model has moved on to another. A
  // board that cannot be operated is rebuilt when it is called with a different config object, and
  // skipped for the same one.
  if (canOperate && _roomConfigData) {
    LogKit::I("Room 可操作的模块已初始化完成，不再进行初始化");
    return;
  }
  if (!canOperate && _roomConfigData == room) {
    LogKit::I("Room 不可操作模块相同配置初始化完成，无需重复初始化");
    return;
  }
  // Has to be set before any sprite is loaded, because LoadSprite returns null without it.
  _roomConfigData = room;
  // Loaded once: a later room initialisation leaves this board alone.
  if (auto* bus = Loom::App::Event())
    bus->RemoveEvent(Define::Event::ROOM_INITIALIZE_SUCCESS, Loom::EventDelegate(this, &RoomMainBody::Initialize));
  Third::Analytics::SetUserProperty("room_currentlv", std::to_string(room->level));
  if (obj_stay) obj_stay->SetActive(false);

  auto patchDB = mgr.GetRoomModel()->GetRoomPatchDB();
  if (img_base) {
    auto* image = img_base->GetComponent<Engine::Image>();
    if (auto sprite = LoadSprite(RoomModel::GetLevelFolder(room->assetId) + "/Texture/base.png"); image && sprite) {
      image->SetSprite(sprite);
      image->SetNativeSize();
    }
    // The base is positioned from its entry even when its sprite did not load, so the position
    // does not depend on the image.
    if (auto base = patchDB ? patchDB->GetPatchData("base") : nullptr)
      img_base->Rect().SetAnchoredPosition({base->pos[0] - HalfWidth, base->pos[1] - HalfHeight});
  }
  // Removes the pieces of an earlier room; without it a rebuild would stack a second set on top of
  // the first.
  Clear();
  if (!patchDB) return;
  // First pass: a hidden piece for each patch, auto and line entry, found later by name. Other
  // kinds, such as a base that is none of these, get no piece.
  for (const auto& entry : patchDB->GetPatchSortedList()) {
    if (!entry->IsPatch() && !entry->IsAuto() && !entry->IsLine()) continue;
    // Entries belong to the model's database and may carry a status from earlier use. Resetting it
    // also makes CreatePatch choose the body layer for entries that are not lines.
    entry->roomPatchStatus = RoomPatchStatus::Hide;
    if (RoomPatch* patch = CreatePatch(entry, room)) _roomPatcheDict[entry->name] = Engine::Ref<RoomPatch>(patch);
  }
  // A second pass is needed because PatchMatched looks up relatives by name: in a single loop, a
  // relative sorted after its patch would not exist yet and would stay hidden.
  for (const auto& entry : patchDB->GetPatchSortedList()) {
    if (!entry->IsPatch()) continue;
    if (Contains(room->GetCompletedPatches(), entry->name)) {
      // Restoring a piece placed earlier must not replay the effect, sound, analytics event and
      // vibration, hence false.
      PatchMatched(entry, false);
    } else if (canOperate && Contains(room->GetWaitPatches(), entry->name)) {
      // The entry now has two pieces: the hidden one in the body layer, which marks its final
      // place, and this loose one. The status is set first because CreatePatch picks the wait
      // layer from it.
      entry->roomPatchStatus = RoomPatchStatus::Wait;
      if (RoomPatch* patch = CreatePatch(entry, room)) {
        patch->PlayIdleAnimation();
        _roomWaitPatcheDict[entry->name] = Engine::Ref<RoomPatch>(patch);
      }
    }
  }
}

void RoomMainBody::Clear() {
  auto clear = [](Engine::Node* container, std::string_view keep) {
    if (!container) return;
    // Walks a copy of the child list, since destroying children can change the original during the
    // loop.
    for (const Engine::NodePtr& child : std::vector<Engine::NodePtr>(container->Children())) {
      if (child->Name() == keep) continue;
      if (auto* patch = child->GetComponent<RoomPatch>()) patch->Dispose();
      Engine::Destroy(child.get());
    }
  };
  clear(obj_room_body.Get(), "img_base");
  clear(obj_room_wait.Get(), "");
  clear(obj_room_line.Get(), "");
  // The dictionaries refer to the pieces just destroyed, so they are emptied along with the
  // containers.
  _roomPatcheDict.clear();
  _roomWaitPatcheDict.clear();
}

RoomPatch* RoomMainBody::CreatePatch(const RoomPatchPtr& entry, const RoomConfigPtr& room) {
  // The line test comes first, so a line goes to the line layer whatever its status. Returns null
  // if the chosen layer was not bound.
  Engine::Node* parent = entry->IsLine()                                   ? obj_room_line.Get()
                         : entry->roomPatchStatus == RoomPatchStatus::Wait ? obj_room_wait.Get()
                                                                           : obj_room_body.Get();
  if (!parent) return nullptr;
  RoomPatch* patch = RoomPatch::Create(parent, this);
  patch->SetData(entry, room);
  return patch;
}

RoomPatch* RoomMainBody::GetRoomPatch(const std::string& name) const {
  auto it = _roomPatcheDict.find(name);
  return it == _roomPatcheDict.end() ? nullptr : it->second.Get();
}

RoomPatch* RoomMainBody::GetWaitPatch(const std::string& name) const {
  auto it = _roomWaitPatcheDict.find(name);
  return it == _roomWaitPatcheDict.end() ? nullptr : it->second.Get();
}

// Marks an entry as placed, on load and during play. It reveals the existing board piece rather
// than creating one, and an entry without a board piece keeps its status.
void RoomMainBody::PatchMatched(const RoomPatchPtr& entry, bool hasVfx) {
  if (_hasDestory || !entry) return;
  if (RoomPatch* patch = GetRoomPatch(entry->name)) {
    entry->roomPatchStatus = RoomPatchStatus::Completed;
    patch->UpdateView();
  }
  // Forgets the loose piece so that GetWaitPatch no longer finds it; its node is not destroyed
  // here.
  _roomWaitPatcheDict.erase(entry->name);
  if (auto model = RoomMgr::Instance().GetRoomModel(); model && model->GetRoomPatchDB()) {
    // Placing one piece also reveals the entries the database ties to it, without an effect of
    // their own. The loop does not go on to the relatives of relatives.
    for (const auto& relative : model->GetRoomPatchDB()->GetRelativeRoomPatchDatas(*entry)) {
      if (RoomPatch* patch = GetRoomPatch(relative->name)) {
        relative->roomPatchStatus = RoomPatchStatus::Completed;
        patch->UpdateView();
      }
    }
  }
  if (!hasVfx) return;
  PlayPlacementEffect(*entry);
  PlaySound("room_rrops_place.mp3");
  // Counts the completed list as it stands now, so the new piece is included only if the caller
  // has already moved it there. A null list gives 0.
  int step = _roomConfigData && _roomConfigData->GetCompletedPatches()
                 ? static_cast<int>(_roomConfigData->GetCompletedPatches()->size())
                 : 0;
  Third::Analytics::Track(
      "room_item",
      {{"level_name", _roomConfigData ? _roomConfigData->assetId : ""}, {"step", step}, {"item_id", entry->name}});
  Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::MediumImpact);
}

// A copy of the box effect over the piece's place, its sparkles burst, gone after half a second.
void RoomMainBody::PlayPlacementEffect(const RoomPatchData& entry) {
  if (!vfx_box_succeess || !_roomBody) return;
  Engine::NodePtr effect = Engine::Instantiate(*vfx_box_succeess, _roomBody.Get());
  effect->Rect().SetAnchoredPosition({entry.pos[0] - HalfWidth, entry.pos[1] - HalfHeight});
  effect->SetActive(true);
  if (Engine::Node* sparkles = effect->Find("guadian"))
    if (auto* burst = sparkles->GetComponent<Engine::ParticleBurst>()) burst->Play();
  Engine::Ref<Engine::Node> ref = effect->AsRef();
  Loom::Utility::Timer::SetTimeout(
      EffectMilliseconds,
      [ref] {
        if (ref) Engine::Destroy(ref.Get());
      },
      _life.Token());
}

// Buys or gives one piece. False means that nothing was popped, and PopAllPatch uses that to end
// its loop.
Engine::Task<bool> RoomMainBody::PopPatch(bool isCompleted, Engine::Vec2 popBoxPosition, bool isFree) {
  auto& mgr = RoomMgr::Instance();
  auto handler = mgr.GetRoomHandler();
  if (!handler || !mgr.GetRoomModel() || !_roomConfigData) co_return false;
  RoomConfigPtr room = _roomConfigData;
  const auto* remain = room->GetRemainPatches();
  if (!remain || remain->empty()) co_return false;
  int price = room->price;
  // Having exactly the price is enough: at a price of 30, 30 tokens pass and 29 open the find-more
  // view instead. A free pop skips this check and the charge.
  if (handler->GetRoomPatchToken() < price && !isFree) {
    LogKit::I("房间代币不足");
    if (auto views = mgr.GetViews()) views->OpenFindMoreCoin();
    co_return false;
  }
  // The charge reads the front of the remaining list, so it has to come before CreateWaitRoomPatch
  // moves a name out of that list.
  if (!isFree) mgr.ChargeForPatch(*room, remain->front());
  auto create = CreateWaitRoomPatch(isCompleted, popBoxPosition);
  bool popped = co_await std::move(create);
  co_return popped;
}

Engine::Task<bool> RoomMainBody::CreateWaitRoomPatch(bool isCompleted, Engine::Vec2 popBoxPosition) {
  PlaySound("room_unboxing.mp3");
  RoomConfigPtr room = _roomConfigData;
  auto& mgr = RoomMgr::Instance();
  std::optional<std::string> name = room ? room->MoveRemainPatchToWaitList(true) : std::nullopt;
  // Runs right after the move and ahead of the early exits below, so a pending purchase is settled
  // even if no piece can then be shown.
  if (room) mgr.SettlePendingPurchase(*room);
  if (!name) {
    LogKit::I("房间已拼图已购买完");
    co_return false;
  }
  auto patchDB = mgr.GetRoomModel() ? mgr.GetRoomModel()->GetRoomPatchDB() : nullptr;
  if (!patchDB) co_return false;
  RoomPatchPtr entry = patchDB->GetPatchData(*name);
  if (!entry) {
    LogKit::E("数据错误");
    if (auto handler = mgr.GetRoomHandler()) handler->CloseRoom(false);
    co_return false;
  }
  // Set before CreatePatch, which reads it to choose the layer: a piece that is to be placed at
  // once skips the wait layer.
  entry->roomPatchStatus = isCompleted ? RoomPatchStatus::Completed : RoomPatchStatus::Wait;
  RoomPatch* patch = CreatePatch(entry, room);
  if (!patch) co_return false;
  Engine::Ref<RoomPatch> ref(patch);
  if (!isCompleted) _roomWaitPatcheDict[entry->name] = ref;
  Engine::Node* node = patch->GetNode();
  // Remembers where SetData left the piece before it jumps to the box; the tween below needs this
  // spot as its target.
  Engine::Vec2 spot = node->Rect().AnchoredPosition();
  node->Rect().SetPosition({popBoxPosition.x, popBoxPosition.y, 0});
  if (isCompleted) {
    auto place = patch->MoveToCompleted(true);
    // Waits until the piece is placed, which makes PopAllPatch place pieces one after another. The
    // loose branch does not wait: it returns true while the 0.2 second tween is still running.
    co_await std::move(place);
  } else {
    Engine::Tween::LocalMove(node->AsRef(), {spot.x, spot.y, 0}, 0.2f).SetEase(Engine::Ease::OutBack).OnComplete([ref] {
      if (ref) ref->PlayIdleAnimation();
    });
  }
  co_return true;
}

Engine::Task<void> RoomMainBody::PopAllPatch(Engine::Vec2 popBoxPosition, bool isFree) {
  // A local copy of the token, because the board may be destroyed while this coroutine is
  // suspended and members could then no longer be read.
  Engine::CancellationToken life = _life.Token();
  if (!_roomConfigData || *_isPoppingAll) co_return;
  // Clears the flag on every way out, including the early returns. It shares ownership of the
  // flag, so the write stays valid even if the board is gone by then.
  struct Running {
    std::shared_ptr<bool> flag;
    ~Running() { *flag = false; }
  } running{_isPoppingAll};
  *running.flag = true;
  std::vector<std::string> loose;
  // Copied because placing pieces can change the room's wait list while the loop runs.
  if (const auto* wait = _roomConfigData->GetWaitPatches()) loose = *wait;
  for (const std::string& name : loose) {
    RoomPatch* patch = GetWaitPatch(name);
    if (!patch) continue;
    patch->EndDrag();  // taken out of the player's fingers
    auto place = patch->MoveToCompleted(true);
    co_await std::move(place);
    // Checked straight after each wait, before the next GetWaitPatch touches the board.
    if (life.IsCancellationRequested()) co_return;
  }
  // Once the loose pieces are placed, pops the remaining ones until PopPatch returns false, for
  // example with none left or too few tokens.
  while (!life.IsCancellationRequested()) {
    auto pop = PopPatch(true, popBoxPosition, isFree);
    if (!co_await std::move(pop)) break;
  }
}

void RoomMainBody::RoomPatchDragStart(RoomPatchPtr) {
  _isPatchDrag = true;
  if (Loom::PinchZoom* pinch = _pinchZoom.Get()) {
    pinch->SetLockDragXY(true, true);
    pinch->SetLockZoom(true);
  }
}
// Clears the flag but leaves the locks on; Update releases them once no finger is down.
void RoomMainBody::RoomPatchDragEnd(RoomPatchPtr) { _isPatchDrag = false; }

// The flag and the cancelled token come before Clear, so a late PatchMatched does nothing and
// pending timers and loops stop before the pieces go.
void RoomMainBody::OnDestroy() {
  _hasDestory = true;
  _life.Cancel();
  if (auto* bus = Loom::App::Event()) bus->RemoveEventTarget(this);
  Clear();
}

}  // namespace RevadadIvi::Room
