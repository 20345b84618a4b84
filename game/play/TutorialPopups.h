#pragma once
// The level guide overlays, hidden children of the play screen's template that the play screen
// shows, hides and feeds (for the first-level guide, and the highlight after every hint). Each
// covers the screen with a mask and points at the one thing to act on. They reach the play screen
// through the guide's IGuideScreen. Widgets are found by name under each overlay's object.
//
//  - TutorialClickPatchPopup ("img_mask" with the "HoleMask" material, "btn_up" over the patch,
//    "btn_down" over its tray cell, "obj_effect" the hand pointing at the patch on the tutorial
//    level): two holes close in on the patch and its cell; a tap through the upper hole collects
//    the patch.
//  - TutorialZoomPatchPopup ("cg_mask", "txt_hints", "obj_zoom_effect", "btn_up", "btn_click",
//    "obj_click_effect"): asks for a zoom on one patch, then for a tap on it.
//  - TutorialHintsPatchPopup ("cg_mask", "img_hints_bg", "img_hints_bg/txt_parent/txt_hints",
//    "obj_hints_target", "obj_scroll_target", "btn_click", "btn_up", "obj_arrow"): points at the
//    hints button, or at the tray when fed with an argument; the bubble stays inside the safe area.
//  - TutorialDragMovePopup: the picture shown while the guide asks for a drag.
#include <string>

#include "framework/core/ObjectArray.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace Marigold {

class IGuideScreen;
class PatchItem;
class PatchItemCell;

class TutorialClickPatchPopup : public Engine::ClonableComponent<TutorialClickPatchPopup> {
 public:
  static constexpr float OpenSeconds = 0.2f, CloseSeconds = 0.1f, ShakeSeconds = 1.0f;
  std::string TypeName() const override { return "TutorialClickPatchPopup"; }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // [PatchItem*, PatchItemCell*, float larger side of the patch body in world units]; fewer
  // arguments keep the previous target.
  void FeedData(const Loom::ObjectArray& args);
  void AddEvent();

  // The upper hole's target radius for a body whose larger side is `size` world units.
  static float UpperRadius(float size) { return size * 0.5f + 0.2f; }
  Engine::Vec3 UpPosition() const { return _upPosition; }
  Engine::Vec3 DownPosition() const { return _downPosition; }

 private:
  void WriteHoles();
  void OnUp();
  void OnDown();

  PatchItem* _patchItem = nullptr;
  PatchItemCell* _patchItemCell = nullptr;
  Engine::Ref<Engine::Node> _body, _picture;
  Engine::Vec3 _upPosition, _downPosition, _bodyLocal, _pictureLocal;
  float _upSize = 0, _downSize = 0.5f, _maxSize = 5;
  bool _isTutorial = false;
};

class TutorialZoomPatchPopup : public Engine::ClonableComponent<TutorialZoomPatchPopup> {
 public:
  std::string TypeName() const override { return "TutorialZoomPatchPopup"; }
  void OnDisable() override;
  // [PatchItem*]; none keeps the previous patch.
  void FeedData(const Loom::ObjectArray& args);
  void AddEvent();
  PatchItem* GetPatchItem() const { return _patchItem; }
  // The zoom happened: the mask fades, the overlay stays.
  void OnZoom();
  // The board has panned to the patch.
  void OnZoomEnd();

 private:
  PatchItem* _patchItem = nullptr;
};

class TutorialHintsPatchPopup : public Engine::ClonableComponent<TutorialHintsPatchPopup> {
 public:
  static constexpr double TrayCloseSeconds = 5.0;
  // The bubble keeps this far (reference pixels) inside the safe area.
  static constexpr float FadeSeconds = 0.5f, ArrowDrop = 170.0f, BubbleMargin = 20.0f;
  std::string TypeName() const override { return "TutorialHintsPatchPopup"; }
  void OnEnable() override;
  void OnDisable() override;
  // No argument: the hints-button variant; any argument: the tray variant (for good).
  void FeedData(const Loom::ObjectArray& args);
  void AddEvent();
  bool IsScrollTutorial() const { return _isScrollTutorial; }

 private:
  void FadeAndHide();
  bool _isScrollTutorial = false;
  int _feed = 0;
};

class TutorialDragMovePopup : public Engine::ClonableComponent<TutorialDragMovePopup> {
 public:
  std::string TypeName() const override { return "TutorialDragMovePopup"; }
  void FeedData(const Loom::ObjectArray&) {}
  void AddEvent() {}
  // Shows the lesson's line in the player's language.
  void OnEnable() override;
};

// Registers the four overlays by name for templates.
void RegisterGuideOverlays();

}  // namespace Marigold
