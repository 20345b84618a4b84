#pragma once
// The room play screen: the room board in the middle, the tokens and the room's progress with its
// reward on top, the pop box that buys the next piece, and back, zoom, complete-all and the debug
// quick-complete at the bottom. Every number comes from the current room and the host; the screen
// refreshes after each pop and placement and hands the end of a room to the room manager.
#include <memory>

#include "features/room/RoomPatchDB.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIView.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace RevadadIvi::Room {

class RoomMainBody;

class RoomView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::BaseLayer, "Assets/RevadadIvi/Room/Bundles/Prefab/UI/Room/RoomView.prefab"};
  static constexpr const char* Tag = "RoomView";

  void ScriptGenerator() override;
  void AddEvent() override;
  void Start() override;
  void OnDestroy() override;

  void RefreshInfo();
  Engine::Task<bool> PopPatch(bool isCompleted, bool isFree);
  Engine::Task<void> PopAllPatch(bool isFree);
  void OnRoomOnePatchComplete(RoomPatchPtr patch);
  Engine::Node* GetRoomMainBodyTransform() const;
  RoomMainBody* GetBoard() const;

  // Whether the room screen offers complete-all for a room level.
  static bool OffersCompleteAll(int roomLevel, int placed, int total);

 private:
  Engine::Vec2 PopBoxPosition() const;
  void SetText(const char* path, const std::string& text) const;
  void SetShown(const char* path, bool shown) const;

  Engine::Ref<RoomMainBody> _board;
};

}  // namespace RevadadIvi::Room
