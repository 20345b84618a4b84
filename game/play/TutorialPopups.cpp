/*
 * Runs the guide overlays that teach tapping, dragging, zooming and hints. FeedData hands an
 * overlay its targets, places buttons, effects and texts over them and attaches the click
 * listeners. The enable and disable callbacks change the play screen's locks, layers and zoom, so
 * hiding an overlay is also what gives control back to the player. Tweens and timers can end after
 * an overlay has gone, which is why the code that hides a node goes through a checked reference.
 */
#include "game/play/TutorialPopups.h"

#include <any>
#include <cmath>

#include "framework/core/App.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UtilityUI.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/play/GameGuideManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GamePlayModel.h"
#include "game/play/PatchItem.h"
#include "game/play/PatchItemCell.h"
#include "platform/core/Device.h"
#include "platform/core/Node.h"
#include "platform/core/Task.h"
#include "platform/core/Template.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Marigold {

using Loom::UIBase;
using Loom::Utility::BtnEffectType;
using Loom::Utility::UIButton;

namespace {

// Null while no guide screen is current, so callers test it before use.
IGuideScreen* Screen() { return GameGuideManager::Instance().CurrentScreen(); }

Engine::Node* Child(const Engine::Component& owner, const char* path) {
  return UIBase::FindChild(&owner.Owner(), path);
}

template <class T>
const T* Arg(const Loom::ObjectArray& args, std::size_t i) {
  // Gives null for a missing element and also for one of another type: any_cast needs the exact
  // stored type, so a float argument passed as a double is not found.
  return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}

// Falls back to the key itself while the language kit is not available.
std::string Translate(const char* key) { return Loom::App::Lingo() ? Loom::App::Lingo()->Translate(key) : key; }

void Hide(Engine::Ref<Engine::Node> self) {
  if (self) self->SetActive(false);
}

// Puts the node's pivot on the spot of the screen where the UI camera shows `world`.
void PlaceOnScreenSpotOf(Engine::Node* node, Engine::Vec3 world) {
  Engine::Node* parent = node ? node->Parent() : nullptr;
  if (!parent) return;
  // The world point is turned into a screen point and then into the parent's coordinates, because
  // the node may sit under a different parent than the thing it marks. Its own z is kept.
  const Engine::Vec2 local =
      Loom::Utility::ScreenPointToUILocalPoint(parent, Loom::Utility::UIPointToScreenPoint(world));
  node->Rect().SetLocalPosition({local.x, local.y, node->Rect().LocalPosition().z});
}

// How far to move the span [low, high] so that it lies `margin` inside [from, to]; a span too
// wide for it is centred.
float ShiftInside(float low, float high, float from, float to, float margin) {
  // With a range of 0 to 100 and a margin of 10, the span [0, 50] moves by 10 to [10, 60]. In a
  // range of 0 to 110, the span [0, 100] exceeds the 90 available and moves by 5 to [5, 105],
  // equally far from both ends.
  if (high - low > to - from - 2 * margin) return (from + to - low - high) / 2;
  if (low < from + margin) return from + margin - low;
  if (high > to - margin) return to - margin - high;
  return 0;
}

// Moves the rect the least that keeps it `margin` (in its parent's units) inside the device's
// safe area, so that a bubble set beside an anchor near an edge is read whole.
void KeepInsideSafeArea(Engine::Node* rect, float margin) {
  Engine::Node* parent = rect ? rect->Parent() : nullptr;
  if (!parent) return;
  const Engine::Device::Rect safe = Engine::Device::SafeArea();
  // Safe area and rectangle are both converted to the parent's coordinates, the space in which the
  // margin and the local position are given.
  const Engine::Vec2 from = Loom::Utility::ScreenPointToUILocalPoint(parent, {safe.x, safe.y});
  const Engine::Vec2 to = Loom::Utility::ScreenPointToUILocalPoint(parent, {safe.x + safe.width, safe.y + safe.height});
  Engine::Vec3 corners[4];
  rect->Rect().GetWorldCorners(corners);
  // Corners 0 and 2 are diagonal opposites and so bound the rectangle on both axes; each axis is
  // then shifted on its own.
  const Engine::Vec3 low = parent->Rect().InverseTransformPoint(corners[0]);
  const Engine::Vec3 high = parent->Rect().InverseTransformPoint(corners[2]);
  const Engine::Vec3 at = rect->Rect().LocalPosition();
  rect->Rect().SetLocalPosition({at.x + ShiftInside(low.x, high.x, from.x, to.x, margin),
                                 at.y + ShiftInside(low.y, high.y, from.y, to.y, margin), at.z});
}

}  // namespace

