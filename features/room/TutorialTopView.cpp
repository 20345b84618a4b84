/*
 * Turns one tutorial step into what the overlay shows and tells RoomTutorialMgr when the player
 * has finished it. SetTutorialConfig stores the step, clears the layers if asked and calls the
 * Show method for its type. Targets belong to other views, so click, highlight and drag steps lay
 * copies over them, and a click step fades the real button meanwhile. Taps return through
 * OnClickCopy or OnEventListenerClick to RunNextTutorial(false). The ways out of a click step go
 * through RestoreClickTarget, without which the real button would stay faded.
 */
#include "features/room/TutorialTopView.h"

#include "features/room/RoomDefine.h"
#include "features/room/RoomTutorialMgr.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUI.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace RevadadIvi::Room {

namespace Constant = Define::Constant;
using Loom::Utility::BtnEffectType;
using Loom::Utility::UIButton;

namespace {

// Works through a CanvasGroup, added on first use, so one value fades the node with its children.
// A null node is ignored.
void SetGroupAlpha(Engine::Node* node, float alpha) {
  if (node) node->GetOrAddComponent<Engine::CanvasGroup>()->SetAlpha(alpha);
}

// Highlight and drag copies are only for looking at, so they must not take the pointer themselves.
void StopCatchingPointers(Engine::Node& copy) {
  for (auto* graphic : copy.GetComponentsInChildren<Engine::Graphic>()) graphic->SetRaycastTarget(false);
}

void Show(const Engine::Ref<Engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void TutorialTopView::ScriptGenerator() {
  obj_event_listener = ChildRef("root/obj_event_listener");
  obj_highlight = ChildRef("root/obj_highlight");
  obj_drag_to_finger = ChildRef("root/obj_highlight/obj_drag_to_finger");
  obj_click_btn = ChildRef("root/obj_click_btn");
  obj_click_finger = ChildRef("root/obj_click_btn/obj_click_finger");
  obj_dialog = ChildRef("root/obj_dialog");
  img_dialog_body = ChildRef("root/obj_dialog/img_dialog_body");
  txt_dialog_content =
      Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/obj_dialog/img_dialog_body/txt_dialog_content"));
  img_dialog_tips = ChildRef("root/obj_dialog/img_dialog_body/img_dialog_tips");
  obj_wait = ChildRef("root/obj_wait");
}

void TutorialTopView::AddEvent() {
  UIButton::AddButtonListener(
      obj_event_listener.Get(), [this] { OnEventListenerClick(); }, BtnEffectType::None);
}

void TutorialTopView::OnDestroy() {
  // The faded button lives in another view, which can outlive this overlay.
  RestoreClickTarget();
  UIView::OnDestroy();
}

// Accepts a full class name or its last part; the first match in stack order wins. Null without a
// UI kit, for an empty name or when no such view is open.
Loom::UIBase* TutorialTopView::FindView(const std::string& viewType) {
  auto* ui = Loom::App::UI();
  if (!ui || viewType.empty()) return nullptr;
  const std::string suffix = "::" + viewType;
  for (const Loom::UIType& type : ui->Stack()) {
    const std::string name = Loom::UIKit::TypeFullName(type);
    // The "::" in the suffix keeps "RoomView" from matching "Room::BigRoomView". The length test
    // comes first, so the subtraction cannot wrap around.
    const bool named = name == viewType || (name.size() > suffix.size() &&
                                            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0);
    if (named) return ui->GetUI(type);
  }
  return nullptr;
}

void TutorialTopView::SetTutorialConfig(const RoomTutorialConfigPtr& config) {
  // Stored before anything else, because CleanBefore and the Show methods read the step from the
  // member. A pending WaitForClickTarget also notices the change here and stops.
  _roomTutorialConfig = config;
  if (!config) return;
  if (config->cleanBefore) CleanBefore();
  const std::string& type = config->type;
  if (type == Constant::TutorialDialog)
    ShowDialog();
  else if (type == Constant::TutorialHighLight)
    ShowHighLight();
  else if (type == Constant::TutorialClickBtn)
    ShowClickBtn();
  else if (type == Constant::TutorialWait)
    ShowWait();
  else if (type == Constant::TutorialDragTo)
    ShowDragTo();
}

void TutorialTopView::CleanBefore() {
  // A real button left faded by an unfinished click step would stay nearly invisible.
  RestoreClickTarget();
  if (obj_drag_to_finger) Engine::Tween::KillTarget(obj_drag_to_finger.Get());
  using Loom::Utility::EntityAndTransform::RemoveAllChildren;
  // The fingers are children of the layers that receive the copies, so they are spared by name
  // while the copies go.
  if (obj_click_btn) RemoveAllChildren(obj_click_btn.Get(), {obj_click_finger ? obj_click_finger->Name() : ""});
  if (obj_highlight) RemoveAllChildren(obj_highlight.Get(), {obj_drag_to_finger ? obj_drag_to_finger->Name() : ""});
  Show(obj_click_btn, false);
  Show(obj_dialog, false);
  Show(obj_highlight, false);
  Show(obj_wait, false);
  // During a wait step the listener is hidden, so taps cannot reach OnEventListenerClick.
  Show(obj_event_listener, !_roomTutorialConfig || _roomTutorialConfig->type != Constant::TutorialWait);
}

Engine::Node* TutorialTopView::FindTarget(const std::string& path) const {
  Loom::UIBase* view = _roomTutorialConfig ? FindView(_roomTutorialConfig->viewType) : nullptr;
  return view && !path.empty() ? view->FindChild(path) : nullptr;
}

// For steps where a missing target is final. ShowClickBtn uses the silent FindTarget instead,
// because it can still wait.
Engine::Node* TutorialTopView::FindTargetOrLog(const std::string& path) const {
  Engine::Node* target = FindTarget(path);
  if (!target)
    Loom::LogKit::W("[room] 引导目标不存在: " + (_roomTutorialConfig ? _roomTutorialConfig->viewType : "") + " " +
                    path);
  return target;
}

Engine::Node* TutorialTopView::CopyOver(Engine::Node& target, Engine::Node& layer) const {
  // Pending layout is applied first, so the size and position read below are the settled ones.
  if (Engine::Node* parent = target.Parent()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
  const Engine::Vec2 size = target.Rect().Size();
  const Engine::Vec3 world = target.Rect().Position();
  const Engine::Vec3 targetScale = target.Rect().LossyScale();
  const Engine::Vec3 layerScale = layer.Rect().LossyScale();
  Engine::NodePtr copy = Engine::Instantiate(target, &layer);
  auto& rect = copy->Rect();
  // Centre anchors with the target's resolved size, so a stretched target keeps its size here.
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetSizeDelta(size);
  // Undoes the layer's own scale: a target at 0.5 under a layer at 2 gets 0.25, which shows as 0.5
  // again. A layer scale of zero falls back to 1.
  auto ratio = [](float a, float b) { return b != 0 ? a / b : 1.0f; };
  rect.SetLocalScale({ratio(targetScale.x, layerScale.x), ratio(targetScale.y, layerScale.y), 1});
  // Set last, so that the changes to anchors, size and scale cannot shift the copy afterwards.
  rect.SetPosition(world);
  return copy.get();
}

void TutorialTopView::ShowClickBtn() {
  Show(obj_click_btn, true);
  if (!obj_click_btn) return;
  Engine::Node* target = FindTarget(_roomTutorialConfig->paramString[0]);
  if (!target) {
    WaitForClickTarget(_roomTutorialConfig).Forget();
    return;
  }
  // A step without cleanBefore can arrive while an earlier button is still faded.
  RestoreClickTarget();
  SetGroupAlpha(target, HiddenAlpha);
  _clickTarget = Engine::Ref<Engine::Node>(target);
  Engine::Node* copy = CopyOver(*target, *obj_click_btn);
  // The target was faded before it was copied, so the copy starts out faded and has to be made
  // visible.
  SetGroupAlpha(copy, 1);
  _clickCopy = Engine::Ref<Engine::Node>(copy);
  // The target need not be a button itself; the copy still has to take the tap that ends the step.
  if (!copy->GetComponent<Engine::Button>()) copy->AddComponent<Engine::Button>();
  UIButton::AddButtonListener(copy, [this] { OnClickCopy(); });
  if (obj_click_finger) {
    // The copy has just been added after the finger, so the finger moves to the end to lie above
    // it. For a copy at (200, 100) it stands at (130, 50).
    obj_click_finger->SetAsLastSibling();
    const Engine::Vec3 at = copy->Rect().LocalPosition();
    obj_click_finger->Rect().SetLocalPosition({at.x - 70, at.y - 50, 0});
  }
}

// Looks for the button every 0.1 s, about 50 times, counting the intervals rather than measured
// time. Once found, ShowClickBtn starts over with the target present.
Engine::Task<void> TutorialTopView::WaitForClickTarget(RoomTutorialConfigPtr step) {
  constexpr double poll = 0.1;
  Engine::CancellationToken token = Owner().DestroyToken();
  try {
    for (double waited = 0; waited < TargetWaitSeconds; waited += poll) {
      auto delay = Engine::Delay(poll, false, token);
      co_await delay;
      // Compares the pointers: if the tutorial has moved on, this wait must neither show its old
      // step nor end the run.
      if (_roomTutorialConfig != step) co_return;
      if (FindTarget(step->paramString[0])) {
        ShowClickBtn();
        co_return;
      }
    }
  } catch (const Engine::OperationCanceled&) {
    // The view is being destroyed, so leave without touching it or the tutorial.
    co_return;
  }
  // Called for its log entry; the result is not used.
  FindTargetOrLog(step->paramString[0]);
  RoomTutorialMgr::Instance().EndForWantOfTarget();
}

void TutorialTopView::OnClickCopy() {
  // Kept locally because RestoreClickTarget empties the member.
  Engine::Ref<Engine::Node> target = _clickTarget;
  RestoreClickTarget();
  SetGroupAlpha(_clickCopy.Get(), HiddenAlpha);
  // The real button's own action, as if it had been pressed.
  if (auto* button = target ? target->GetComponent<Engine::Button>() : nullptr) button->OnClick().Invoke();
  // Comes after the button's action, so a view opened by that action is already requested when the
  // next step looks for its target.
  RoomTutorialMgr::Instance().RunNextTutorial(false);
}

// May be called repeatedly: the reference is emptied, so a second call does nothing.
void TutorialTopView::RestoreClickTarget() {
  if (Engine::Node* target = _clickTarget.Get()) SetGroupAlpha(target, 1);
  _clickTarget = {};
}

void TutorialTopView::ShowHighLight() {
  Show(obj_highlight, true);
  Engine::Node* target = obj_highlight ? FindTargetOrLog(_roomTutorialConfig->paramString[0]) : nullptr;
  if (!target) return;
  StopCatchingPointers(*CopyOver(*target, *obj_highlight));
}

void TutorialTopView::ShowDragTo() {
  Show(obj_highlight, true);
  if (!obj_highlight) return;
  Engine::Node* piece = FindTargetOrLog(_roomTutorialConfig->paramString[0]);
  Engine::Node* place = FindTargetOrLog(_roomTutorialConfig->paramString[1]);
  // Both ends are required before anything is copied, so half a hint never appears.
  if (!piece || !place) return;
  Engine::Node* pieceCopy = CopyOver(*piece, *obj_highlight);
  Engine::Node* placeCopy = CopyOver(*place, *obj_highlight);
  StopCatchingPointers(*pieceCopy);
  StopCatchingPointers(*placeCopy);
  if (!obj_drag_to_finger) return;
  obj_drag_to_finger->SetAsLastSibling();
  // The previous hint loops without end and would pull the same finger along with the new one.
  Engine::Tween::KillTarget(obj_drag_to_finger.Get());
  obj_drag_to_finger->Rect().SetLocalPosition(pieceCopy->Rect().LocalPosition());
  Engine::Tween::LocalMove(obj_drag_to_finger, placeCopy->Rect().LocalPosition(), DragHintSeconds)
      .SetEase(Engine::Ease::Linear)
      .SetLoops(-1, Engine::LoopType::Restart);
}

// Needs at least one string in the step. The float is the body's height offset: 120 places it at
// (0, 120).
void TutorialTopView::ShowDialog() {
  Show(obj_dialog, true);
  if (txt_dialog_content) txt_dialog_content->SetText(_roomTutorialConfig->paramString[0]);
  if (img_dialog_body) img_dialog_body->Rect().SetAnchoredPosition({0, _roomTutorialConfig->paramFloat});
}

void TutorialTopView::ShowWait() { Show(obj_wait, true); }

// Only these two types advance on a tap on the listener; a click step has to go through its copied
// button. `type` refers into the stored step, which the call may replace, so it is not read
// afterwards.
void TutorialTopView::OnEventListenerClick() {
  if (!_roomTutorialConfig) return;
  const std::string& type = _roomTutorialConfig->type;
  if (type == Constant::TutorialDialog || type == Constant::TutorialDragTo)
    RoomTutorialMgr::Instance().RunNextTutorial(false);
}

}  // namespace RevadadIvi::Room
