#pragma once
// One piece object of the room board. A board piece (one per "patch", "auto" and "line" entry)
// shows itself at its place once placed; a loose piece lies tilted and bobbing at a random spot and
// can be dragged: closer than SnapDistance to its place it snaps there, is recorded as completed,
// hands the placement to the board and raises "ROOM_ONE_PATCH_COMPLETE". A line piece is the
// outline of a place and blinks while its piece is dragged.
#include <memory>

#include "features/room/RoomConfigData.h"
#include "features/room/RoomPatchDB.h"
#include "framework/core/EventKit.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"
#include "platform/core/Tween.h"
#include "platform/ui/EventSystem.h"

namespace Engine {
class Image;
}

namespace RevadadIvi::Room {

class RoomMainBody;

enum class PatchStatus { None = 0, Dragging = 1, Showing = 2, Matched = 3 };

class RoomPatch : public Engine::Component,
                  public Engine::IBeginDragHandler,
                  public Engine::IEndDragHandler,
                  public Engine::IDragHandler,
                  public Loom::EventOwner {
 public:
  static constexpr float SnapDistance = 40;

  // A new piece object (an image and this component) under `parent`.
  static RoomPatch* Create(Engine::Node* parent, RoomMainBody* board);

  void SetData(RoomPatchPtr patchData, RoomConfigPtr roomConfigData);
  void UpdateView();
  void SetSelfActive(bool active);
  void PlayIdleAnimation();
  void RotateToTilt();
  void RotateToNormal();
  Engine::Task<void> MoveToCompleted(bool hasAnimation);
  void CheckComplete();
  void PatchMatched(bool hasVfx);
  // Keeps a dragged piece on the board.
  Engine::Vec2 FixPosition(Engine::Vec2 position) const;
  void RoomPatchDragStart(RoomPatchPtr dragged);
  void RoomPatchDragEnd(RoomPatchPtr dragged);
  void ResetFadeSequence();
  void Dispose();

  // Lets go of a piece being dragged ("ROOM_PATCH_END_DRAG" for a "patch" entry); nothing when no
  // drag runs. Drag end does so, and so does a flight that takes the piece away mid-drag.
  void EndDrag();

  void OnBeginDrag(Engine::PointerEventData& data) override;
  void OnDrag(Engine::PointerEventData& data) override;
  void OnEndDrag(Engine::PointerEventData& data) override;
  void OnDestroy() override;

  const RoomPatchPtr& GetRoomPatchData() const { return _roomPatchData; }
  Engine::Vec2 GetTargetCompletedPosition() const { return _targetCompletedPosition; }
  PatchStatus GetPatchStatus() const { return _patchStatus; }

 private:
  Engine::Vec2 PointerInParent(const Engine::PointerEventData& data) const;
  Engine::Image* Picture() const;

  RoomPatchPtr _roomPatchData;
  RoomConfigPtr _roomConfigData;
  PatchStatus _patchStatus = PatchStatus::None;
  Engine::Vec2 _sizeDelta;
  Engine::Vec2 _touchOriginPos;
  Engine::Vec2 _patchOriginPos;
  Engine::Vec2 _targetCompletedPosition;
  Engine::Sequence _se;
  Engine::Sequence _idleSequence;
  bool _hasDestroy = false;
  Engine::Ref<RoomMainBody> _board;
};

}  // namespace RevadadIvi::Room
