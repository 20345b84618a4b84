// The play screen's reactions to the player on the board: the wrong tap, the effects of a found
// patch and the combo, the hint flow, the hints-button glow, the long-press preview and the debug
// quick collector. The board's camera is GameViewBoard's.
#include <algorithm>
#include <any>
#include <cmath>

#include "framework/core/App.h"
#include "framework/core/AudioKit.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityTimer.h"
#include "framework/ui/UIKit.h"
#include "game/data/AudioExtension.h"
#include "game/data/Define.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/DragHandlerComp.h"
#include "game/play/GameGuideManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/PlayRules.h"
#include "game/play/GameView.h"
#include "game/play/LevelSprites.h"
#include "game/play/PatchItem.h"
#include "game/play/PatchItemCell.h"
#include "game/play/PinchZoom.h"
#include "game/play/PlayTime.h"
#include "game/play/ScaleToFit.h"
#include "game/play/TutorialPopups.h"
#include "game/play/WorldBox.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSpace.h"
#include "services/analytics/Params.h"
#include "services/common/GameDefine.h"

namespace Marigold {

using Loom::App;
using Loom::LogKit;

namespace {

Engine::Camera* UICamera() { return App::UI() ? App::UI()->GetUICamera() : nullptr; }

void PlaySound(const char* path) { AudioExtension::PlayEffect(App::Audio(), path); }

void Haptic(Loom::HapticKind kind) { Loom::BuzzVibrationMgr::Instance().Haptic(kind); }

// Where the pointer that was just released is, in screen pixels.
Engine::Vec2 ReleasedPointer() {
  const auto& events = Engine::Input::PointerEvents();
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->kind == Engine::PointerEvent::Kind::Up) return it->position;
  return Engine::Input::MousePosition();
}

std::string Join(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

}  // namespace

// ---- wrong taps ------------------------------------------------------------------------------

void GameView::OnBasePointerDown() {
  if (Engine::Input::TouchCount() <= 1) _lastDownTime = RealtimeSinceStartup();
}

void GameView::OnBasePointerUp() {
  GamePlayModel* model = Model();
  if (!model || !model->GetLevelData() || _isSuccessPlaying) return;
  int found = 0, total = 0;
  model->GetPatchNumber(found, total, this);
  if (Engine::Input::TouchCount() > 1) return;
  if (found >= total) return;
  if (RealtimeSinceStartup() - _lastDownTime >= kMaxPressSeconds) return;
  if (IsDragging()) return;

  PlaySound(AudioPath::ERROR_CLICK);
  Haptic(Loom::HapticKind::MediumImpact);
  const Engine::Vec2 screen = ReleasedPointer();
  Engine::Vec2 local;
  if (img_base &&
      Engine::UiSpace::ScreenPointToLocalPointInRectangle(img_base->Owner().Rect(), screen, UICamera(), local)) {
    Engine::Vec2 size = img_base->Owner().Rect().Size();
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
  Engine::Ref<Engine::Node> self = Owner().AsRef();
  PlayRules::LoseHeart();
  if (self) ShowMistake(screen);
}

void GameView::ShowMistake(Engine::Vec2 screen) {
  if (!img_mistake || !img_mistake->Parent()) return;
  Engine::Vec2 local;
  if (!Engine::UiSpace::ScreenPointToLocalPointInRectangle(img_mistake->Parent()->Rect(), screen, UICamera(), local))
    return;
  img_mistake->Rect().SetLocalPosition({local.x, local.y, 0});
  img_mistake->SetActive(true);
  HideAfter(img_mistake.Get(), 500);
}

// Shows nothing more after `milliseconds`, if the object is still there; ends with the view.
void GameView::HideAfter(Engine::Node* node, int milliseconds) {
  Engine::Ref<Engine::Node> ref = node->AsRef();
  Loom::Utility::Timer::SetTimeout(
      milliseconds,
      [ref] {
        if (ref) ref->SetActive(false);
      },
      Owner().DestroyToken());
}

// ---- found patches -----------------------------------------------------------------------------

void GameView::ClickPatch(IPatchItem& patchItem, const PatchList* hide2Display, const PatchList* display2Hide) {
  PatchPtr patch = patchItem.GetPatchData();
  PatchItem* item = patch ? FindPatchItem(patch->name) : nullptr;
  if (!item || item->IsCollected()) return;
  if (curTutorialItem.Get() == item) HideHighlight();
  item->OnPatchClick();
  Haptic(Loom::HapticKind::LightImpact);
  PlaySound(AudioPath::CORRECT_CLICK);
  ExecutHide2Display(hide2Display);
  ExecutDisplay2Hide(display2Hide);
  if (GamePlayModel* model = Model()) {
    const int n = model->GetComboNumber();
    if (n > 0) ShowCombo(*item, n);
  }
}

void GameView::ShowCombo(PatchItem& item, int n) {
  if (!txt_combo || !txt_combo->Owner().Parent()) return;
  Engine::NodePtr copy = Engine::Instantiate(txt_combo->Owner(), txt_combo->Owner().Parent(), false);
  Engine::Tween::KillTarget(copy.get());
  copy->SetActive(true);
  auto* text = copy->GetComponent<Engine::Text>();
  if (text) text->SetText("x" + std::to_string(n));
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
  if (text) sequence.Join(Engine::Tween::Fade(text, 0.0f, 0.5f));
  sequence.SetTarget(ref);
}

// ---- hints -------------------------------------------------------------------------------------

void GameView::OnHintClick(bool) {
  GamePlayManager& manager = GamePlayManager::Instance();
  IPlayScreens& screens = manager.Screens();
  GamePlayModel* model = Model();
  if (!model || _isSuccessPlaying) return;
  if (screens.IsQuickPatch()) {
    QuickCollector(true);
    return;
  }
  if (_isHintClicked) return;
  if (!PlayRules::CanUseHint()) {
    Engine::Ref<Engine::Node> self = Owner().AsRef();
    auto rewarded = std::make_shared<bool>(false);
    manager.Services().ShowRewardAd(
        "hint_rv",
        [rewarded] {
          LogKit::I("AD Rewarded Success");
          GamePlayManager::Instance().Services().EarnVirtualCurrency(
              "show_ad", 1,
              GamePlayManager::Instance().GetGamePlayModel()
                  ? GamePlayManager::Instance().GetGamePlayModel()->GetLevelData().get()
                  : nullptr);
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
  SetLockClick(true, true);
  SetLockZoom(true, true);
  SetLockReset(true, true);
  CancelScrollRectDragging();
  PlaySound(AudioPath::USE_PROPS);
  _isHintClicked = true;

  PatchItem* target = nullptr;
  const PatchList& remain = model->GetRemainPatchList();
  if (!model->CurrentSelectedPatchName.empty()) {
    PatchItem* selected = FindPatchItem(model->CurrentSelectedPatchName);
    if (selected && !selected->IsCollected()) target = selected;
  }
  if (!target) {
    model->CurrentSelectedPatchName.clear();
    if (auto* bus = App::Event()) bus->DispatchEvent<PatchPtr>(Define::Event::PatchSelected, PatchPtr());
    for (const PatchPtr& entry : remain) {
      PatchItem* item = entry && entry->IsPatch() ? FindPatchItem(entry->name) : nullptr;
      if (item && !item->IsCollected()) {
        target = item;
        break;
      }
    }
  }
  if (!target) {
    // Nothing left to point at (the last patch is flying): give the board back.
    _isHintClicked = false;
    SetLockClick(false, true);
    SetLockZoom(false, true);
    SetLockReset(false, true);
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
  if (cell)
    cell->ScrollToItem(false, next);
  else
    next();
}

void GameView::HintTarget(PatchItem* target) {
  CancelScrollRectDragging();
  Engine::Vec3 lo, hi;
  GetMinMaxPos(target, lo, hi);
  const float size = std::max(hi.x - lo.x, hi.y - lo.y);
  PlayRules::UseHint();
  Engine::Ref<PatchItem> ref(target);
  LookAtPatchItem(target, [this, ref, size] {
    SetLockClick(false, false);
    SetLockZoom(false, false);
    SetLockReset(false, false);
    CancelScrollRectDragging();
    _isHintClicked = false;
    UpdateHintsNumber(false);
    if (!ref || ref->IsCollected()) return;
    ShowHighlight(ref.Get(), size);
  });
}

// The highlight overlay's two holes point at the patch and its tray cell until it is found.
void GameView::ShowHighlight(PatchItem* target, float size) {
  SetOverlays(true, false, false, false);
  curTutorialItem = Engine::Ref<PatchItem>(target);
  Feed<TutorialClickPatchPopup>(obj_TutorialClickPatchPopup.Get(),
                                {std::any(target), std::any(target->GetRelativeCell()), std::any(size)});
}

void GameView::HideHighlight() {
  curTutorialItem.Reset();
  if (obj_TutorialClickPatchPopup) obj_TutorialClickPatchPopup->SetActive(false);
}

void GameView::SetOverlays(bool click, bool drag, bool hints, bool zoom) {
  if (obj_TutorialClickPatchPopup) obj_TutorialClickPatchPopup->SetActive(click);
  if (obj_TutorialDragMovePopup) obj_TutorialDragMovePopup->SetActive(drag);
  if (obj_TutorialHintsPatchPopup) obj_TutorialHintsPatchPopup->SetActive(hints);
  if (obj_TutorialZoomPatchPopup) obj_TutorialZoomPatchPopup->SetActive(zoom);
}

void GameView::QuickCollector(bool isCollecteOne) {
  auto items = _itemOrder;
  for (const auto& item : items) {
    if (!item || item->IsCollected() || !item->GetPatchData() || !item->GetPatchData()->IsPatch()) continue;
    GamePlayManager::Instance().ClickPatch(item.Get(), false);
    if (isCollecteOne) return;
  }
}

void GameView::Update() {
  UIView::Update();
  if (Engine::Input::GetKeyDown(Engine::KeyCode::P)) QuickCollector(true);
}

void GameView::OnZoom() {
  _onTutorialZoom = true;
  _board.OnZoom();
}

// ---- tray selection and preview --------------------------------------------------------------------

void GameView::OnPatchSelected(const PatchPtr& patchData) {
  if (!patchData) return;
  RestartAnimationUnder(obj_hints.Get());
  if (!obj_hints_effect) return;
  obj_hints_effect->SetActive(true);
  HideAfter(obj_hints_effect.Get(), 1500);
}

void GameView::OnPatchLongPress(const PatchPtr& patchData) {
  if (!img_blow_up || !patchData) return;
  img_blow_up->SetActive(true);
  img_blow_up->Rect().SetLocalScale({0, 0, 1});
  Engine::Tween::Scale(img_blow_up, 1.0f, 0.2f);
  if (!img_blow_up_body) return;
  if (auto sprite = LevelSprites::LoadPatch(patchData->name)) {
    img_blow_up_body->SetSprite(sprite);
    img_blow_up_body->SetNativeSize();
  }
  img_blow_up_body->Owner().GetOrAddComponent<ScaleToFit>()->ScaleElement();
  img_blow_up_body->SetRaycastTarget(false);
}

void GameView::OnPatchLongPressCancel() {
  if (img_blow_up) img_blow_up->SetActive(false);
}

}  // namespace Marigold
