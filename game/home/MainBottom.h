#pragma once
// The home screen's bottom tab bar: the home tab leads to the room list, the play tab back to the
// play page, the daily tab only says that it is coming. The selected tab outlives the home screen,
// so the next visit reopens the tab used last. Its widgets are the children of its object:
// "btn_home", "btn_play", "btn_daily", the marker "obj_selected", the icons "btn_home/img_home"
// (with "img_home_reddot" and "img_home_lock"), "btn_play/img_play", "btn_daily/img_daily" and the
// labels "btn_home/txt_home", "btn_play/txt_play".
#include <string>

#include "framework/core/EventKit.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"

namespace Engine {
class Image;
class Node;
}  // namespace Engine

namespace Marigold {

class MainBottom : public Engine::ClonableComponent<MainBottom>, public Loom::EventOwner {
 public:
  static constexpr float SelectedIconY = 54.0f, IdleIconY = -19.6f;
  // The last selected tab (0 home, 1 play, 2 daily); 1 at the start of the process.
  static inline int selectBtnIndex = 1;

  std::string TypeName() const override { return "MainBottom"; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Raised with the tab's button when the home or the play tab becomes the selected tab.
  Engine::UiEvent<Engine::Node*> OnHomeClickButtonDelegate;
  Engine::UiEvent<Engine::Node*> OnPlayClickButtonDelegate;

  // 0 the home tab, 2 the daily tab, anything else the play tab.
  void SetSelected(int index);
  void SetSelected(Engine::Node* button);
  // The home tab's lock, colour and red dot.
  void UpdateView();
  void BtnHomeCallback();
  void BtnPlayCallback();
  void BtnDailyCallback();

  Engine::Node* SelectedButton() const { return _currentSelected.Get(); }
  bool IsHomeSelected() const { return _currentSelected && _currentSelected.Get() == btn_home.Get(); }

 private:
  void Bind();
  void PlaceIcon(Engine::Node* icon, bool selected, float selectedScale, float idleScale, bool mirrored);

  Engine::Ref<Engine::Node> btn_home, btn_play, btn_daily, obj_selected;
  Engine::Ref<Engine::Node> img_home, img_home_reddot, img_home_lock, img_play, img_daily, txt_home, txt_play;
  Engine::Ref<Engine::Node> _currentSelected;
};

// Shared by the home screens: the room open level of the room gateway record, and the "Level_N_Open"
// text with it.
int RoomOpenLevel();
std::string RoomOpenText();

}  // namespace Marigold
