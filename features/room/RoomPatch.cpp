/*
 * Runs one piece on the room board: a loose piece to drag, or the outline of a place, which blinks
 * while its piece is dragged. After Create, SetData stores the data and UpdateView places the
 * piece by its status. A drag goes from OnBeginDrag through OnDrag, which clamps each move and
 * tests the distance to the target, and ends in a snap through MoveToCompleted or in OnEndDrag.
 * Outlines learn of it through the start and end events. _patchStatus decides which drag steps
 * still apply.
 */
#include "features/room/RoomPatch.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "features/room/RoomDefine.h"
#include "features/room/RoomMainBody.h"
#include "framework/core/App.h"
#include "framework/core/AudioKit.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/ui/UtilityUI.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace RevadadIvi::Room {

namespace {

constexpr float HalfWidth = Define::Constant::DesignWidth / 2;    // 540
constexpr float HalfHeight = Define::Constant::DesignHeight / 2;  // 648

std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}
// An empty or reversed range gives lo, since the distribution requires lo <= hi. A piece 600 wide
// gets the range 60 to -60 in UpdateView and so lands at x = 60.
float RandomRange(float lo, float hi) {
  return lo >= hi ? lo : std::uniform_real_distribution<float>(lo, hi)(Random());
}

void Raise(const char* id, const RoomPatchPtr& patch) {
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent<RoomPatchPtr>(id, patch);
}

}  // namespace

RoomPatch* RoomPatch::Create(Engine::Node* parent, RoomMainBody* board) {
  Engine::NodePtr node = Engine::Node::Create("patch", parent);
  if (parent) node->SetLayer(parent->Layer());
  node->AddComponent<Engine::Image>();
  auto* patch = node->AddComponent<RoomPatch>();
  // A Ref rather than a plain pointer, so that PatchMatched can tell when the board has gone.
  patch->_board = Engine::Ref<RoomMainBody>(board);
  return patch;
}

Engine::Image* RoomPatch::Picture() const { return GetNode()->GetComponent<Engine::Image>(); }

void RoomPatch::SetData(RoomPatchPtr patchData, RoomConfigPtr roomConfigData) {
  _roomPatchData = std::move(patchData);
  _roomConfigData = std::move(roomConfigData);
  _hasDestroy = false;
  UpdateView();
  if (auto* bus = Loom::App::Event()) {
    // Old subscriptions go first, so a second SetData neither doubles the handlers nor leaves a
    // former outline listening.
    bus->RemoveEventTarget(this);
    if (_roomPatchData->IsLine()) {
      bus->AddEvent(Define::Event::ROOM_PATCH_START_DRAG, Loom::EventDelegate(this, &RoomPatch::RoomPatchDragStart),
                    this);
      bus->AddEvent(Define::Event::ROOM_PATCH_END_DRAG, Loom::EventDelegate(this, &RoomPatch::RoomPatchDragEnd), this);
    }
  }
}

void RoomPatch::UpdateView() {
  if (!_roomPatchData) return;
  Engine::Node* node = GetNode();
  node->SetName(_roomPatchData->name);
  node->SetActive(true);
  auto* image = Picture();
  std::shared_ptr<Engine::Sprite> sprite = _board ? _board->LoadPatchSprite(*_roomPatchData) : nullptr;
  if (image && sprite) {
    image->SetSprite(sprite);
    image->SetNativeSize();
  }
  // Read after SetNativeSize, because the random x below and the limits in FixPosition depend on
  // the picture's size.
  _sizeDelta = node->Rect().SizeDelta();
  // Moves the origin from the frame's corner to its centre: {540, 648} becomes {0, 0}, and {0, 0}
  // becomes {-540, -648}.
  _targetCompletedPosition = {_roomPatchData->pos[0] - HalfWidth, _roomPatchData->pos[1] - HalfHeight};
  RoomPatchStatus status = _roomPatchData->roomPatchStatus;
  if (status == RoomPatchStatus::Completed || status == RoomPatchStatus::Hide) {
    _patchStatus = PatchStatus::Matched;
    node->Rect().SetAnchoredPosition(_targetCompletedPosition);
  } else if (status == RoomPatchStatus::Wait) {
    float w = _sizeDelta.x;
    // For a piece 200 wide, x falls between -340 and 340; y is a whole number from 250 to 649.
    float x = RandomRange(w - HalfWidth, HalfWidth - w);
    float y = static_cast<float>(std::uniform_int_distribution<int>(250, 649)(Random()));
    node->Rect().SetAnchoredPosition({x, y});
    RotateToTilt();
  }
  SetSelfActive(status == RoomPatchStatus::Completed || status == RoomPatchStatus::Wait);
  _patchOriginPos = node->Rect().AnchoredPosition();
}