// Lets templates name the four guide overlays. RegisterPlayComponentTypes calls it with the other
// components of level play.
void RegisterGuideOverlays() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<TutorialClickPatchPopup>("TutorialClickPatchPopup");
  ComponentRegistry::Register<TutorialZoomPatchPopup>("TutorialZoomPatchPopup");
  ComponentRegistry::Register<TutorialHintsPatchPopup>("TutorialHintsPatchPopup");
  ComponentRegistry::Register<TutorialDragMovePopup>("TutorialDragMovePopup");
}

// ---- highlight overlay -----------------------------------------------------------------------------

void TutorialClickPatchPopup::OnEnable() {
  // The locks taken here are released in OnDisable, so keep the two in step when changing either.
  if (IGuideScreen* screen = Screen()) {
    screen->SetLockZoom(true, true);
    screen->SetLockReset(true, true);
    screen->PlayHintsExitAnimation();
  }
}

void TutorialClickPatchPopup::OnDisable() {
  if (IGuideScreen* screen = Screen()) {
    screen->SetLockZoom(false, false);
    screen->SetLockReset(false, false);
    screen->PlayHintsEnterAnimation();
  }
}

void TutorialClickPatchPopup::FeedData(const Loom::ObjectArray& args) {
  if (args.size() >= 3) {
    auto* const* item = Arg<PatchItem*>(args, 0);
    auto* const* cell = Arg<PatchItemCell*>(args, 1);
    const float* size = Arg<float>(args, 2);
    // The targets are taken over only when all three arguments are present and valid; otherwise
    // those from an earlier call stay in use, and without any patch the method stops before it
    // attaches listeners.
    if (item && *item && cell && *cell && size) {
      _patchItem = *item;
      _patchItemCell = *cell;
      _body = Engine::Ref<Engine::Node>(_patchItem->Body());
      _picture = Engine::Ref<Engine::Node>(_patchItemCell->GetImgBodyEntity());
      if (_body) _upPosition = _body->Rect().Position();
      if (_picture) _downPosition = _picture->Rect().Position();
      _upSize = UpperRadius(*size);
    }
  }
  if (!_patchItem) return;
  _isTutorial = GameGuideManager::IsTutorialLevel();
  const auto hitArea = GamePlayModel::GetPatchItemSize(*_patchItem);
  if (Engine::Node* up = Child(*this, "btn_up")) {
    // The invisible part of the work: the button takes the size of the patch's hit area, so a tap
    // counts over the same region as on the patch itself.
    up->Rect().SetSizeDelta({hitArea[0], hitArea[1]});
    up->Rect().SetPosition({_upPosition.x, _upPosition.y, up->Rect().Position().z});
  }
  if (Engine::Node* down = Child(*this, "btn_down"))
    down->Rect().SetPosition({_downPosition.x, _downPosition.y, down->Rect().Position().z});
  // From here on z holds the hole's radius, not a depth. Both holes start at the maximum and
  // shrink to their final sizes, which draws the eye to the patch and its cell. The buttons above
  // have already taken x and y.
  _upPosition.z = _downPosition.z = _maxSize;
  // Writes the starting radii at once, so the mask does not show old values until the first tween
  // step.
  WriteHoles();
  Engine::Ref<Engine::Node> self(&Owner());
  Engine::Tween::To([this] { return _upPosition.z; }, [this](float r) { _upPosition.z = r, WriteHoles(); }, _upSize,
                    OpenSeconds, self);
  Engine::Tween::To([this] { return _downPosition.z; }, [this](float r) { _downPosition.z = r, WriteHoles(); },
                    _downSize, OpenSeconds, self);
  if (Engine::Node* hand = Child(*this, "obj_effect")) {
    // The pointing hand appears on the tutorial level only.
    hand->SetActive(_isTutorial);
    if (_body) PlaceOnScreenSpotOf(hand, _body->Rect().Position());
  }
  AddEvent();
}

