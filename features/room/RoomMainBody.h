#pragma once
// The room board on the room screen's "root/m_item_obj_room": the room's base picture with every
// piece hidden until placed, the loose pieces the player has bought, and the outlines of their
// places, in three containers over one 1080 x 1296 frame. It rebuilds a room's state when it
// loads, runs the pop and complete-all flows and shows each placement. The board pans
// (horizontally) and zooms through the pinch zoom on room_body, locked while a piece is dragged or
// the room tutorial holds a finger down.
//
//   m_item_obj_room/room_root/room_body/{obj_room_body/img_base, obj_room_wait, obj_room_line}
//   m_item_obj_room/{txt_open_condition, txt_open_tuned, vfx_first_unlock, vfx_box_succeess}
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "features/room/RoomConfigData.h"
#include "features/room/RoomPatchDB.h"
#include "framework/core/EventKit.h"
#include "framework/ui/PinchZoom.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace Engine {
class Sprite;
}

namespace RevadadIvi::Room {

class RoomPatch;

class RoomMainBody : public Engine::Component, public Loom::EventOwner {
 public:
  // Where the room's pictures come from; by default the room package through the resource kit.
  using SpriteLoader =
      std::function<std::shared_ptr<Engine::Sprite>(const RoomConfigData& room, const std::string& path)>;
  static void SetSpriteLoader(SpriteLoader loader);

  std::string TypeName() const override { return "RoomMainBody"; }
  void Start() override;
  // The board's locks, every frame.
  void Update() override;
  void OnDestroy() override;

  void LoadRoom();
  // The open-condition texts, and the unlock effect the first time the feature is open.
  void RefreshInfo();
  // Handler of "ROOM_INITIALIZE_SUCCESS".
  void Initialize() { LoadRoom(); }
  // Buys (unless free) and pops the next remaining piece out of the box at `popBoxPosition`
  // (world units); true when a piece was popped.
  Engine::Task<bool> PopPatch(bool isCompleted, Engine::Vec2 popBoxPosition, bool isFree);
  // Complete-all: the loose pieces fly to their places (a dragged one is let go first), then pieces
  // are bought and placed while the coins last. A second call while one runs does nothing.
  Engine::Task<void> PopAllPatch(Engine::Vec2 popBoxPosition, bool isFree);
  Engine::Task<bool> CreateWaitRoomPatch(bool isCompleted, Engine::Vec2 popBoxPosition);
  // Shows a placed piece and the pieces that go with it.
  void PatchMatched(const RoomPatchPtr& roomPatchData, bool hasVfx);
  RoomPatch* GetRoomPatch(const std::string& roomPatchName) const;
  RoomPatch* GetWaitPatch(const std::string& roomPatchName) const;

  // Zooms in to 1.35, or back to 1.2 when already zoomed in.
  void AutoPinchZoom();
  // After every zoom step: the zoom action gets the zoom target's scale.
  void OnZoom();
  void SetZoomAction(std::function<void(float)> action) { _onZoomAction = std::move(action); }
  void SetCanOperate(bool canOperateIn);
  void InitializePinch();
  Loom::PinchZoom* GetPinchZoom() const { return _pinchZoom.Get(); }
  bool IsPatchDrag() const { return _isPatchDrag; }
  void RoomPatchDragStart(RoomPatchPtr patch);
  void RoomPatchDragEnd(RoomPatchPtr patch);

  std::shared_ptr<Engine::Sprite> LoadPatchSprite(const RoomPatchData& patch) const;
  Engine::Node* GetRoomBody() const { return _roomBody.Get(); }

  bool canOperate = true;

 private:
  RoomPatch* CreatePatch(const RoomPatchPtr& patch, const RoomConfigPtr& room);
  std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path) const;
  bool IsOpen() const;
  void PlayFirstUnlock();
  void PlayPlacementEffect(const RoomPatchData& entry);
  void Bind();
  void Clear();

  std::map<std::string, Engine::Ref<RoomPatch>> _roomPatcheDict;
  std::map<std::string, Engine::Ref<RoomPatch>> _roomWaitPatcheDict;
  Engine::Ref<Engine::Node> _roomBody;  // room_root/room_body, the zoom target
  Engine::Ref<Engine::Node> img_base;
  Engine::Ref<Engine::Node> obj_room_body;
  Engine::Ref<Engine::Node> obj_room_wait;
  Engine::Ref<Engine::Node> obj_room_line;
  Engine::Ref<Engine::Node> obj_stay;
  Engine::Ref<Engine::Node> txt_open_condition;
  Engine::Ref<Engine::Node> txt_open_tuned;
  Engine::Ref<Engine::Node> vfx_first_unlock;
  Engine::Ref<Engine::Node> vfx_box_succeess;
  Engine::Ref<Loom::PinchZoom> _pinchZoom;
  bool _hasDestory = false;
  std::function<void(float)> _onZoomAction;
  RoomConfigPtr _roomConfigData;
  bool _isPatchDrag = false;
  // A complete-all runs; shared with the flow, which may outlive the board.
  std::shared_ptr<bool> _isPoppingAll = std::make_shared<bool>(false);
  Engine::CancellationSource _life;
};

}  // namespace RevadadIvi::Room
