#pragma once
// A small progress display of a room: its placed and total pieces as "placed/total" and as a bar
// of placed / total x 660 units. Close and continue both close it. Open arguments: [0] the room
// (RoomConfigPtr; anything else shows no room, 0/0).
#include <memory>

#include "features/room/RoomConfigData.h"
#include "features/common/TranslatedView.h"
#include "platform/core/Ref.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace RevadadIvi::Room {

class RoomRewardDisplayView : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/RevadadIvi/Room/Bundles/Prefab/UI/Popup/RoomRewardDisplayView.prefab"};
  // The bar's width when every piece is placed, and its height.
  static constexpr float BarWidth = 660;
  static constexpr float BarHeight = 53;

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void Start() override;
  void AddEvent() override;
  void ScriptGenerator() override;

 private:
  Engine::Ref<Engine::Image> img_bg;
  Engine::Ref<Engine::Image> img_contentbg;
  Engine::Ref<Engine::Image> img_content;
  Engine::Ref<Engine::Node> btn_close;
  Engine::Ref<Engine::Text> txt_content;
  Engine::Ref<Engine::Text> txt_progress_title;
  Engine::Ref<Engine::Node> btn_continue;
  Engine::Ref<Engine::Text> txt_title;
  Engine::Ref<Engine::Node> obj_progress;
  Engine::Ref<Engine::Node> img_progress_bar;
  Engine::Ref<Engine::Text> txt_progress;
  Engine::Ref<Engine::Text> txt_claim_num;
  RoomConfigPtr _roomConfigData;
};

}  // namespace RevadadIvi::Room