// Copies both holes to the mask's material: x and y are the centre, z the radius. Every change to
// _upPosition or _downPosition needs this call to become visible.
void TutorialClickPatchPopup::WriteHoles() {
  auto* mask = UIBase::FindChildComponent<Engine::Image>(&Owner(), "img_mask");
  Engine::Material* material = mask ? mask->GetMaterial() : nullptr;
  if (!material) return;
  material->SetVector("_Origin", {_upPosition.x, _upPosition.y, _upPosition.z, 0});
  material->SetVector("_Origin2", {_downPosition.x, _downPosition.y, _downPosition.z, 0});
}

void TutorialClickPatchPopup::AddEvent() {
  // The resting places are noted before the buttons can be pressed, because OnDown puts both nodes
  // back there after shaking them.
  if (_body) _bodyLocal = _body->Rect().LocalPosition();
  if (_picture) _pictureLocal = _picture->Rect().LocalPosition();
  UIButton::AddButtonListener(
      Child(*this, "btn_up"), [this] { OnUp(); }, BtnEffectType::None);
  UIButton::AddButtonListener(Child(*this, "btn_down"), [this] { OnDown(); });
}

// Passes the tap on to the level, then widens both holes to the maximum and hides the overlay.
void TutorialClickPatchPopup::OnUp() {
  GamePlayManager::Instance().ClickPatch(_patchItem, true);
  Engine::Ref<Engine::Node> self(&Owner());
  Engine::Tween::To([this] { return _upPosition.z; },
                    [this, self](float r) {
                      _upPosition.z = r;
                      WriteHoles();
                      // The radius is compared with a small tolerance, so the hiding does not
                      // depend on the last step hitting the maximum exactly. Only this tween hides
                      // the node; the other one runs for the same time.
                      if (r >= _maxSize - 0.1f) Hide(self);
                    },
                    _maxSize, CloseSeconds, self);
  Engine::Tween::To([this] { return _downPosition.z; }, [this](float r) { _downPosition.z = r, WriteHoles(); },
                    _maxSize, CloseSeconds, self);
}

// The patch and its cell shake for a second, then stand where they were.
void TutorialClickPatchPopup::OnDown() {
  // A collected patch no longer shakes.
  if (!_patchItem || _patchItem->IsCollected() || !_body || !_picture) return;
  // Ends a shake still running from an earlier press, so that two of them do not move the same
  // node at once.
  Engine::Tween::KillTarget(_body.Get(), true);
  Engine::Tween::KillTarget(_picture.Get(), true);
  Engine::Tween::ShakePosition(_body, ShakeSeconds, 10, 10, 90, true);
  Engine::Ref<Engine::Node> body = _body, picture = _picture;
  const Engine::Vec3 bodyLocal = _bodyLocal, pictureLocal = _pictureLocal;
  // Both shakes last equally long, so the end of this one restores both nodes. The callback holds
  // copies of the references and positions instead of `this`, and can therefore run after the
  // overlay is gone.
  Engine::Tween::ShakePosition(_picture, ShakeSeconds, 10, 10, 90, true)
      .OnComplete([body, picture, bodyLocal, pictureLocal] {
        if (body) body->Rect().SetLocalPosition(bodyLocal);
        if (picture) picture->Rect().SetLocalPosition(pictureLocal);
      });
}

// The lower hole follows its cell while the tray scrolls or lays out again.
void TutorialClickPatchPopup::Update() {
  // A zero vector means that FeedData has not placed the lower hole yet.
  if (_downPosition == Engine::Vec3{} || !_picture) return;
  const Engine::Vec3 at = _picture->Rect().Position();
  const float dx = _downPosition.x - at.x, dy = _downPosition.y - at.y, dz = _downPosition.z - at.z;
  if (std::sqrt(dx * dx + dy * dy + dz * dz) <= 0.1f) return;
  // Only x and y follow the cell; z stays, since it is the radius that the opening and closing
  // tweens drive.
  _downPosition.x = at.x;
  _downPosition.y = at.y;
  WriteHoles();
}

