/*
 * Turns input on the play screen into wrong-tap penalties, found-patch effects, hints and the tray
 * preview. A wrong tap is judged at release against the time stored at press. A hint locks the
 * board, picks a patch, scrolls the tray to its cell, pans the board to it and ends in the guide's
 * highlight, with one flag turning away further presses while it runs. These steps finish in later
 * callbacks, so they carry Refs or the view's destroy token and check again what may have gone
 * meanwhile.
 */
#include "game/play/GameViewTaps.h"

#include <algorithm>

#include "framework/core/App.h"
#include "framework/core/AudioKit.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityTimer.h"
#include "game/data/AudioExtension.h"
#include "game/data/Define.h"
#include "game/data/EntityExtension.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameView.h"
#include "game/play/GameViewBoard.h"
#include "game/play/GameViewGuide.h"
#include "game/play/GameViewSuccess.h"
#include "game/play/GameViewWidgets.h"
#include "game/play/LevelSprites.h"
#include "game/play/PatchItem.h"
#include "game/play/PatchItemCell.h"
#include "game/play/PlayRules.h"
#include "game/play/PlayTime.h"
#include "game/play/ScaleToFit.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSpace.h"
#include "services/analytics/Params.h"

namespace Marigold {

using Loom::App;
using Loom::LogKit;

namespace {

GamePlayModel* Model() { return GamePlayManager::Instance().GetGamePlayModel(); }

void PlaySound(const char* path) { AudioExtension::PlayEffect(App::Audio(), path); }

void Haptic(Loom::HapticKind kind) { Loom::BuzzVibrationMgr::Instance().Haptic(kind); }

// Where the pointer that was just released is, in screen pixels.
Engine::Vec2 ReleasedPointer() {
  // The events are read from newest to oldest, so the last release wins when a frame holds
  // several. Without one, the mouse position serves.
  const auto& events = Engine::Input::PointerEvents();
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->kind == Engine::PointerEvent::Kind::Up) return it->position;
  return Engine::Input::MousePosition();
}

std::string Join(const std::vector<std::string>& names) {
  std::string text;
  // The comma goes in front of a name once there is text before it, so "a" and "b" give "a,b" and
  // an empty list gives an empty string.
  for (const auto& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

}  // namespace

// ---- wrong taps ------------------------------------------------------------------------------

void GameViewTaps::OnBasePointerDown() {
  // A second finger does not restart the clock, so the press time stays that of the first touch.
  if (Engine::Input::TouchCount() <= 1) _lastDownTime = RealtimeSinceStartup();
}

// A release costs a heart only if a level is loaded and not yet won, patches are left, at most one
// finger is down, the press was short and the board was not being dragged. Every guard returns
// before the sound, so a rejected release has no effect the player can notice.
void GameViewTaps::OnBasePointerUp() {
  GamePlayModel* model = Model();
  if (!model || !model->GetLevelData() || _success.IsSuccessPlaying()) return;
  int found = 0, total = 0;
  model->GetPatchNumber(found, total, &_view);
  if (Engine::Input::TouchCount() > 1) return;
  if (found >= total) return;
  // The limit itself is already too long, so a press of exactly kMaxPressSeconds is not a tap.
  if (RealtimeSinceStartup() - _lastDownTime >= GameView::kMaxPressSeconds) return;
  if (_view.IsDragging()) return;

  PlaySound(AudioPath::ERROR_CLICK);
  Haptic(Loom::HapticKind::MediumImpact);
  const Engine::Vec2 screen = ReleasedPointer();
  Engine::Vec2 local;
  // If the point cannot be converted, only the log and the tracking are skipped; the heart is
  // still lost.
  if (_ui.img_base && Engine::UiSpace::ScreenPointToLocalPointInRectangle(_ui.img_base->Owner().Rect(), screen,
                                                                          GameViewBoard::UICamera(), local)) {
    Engine::Vec2 size = _ui.img_base->Owner().Rect().Size();
    // The conversion counts from the pivot, so half the size is added to count from the lower left
    // corner of a centred picture. On a 1000 by 800 picture, (-100, 50) becomes (400, 450).
    local = {local.x + size.x / 2, local.y + size.y / 2};
    LogKit::I("点击的UI局部坐标: (" + std::to_string(local.x) + ", " + std::to_string(local.y) + ")");
    const LevelConfigData& level = *model->GetLevelData();
    GamePlayManager::Instance().Services().Track("qv_find_wrongitem",
                                                 {{"level", level.levelIdx},
                                                  {"item_name", level.assetId},
                                                  {"step", found},
                                                  {"find_item", Join(model->GetRemovedPatchNameList())},
                                                  {"x", local.x},
                                                  {"y", local.y}});
  }
  // The Ref is taken before the heart is lost, because what follows from losing it may remove the
  // screen, and ShowMistake works on this object's widgets.
  Engine::Ref<Engine::Node> self = _view.Owner().AsRef();
  PlayRules::LoseHeart();
  if (self) ShowMistake(screen);
}

// The tap is converted into the space of the mark's parent, since that is what the mark's local
// position is relative to. A failed conversion leaves the mark as it was.
void GameViewTaps::ShowMistake(Engine::Vec2 screen) {
  Engine::Node* mark = _ui.img_mistake.Get();
  if (!mark || !mark->Parent()) return;
  Engine::Vec2 local;
  if (!Engine::UiSpace::ScreenPointToLocalPointInRectangle(mark->Parent()->Rect(), screen, GameViewBoard::UICamera(),
                                                           local))
    return;
  mark->Rect().SetLocalPosition({local.x, local.y, 0});
  mark->SetActive(true);
  HideAfter(mark, 500);
}

// Shows nothing more after `milliseconds`, if the object is still there; ends with the view.
void GameViewTaps::HideAfter(Engine::Node* node, int milliseconds) {
  Engine::Ref<Engine::Node> ref = node->AsRef();
  Loom::Utility::Timer::SetTimeout(
      milliseconds,
      [ref] {
        if (ref) ref->SetActive(false);
      },
      _view.Owner().DestroyToken());
}

// ---- found patches -----------------------------------------------------------------------------

void GameViewTaps::ClickPatch(IPatchItem& patchItem, const PatchList* hide2Display, const PatchList* display2Hide) {
  // The argument only supplies the patch data; the board's own item is found by name. An unknown
  // or already collected patch stops here, so a repeated click does not replay the effects.
  PatchPtr patch = patchItem.GetPatchData();
  PatchItem* item = patch ? _view.FindPatchItem(patch->name) : nullptr;
  if (!item || item->IsCollected()) return;
  if (_guide.GetCurTutorialItem() == item) _guide.HideHighlight();
  item->OnPatchClick();
  Haptic(Loom::HapticKind::LightImpact);
  PlaySound(AudioPath::CORRECT_CLICK);
  _view.ExecutHide2Display(hide2Display);
  _view.ExecutDisplay2Hide(display2Hide);
  if (GamePlayModel* model = Model()) {
    // The number is shown as the model gives it, and zero or less shows nothing.
    const int n = model->GetComboNumber();
    if (n > 0) ShowCombo(*item, n);
  }
}

// Works on a copy of the combo label, so quick finds can each show their own number at the same
// time while the template stays untouched.
void GameViewTaps::ShowCombo(PatchItem& item, int n) {
  Engine::Text* combo = _ui.txt_combo.Get();
  if (!combo || !combo->Owner().Parent()) return;
  Engine::NodePtr copy = Engine::Instantiate(combo->Owner(), combo->Owner().Parent(), false);
  // Tweens on the copy are stopped before it gets its own, so that two animations do not compete
  // for its scale.
  Engine::Tween::KillTarget(copy.get());
  copy->SetActive(true);
  auto* text = copy->GetComponent<Engine::Text>();
  if (text) text->SetText("x" + std::to_string(n));
  // The label grows from nothing to 1.4 and settles at 1 within 0.2 seconds, holds for 0.5 and
  // shrinks for 0.5, so it lives 1.2 seconds. The end of the shrink destroys the copy.
  copy->Rect().SetLocalScale({0, 0, 1});
  Engine::Vec3 at = item.Owner().Rect().Position();
  copy->Rect().SetPosition({at.x, at.y + 0.5f, at.z});
  Engine::Ref<Engine::Node> ref = copy->AsRef();
  Engine::Sequence sequence = Engine::Sequence::Create();
  sequence.Append(Engine::Tween::Scale(ref, 1.4f, 0.1f));
  sequence.Append(Engine::Tween::Scale(ref, 1.0f, 0.1f));
  sequence.AppendInterval(0.5f);
  sequence.Append(Engine::Tween::Scale(ref, 0.3f, 0.5f).OnComplete([ref] {
    if (ref) Engine::Destroy(ref.Get());
  }));
  // Join runs the fade alongside the step appended last, so it has to follow the shrink directly;
  // placed earlier, the label would fade during another step.
  if (text) sequence.Join(Engine::Tween::Fade(text, 0.0f, 0.5f));
  sequence.SetTarget(ref);
}

// ---- hints -------------------------------------------------------------------------------------

void GameViewTaps::OnHintClick(bool) {
  GamePlayManager& manager = GamePlayManager::Instance();
  IPlayScreens& screens = manager.Screens();
  GamePlayModel* model = Model();
  if (!model || _success.IsSuccessPlaying()) return;
  // In this mode a press collects one patch directly and neither spends a hint nor locks the
  // board.
  if (screens.IsQuickPatch()) {
    QuickCollector(true);
    return;
  }
  // A hint still on its way ignores further presses, so it cannot be paid for twice.
  if (_isHintClicked) return;
  if (!PlayRules::CanUseHint()) {
    Engine::Ref<Engine::Node> self = _view.Owner().AsRef();
    // The reward and the dismissal arrive in separate callbacks, so they share this flag on the
    // heap. The hint is granted in the first, and the press is repeated in the second only if the
    // reward came and the view that asked still exists.
    auto rewarded = std::make_shared<bool>(false);
    manager.Services().ShowRewardAd(
        "hint_rv",
        [rewarded] {
          LogKit::I("AD Rewarded Success");
          GamePlayManager::Instance().Services().EarnVirtualCurrency("show_ad", 1,
                                                                     Model() ? Model()->GetLevelData().get() : nullptr);
          *rewarded = true;
          PlayRules::GrantHints(1);
        },
        [](const std::string&) { LogKit::I("AD Rewarded Fail"); },
        [self, rewarded] {
          LogKit::I("AD Rewarded Dismiss");
          if (*rewarded && self)
            if (GameView* view = GameView::Current()) view->OnHintClick(false);
        });
    return;
  }
  // The board is locked before the target is chosen, so the player cannot drag or zoom against the
  // coming scroll and pan.
  LockForHint(true, true);
  _view.CancelScrollRectDragging();
  PlaySound(AudioPath::USE_PROPS);
  _isHintClicked = true;

  PatchItem* target = nullptr;
  // A patch chosen in the tray takes precedence. If it is gone or already collected, the selection
  // is cleared, listeners are told with a null patch, and the first patch left is used instead.
  if (!model->CurrentSelectedPatchName.empty()) {
    PatchItem* selected = _view.FindPatchItem(model->CurrentSelectedPatchName);
    if (selected && !selected->IsCollected()) target = selected;
  }
  if (!target) {
    model->CurrentSelectedPatchName.clear();
    if (auto* bus = App::Event()) bus->DispatchEvent<PatchPtr>(Define::Event::PatchSelected, PatchPtr());
    target = _view.FirstPatchLeft();
  }
  if (!target) {
    // Nothing left to point at (the last patch is flying): give the board back.
    _isHintClicked = false;
    LockForHint(false, true);
    return;
  }
  Engine::Ref<PatchItem> ref(target);
  PatchItemCell* cell = target->GetRelativeCell();
  auto next = [this, ref] {
    if (ref)
      HintTarget(ref.Get());
    else
      _isHintClicked = false;
  };
  // The board is handled only after the tray has reached the cell; without a cell the next step
  // runs immediately.
  if (cell)
    cell->ScrollToItem(false, next);
  else
    next();
}

void GameViewTaps::HintTarget(PatchItem* target) {
  _view.CancelScrollRectDragging();
  Engine::Vec3 lo, hi;
  GameViewBoard::GetMinMaxPos(target, lo, hi);
  // The longer side of the patch's bounds becomes the highlight size, so a box of 1.5 by 2 gives
  // 2.
  const float size = std::max(hi.x - lo.x, hi.y - lo.y);
  // The hint is spent here and not at the press, so a run that finds no target, or loses it while
  // the tray scrolls, costs nothing.
  PlayRules::UseHint();
  Engine::Ref<PatchItem> ref(target);
  // The board is handed back and the counter refreshed before the patch is checked, so a patch
  // that vanished during the pan costs only the highlight. The callback may run within this call
  // when the patch is already on screen.
  _board.LookAtPatchItem(target, [this, ref, size] {
    LockForHint(false, false);
    _view.CancelScrollRectDragging();
    _isHintClicked = false;
    _view.UpdateHintsNumber(false);
    if (!ref || ref->IsCollected()) return;
    _guide.ShowHighlight(ref.Get(), size);
  });
}

// Click, zoom and reset are switched together so that a release covers exactly what was locked.
void GameViewTaps::LockForHint(bool isLock, bool isIgnoreGuide) {
  _view.SetLockClick(isLock, isIgnoreGuide);
  _view.SetLockZoom(isLock, isIgnoreGuide);
  _view.SetLockReset(isLock, isIgnoreGuide);
}

void GameViewTaps::QuickCollector(bool isCollecteOne) {
  // The loop walks its own list, because collecting a patch may change the view's items while it
  // runs.
  auto items = _view.PatchItems();
  for (const auto& item : items) {
    // Entries that are gone, collected or not patches are passed over, so in single mode the first
    // one that can still be found is taken.
    if (!item || item->IsCollected() || !item->GetPatchData() || !item->GetPatchData()->IsPatch()) continue;
    GamePlayManager::Instance().ClickPatch(item.Get(), false);
    if (isCollecteOne) return;
  }
}

// ---- tray selection and preview --------------------------------------------------------------------

void GameViewTaps::OnPatchSelected(const PatchPtr& patchData) {
  // A null patch announces a cleared selection, as the hint code sends it, and must not start the
  // effect.
  if (!patchData) return;
  EntityExtension::RestartChildAnimation(_ui.obj_hints.Get());
  if (!_ui.obj_hints_effect) return;
  _ui.obj_hints_effect->SetActive(true);
  HideAfter(_ui.obj_hints_effect.Get(), 1500);
}

void GameViewTaps::OnPatchLongPress(const PatchPtr& patchData) {
  if (!_ui.img_blow_up || !patchData) return;
  _ui.img_blow_up->SetActive(true);
  // The scale is reset at each press, so the preview grows from nothing even if the last one was
  // cancelled halfway.
  _ui.img_blow_up->Rect().SetLocalScale({0, 0, 1});
  Engine::Tween::Scale(_ui.img_blow_up, 1.0f, 0.2f);
  Engine::Image* body = _ui.img_blow_up_body.Get();
  if (!body) return;
  if (auto sprite = LevelSprites::LoadPatch(patchData->name)) {
    body->SetSprite(sprite);
    // The native size comes from the sprite, so it is set after the sprite, and the fitting below
    // comes last to work on that size.
    body->SetNativeSize();
  }
  body->Owner().GetOrAddComponent<ScaleToFit>()->ScaleElement();
  body->SetRaycastTarget(false);
}

void GameViewTaps::OnPatchLongPressCancel() {
  // Hidden at once without an animation; the next long press sets the scale anew.
  if (_ui.img_blow_up) _ui.img_blow_up->SetActive(false);
}

}  // namespace Marigold