// Hides by alpha instead of deactivating the node, so a hidden outline can be faded in again when
// its drag event comes.
void RoomPatch::SetSelfActive(bool active) {
  if (auto* image = Picture()) {
    Engine::Color color = image->GetColor();
    color.a = active ? 1.f : 0.f;
    image->SetColor(color);
    // Only a loose piece takes the pointer.
    image->SetRaycastTarget(active && _roomPatchData && _roomPatchData->roomPatchStatus == RoomPatchStatus::Wait);
  }
}

// The targets are absolute positions around the starting point and the last one returns to it, so
// the endless loop does not drift. The random interval of up to 1 second puts the pieces out of
// step.
void RoomPatch::PlayIdleAnimation() {
  Engine::Ref<Engine::Node> node = GetNode()->AsRef();
  Engine::Vec3 p = GetNode()->Rect().LocalPosition();
  _idleSequence = Engine::Sequence::Create();
  _idleSequence.AppendInterval(RandomRange(0, 1))
      .Append(Engine::Tween::LocalMove(node, {p.x, p.y + 10, 0}, 1).SetEase(Engine::Ease::Linear))
      .Append(Engine::Tween::LocalMove(node, {p.x, p.y - 20, 0}, 2).SetEase(Engine::Ease::Linear))
      .Append(Engine::Tween::LocalMove(node, {p.x, p.y, 0}, 1).SetEase(Engine::Ease::Linear));
  _idleSequence.SetLoops(-1);
}

void RoomPatch::RotateToTilt() {
  Engine::Vec3 tilt =
      std::uniform_int_distribution<int>(0, 1)(Random()) ? Engine::Vec3{-30, 30, 30} : Engine::Vec3{30, -30, -30};
  Engine::Tween::LocalRotate(GetNode()->AsRef(), tilt, 0.2f).SetEase(Engine::Ease::Linear);
}

// The idle loop writes the position too, so it has to stop before a drag or the flight moves the
// piece.
void RoomPatch::RotateToNormal() {
  _idleSequence.Kill();
  Engine::Tween::LocalRotate(GetNode()->AsRef(), {0, 0, 0}, 0.2f).SetEase(Engine::Ease::Linear);
}

Engine::Vec2 RoomPatch::PointerInParent(const Engine::PointerEventData& data) const {
  return Loom::Utility::ScreenPointToUILocalPoint(GetNode()->Parent(), data.position);
}

void RoomPatch::OnBeginDrag(Engine::PointerEventData& data) {
  if (!_roomPatchData || _hasDestroy) return;
  if (_board && _board->IsPatchDrag()) return;  // one piece at a time
  if (_roomPatchData->roomPatchStatus != RoomPatchStatus::Wait) return;
  _patchStatus = PatchStatus::Dragging;
  if (auto* audio = Loom::App::Audio())
    audio->PlaySound("Assets/RevadadIvi/Room/Bundles/Audio/Sound/room_rrops_drag.mp3", Loom::SoundType::UI, false);
  Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::LightImpact);
  _patchOriginPos = GetNode()->Rect().AnchoredPosition();
  RotateToNormal();
  _touchOriginPos = PointerInParent(data);
  if (_roomPatchData->IsPatch()) {
    GetNode()->SetAsLastSibling();
    Raise(Define::Event::ROOM_PATCH_START_DRAG, _roomPatchData);
  }
}

void RoomPatch::OnDrag(Engine::PointerEventData& data) {
  if (_patchStatus != PatchStatus::Dragging) return;
  Engine::Vec2 pointer = PointerInParent(data);
  // Moves by the pointer's travel since the touch, so the piece does not jump to the finger: from
  // {100, 300}, a pointer going from {110, 310} to {150, 350} gives {140, 340}.
  GetNode()->Rect().SetAnchoredPosition(FixPosition(_patchOriginPos + pointer - _touchOriginPos));
  CheckComplete();
}

// Keeps the piece's full width inside the frame. At 200 x 200, x is held to -440 to 440 and y to
// -580 to 1005.
Engine::Vec2 RoomPatch::FixPosition(Engine::Vec2 position) const {
  float w = _sizeDelta.x, h = _sizeDelta.y;
  if (position.x < w / 2 - HalfWidth)
    position.x = w / 2 - HalfWidth;
  else if (position.x > HalfWidth - w / 2)
    position.x = HalfWidth - w / 2;
  if (position.y < -580)
    position.y = -580;
  else if (position.y > 1105 - h / 2)
    position.y = 1105 - h / 2;
  return position;
}