// ---- drag overlay ----------------------------------------------------------------------------------

void TutorialDragMovePopup::OnEnable() {
  if (auto* text = UIBase::FindChildComponent<Engine::Text>(&Owner(), "txt_parent/txt_hints")) {
    text->SetText(Translate("tutorial_drag_desc"));
    // The new text can have another length, so the layout around it is computed again.
    Loom::Utility::UI::RefreshLayout(text->Owner().Parent());
  }
}

// ---- zoom overlay ----------------------------------------------------------------------------------

void TutorialZoomPatchPopup::FeedData(const Loom::ObjectArray& args) {
  // Without a valid argument the patch from an earlier call is kept.
  if (auto* const* item = Arg<PatchItem*>(args, 0); item && *item) _patchItem = *item;
  if (!_patchItem || !_patchItem->Body()) return;
  const auto hitArea = GamePlayModel::GetPatchItemSize(*_patchItem);
  const Engine::Vec3 at = _patchItem->Body()->Rect().Position();
  if (Engine::Node* up = Child(*this, "btn_up")) {
    up->Rect().SetSizeDelta({hitArea[0], hitArea[1]});
    up->Rect().SetPosition(at);
  }
  if (Engine::Node* zoom = Child(*this, "obj_zoom_effect")) {
    zoom->SetActive(true);
    zoom->Rect().SetPosition(at);
  }
  // The overlay has two phases: the zoom gesture is shown first, and the click effect waits for
  // OnZoomEnd.
  if (Engine::Node* click = Child(*this, "obj_click_effect")) click->SetActive(false);
  if (auto* text = UIBase::FindChildComponent<Engine::Text>(&Owner(), "cg_mask/txt_parent/txt_hints")) {
    text->SetText(Translate("tutorial_zoom_desc"));
    Loom::Utility::UI::RefreshLayout(text->Owner().Parent());
  }
  AddEvent();
}

void TutorialZoomPatchPopup::AddEvent() {
  Engine::Ref<Engine::Node> self(&Owner());
  UIButton::AddButtonListener(Child(*this, "btn_up"), [this, self] {
    GamePlayManager::Instance().ClickPatch(_patchItem, false);
    // Hiding the overlay leads to OnDisable, which resets the zoom. The node is held by reference
    // because the click before it runs level code.
    Hide(self);
  });
}

// The player has begun to zoom: the gesture effect goes and the mask fades out, so the board can
// be seen.
void TutorialZoomPatchPopup::OnZoom() {
  if (Engine::Node* zoom = Child(*this, "obj_zoom_effect")) zoom->SetActive(false);
  if (auto* mask = UIBase::FindChildComponent<Engine::CanvasGroup>(&Owner(), "cg_mask"))
    Engine::Tween::Fade(mask, 0.0f, 0.5f);
}

void TutorialZoomPatchPopup::OnZoomEnd() {
  if (!_patchItem || !_patchItem->Body()) return;
  // Zooming has moved the patch on the screen, so its position is read again for the click effect
  // and the button; the ones set in FeedData no longer fit.
  const Engine::Vec3 at = _patchItem->Body()->Rect().Position();
  if (Engine::Node* click = Child(*this, "obj_click_effect")) {
    click->SetActive(true);
    click->Rect().SetPosition(at);
  }
  if (Engine::Node* up = Child(*this, "btn_up")) up->Rect().SetPosition(at);
}

void TutorialZoomPatchPopup::OnDisable() {
  if (IGuideScreen* screen = Screen()) screen->ResetZoom().Forget();
}

// ---- hints overlay ---------------------------------------------------------------------------------

void TutorialHintsPatchPopup::OnEnable() {
  // FadeAndHide leaves the alpha at 0, so it has to be restored before the overlay is shown again.
  if (auto* mask = UIBase::FindChildComponent<Engine::CanvasGroup>(&Owner(), "cg_mask")) mask->SetAlpha(1);
  if (IGuideScreen* screen = Screen()) screen->CancelScrollRectDragging();
}

void TutorialHintsPatchPopup::OnDisable() {
  IGuideScreen* screen = Screen();
  if (!screen) return;
  // Releases click, zoom and reset together, whether the overlay was hidden by the timer, by a
  // click or by the hint button.
  screen->SetLockClick(false, true);
  screen->SetLockZoom(false, true);
  screen->SetLockReset(false, true);
  screen->TryResetHintsLayer();
  screen->TryResetScrollLayer();
}

void TutorialHintsPatchPopup::FeedData(const Loom::ObjectArray& args) {
  // Any argument at all selects the tray-scrolling lesson; its value is not looked at.
  if (!args.empty()) _isScrollTutorial = true;
  // Numbers this call, so a timer started by an earlier one can tell that it is out of date.
  const int feed = ++_feed;
  if (_isScrollTutorial) {
    Engine::Ref<Engine::Node> self(&Owner());
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine, whereas captures would live in the temporary lambda and be gone by the time
    // the delay ends.
    [](Engine::Ref<Engine::Node> self, int feed, Engine::CancellationToken token) -> Engine::Task<void> {
      co_await Engine::Delay(TrayCloseSeconds, false, token);
      auto* overlay = self ? self->GetComponent<TutorialHintsPatchPopup>() : nullptr;
      // If FeedData ran twice, _feed is 2 and the timer carrying 1 does nothing. An overlay that
      // was already hidden is left alone too.
      if (overlay && overlay->_feed == feed && self->ActiveSelf()) overlay->FadeAndHide();
    }(self, feed, Owner().DestroyToken())
                                                                                         .Forget();
  }
  if (auto* text = UIBase::FindChildComponent<Engine::Text>(&Owner(), "img_hints_bg/txt_parent/txt_hints"))
    text->SetText(Translate(_isScrollTutorial ? "tutorial_scroll_desc" : "tutorial_hints_desc"));
  Engine::Node* anchor = Child(*this, _isScrollTutorial ? "obj_scroll_target" : "obj_hints_target");
  if (anchor) {
    if (Engine::Node* bubble = Child(*this, "img_hints_bg")) {
      bubble->Rect().SetPosition(anchor->Rect().Position());
      // Has to follow the placement above, since it corrects the position just set.
      KeepInsideSafeArea(bubble, BubbleMargin);
    }
    if (Engine::Node* arrow = Child(*this, "obj_arrow")) {
      const Engine::Vec3 local = anchor->Rect().LocalPosition();
      // The arrow is placed from the anchor, not from the bubble, so it keeps its spot when the
      // bubble is pushed inward from an edge.
      arrow->Rect().SetLocalPosition({local.x, local.y - ArrowDrop, 0});
    }
  }
  if (Engine::Node* text = Child(*this, "img_hints_bg/txt_parent/txt_hints"))
    Loom::Utility::UI::RefreshLayout(text->Parent());
  AddEvent();
}

void TutorialHintsPatchPopup::FadeAndHide() {
  Engine::Ref<Engine::Node> self(&Owner());
  auto* mask = UIBase::FindChildComponent<Engine::CanvasGroup>(&Owner(), "cg_mask");
  // Without a mask to fade, the overlay is hidden at once, so it cannot stay open for lack of a
  // tween.
  if (!mask) return Hide(self);
  Engine::Tween::Fade(mask, 0.0f, FadeSeconds).OnComplete([self] { Hide(self); });
}

void TutorialHintsPatchPopup::AddEvent() {
  UIButton::AddButtonListener(Child(*this, "btn_click"), [this] { FadeAndHide(); });
  Engine::Ref<Engine::Node> self(&Owner());
  UIButton::AddButtonListener(Child(*this, "btn_up"), [self] {
    // Hidden before the hint is requested, because the click, zoom and reset locks are released in
    // OnDisable.
    Hide(self);
    if (IGuideScreen* screen = Screen()) screen->OnHintClick(false);
  });
}

}  // namespace Marigold