void RoomPatch::CheckComplete() {
  if (_patchStatus != PatchStatus::Dragging) return;
  Engine::Vec2 d = GetNode()->Rect().AnchoredPosition() - _targetCompletedPosition;
  if (std::sqrt(d.x * d.x + d.y * d.y) >= SnapDistance) return;
  RoomPatchPtr patch = _roomPatchData;  // the object goes with the placement
  MoveToCompleted(false).Forget();
  Raise(Define::Event::ROOM_PATCH_END_DRAG, patch);
}

void RoomPatch::OnEndDrag(Engine::PointerEventData&) {
  if (_patchStatus != PatchStatus::Dragging) return;
  RotateToTilt();
  PlayIdleAnimation();
  EndDrag();
}

// Lets go without the tilt and idle motion that OnEndDrag adds. The status change means a second
// call raises no second event.
void RoomPatch::EndDrag() {
  if (_patchStatus != PatchStatus::Dragging) return;
  _patchStatus = PatchStatus::None;
  if (_roomPatchData && _roomPatchData->IsPatch()) Raise(Define::Event::ROOM_PATCH_END_DRAG, _roomPatchData);
}

Engine::Task<void> RoomPatch::MoveToCompleted(bool hasAnimation) {
  Engine::Ref<RoomPatch> self(this);
  // Leaving Dragging makes the rest of the same gesture do nothing, since OnDrag, OnEndDrag and
  // EndDrag return in any other state.
  _patchStatus = PatchStatus::Matched;
  _roomPatchData->roomPatchStatus = RoomPatchStatus::Completed;
  // Recorded before the flight, so the placement counts even if the piece is destroyed on the way.
  _roomConfigData->MoveWaitPatchToCompletedList(*_roomPatchData, true);
  RotateToNormal();
  if (hasAnimation) {
    auto flight =
        Engine::Tween::LocalMove(GetNode()->AsRef(), {_targetCompletedPosition.x, _targetCompletedPosition.y, 0}, 0.2f)
            .SetEase(Engine::Ease::OutBack)
            .ToTask();
    co_await std::move(flight);
    // The piece may have been destroyed during the await; its members must not be touched then.
    if (!self) co_return;
  }
  PatchMatched(true);
}

void RoomPatch::PatchMatched(bool hasVfx) {
  if (!_board) return;  // the room screen has closed
  // This copy keeps the data for the event, whatever the handlers do to the piece. The node is
  // destroyed last because the calls above still use it.
  RoomPatchPtr patch = _roomPatchData;
  _board->PatchMatched(patch, hasVfx);
  Raise(Define::Event::ROOM_ONE_PATCH_COMPLETE, patch);
  Engine::Destroy(GetNode());
}

void RoomPatch::RoomPatchDragStart(RoomPatchPtr dragged) {
  if (_hasDestroy || !dragged || !_roomPatchData || _roomPatchData->GetUniqueId() != dragged->GetUniqueId()) return;
  auto* image = Picture();
  if (!image) return;
  SetSelfActive(true);
  // Ends an earlier blink, so that two sequences do not drive the same alpha.
  _se.Kill();
  _se = Engine::Sequence::Create();
  _se.Append(Engine::Tween::Fade(image, 1, 0.5f).SetEase(Engine::Ease::Linear))
      .Append(Engine::Tween::Fade(image, 0, 0.5f).SetEase(Engine::Ease::Linear));
  _se.SetLoops(-1, Engine::LoopType::Yoyo);
}

void RoomPatch::RoomPatchDragEnd(RoomPatchPtr dragged) {
  if (_hasDestroy || !dragged || !_roomPatchData || _roomPatchData->GetUniqueId().rfind(dragged->GetUniqueId(), 0) != 0)
    return;
  SetSelfActive(false);
  ResetFadeSequence();
}

void RoomPatch::ResetFadeSequence() { _se.Kill(); }

// Also runs from OnDestroy. _hasDestroy turns away later drag calls until SetData clears it for a
// new use.
void RoomPatch::Dispose() {
  _roomPatchData.reset();
  _roomConfigData.reset();
  _patchStatus = PatchStatus::None;
  _hasDestroy = true;
  if (auto* bus = Loom::App::Event()) bus->RemoveEventTarget(this);
}

void RoomPatch::OnDestroy() { Dispose(); }

}  // namespace RevadadIvi::Room
