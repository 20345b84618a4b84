// The play screen after the last find, up to the result screen, and the hooks through which the
// first-level guide drives the screen: lifting widgets above its mask, switching its overlays,
// sliding the hints and settings buttons, and the one-shot awaits of a player action.
#include <algorithm>
#include <any>

#include "framework/core/App.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/LogKit.h"
#include "framework/core/PoolKit.h"
#include "framework/core/UtilityTimer.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/SortingOrderHelper.h"
#include "game/data/AudioExtension.h"
#include "game/data/Define.h"
#include "game/data/GraphicExtension.h"
#include "game/data/OffsetAnimationComp.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameView.h"
#include "game/play/PatchItem.h"
#include "game/play/PatchItemCell.h"
#include "game/play/PinchZoom.h"
#include "game/play/TutorialPopups.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace Marigold {

using Loom::App;

// ---- the success sequence ------------------------------------------------------------------------

void GameView::OnLevelSuccess() {
  if (_isSuccessPlaying) return;
  _isSuccessPlaying = true;
  AudioExtension::PlayEffect(App::Audio(), AudioPath::SETTLEMENT_COMPLETE);
  PlayLevelSuccess().Forget();
}

Engine::Task<void> GameView::PlayLevelSuccess() {
  Engine::CancellationToken token = Owner().DestroyToken();
  try {
    Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::MediumImpact);
    if (btn_reset && btn_reset->Owner().ActiveSelf()) {
      co_await Engine::Delay(0.5, false, token);
      ResetZoom().Forget();
      co_await Engine::Delay(0.2, false, token);
    }
    for (Engine::Node* node :
         {scr_item.Get(), btn_reset ? &btn_reset->Owner() : nullptr, img_reset_bg ? &img_reset_bg->Owner() : nullptr})
      if (node) EntityExtension::FadeHide(node);
    if (PinchZoom* pinch = _board.GetPinchZoom()) pinch->SetEnabled(false);
    if (img_base_frame) img_base_frame->SetRaycastTarget(true);
    PlayHintsExitAnimation();
    PlaySuccessShowAllPatch().Forget();
    PlayGameViewAnim();
  } catch (const Engine::OperationCanceled&) {
  }
}

Engine::Task<void> GameView::PlaySuccessShowAllPatch() {
  Engine::CancellationToken token = Owner().DestroyToken();
  try {
    Engine::Node* mask = img_base_mask ? &img_base_mask->Owner() : nullptr;
    if (mask) {
      mask->SetActive(true);
      GraphicExtension::ColorAlpha(img_base_mask.Get(), 0.0f);
    }
    co_await Engine::Delay(0.5, false, token);
    GamePlayModel* model = Model();
    PatchList entries;
    if (model && model->GetPatchDB())
      for (const PatchPtr& entry : model->GetPatchDB()->GetAllList())
        if (entry && entry->IsPatch()) entries.push_back(entry);
    auto* pools = App::Pool();
    for (const PatchPtr& entry : entries) {
      Engine::Node* node =
          pools && mask ? pools->SpawnEntity(GamePlayManager::PatchTemplatePoolName, mask, true) : nullptr;
      if (auto* item = node ? node->GetComponent<PatchItem>() : nullptr) {
        item->SetData(entry, nullptr);
        Engine::Ref<Engine::Node> ref = node->AsRef();
        node->Rect().SetLocalScale({0, 0, 1});
        Engine::Sequence pop = Engine::Sequence::Create();
        pop.Append(Engine::Tween::Scale(ref, 1.2f, 0.5f));
        pop.Append(Engine::Tween::Scale(ref, 1.0f, 0.3f));
        pop.SetTarget(ref);
      }
      co_await Engine::Delay(0.08, false, token);
    }
    if (obj_score) EntityExtension::FadeHide(obj_score.Get());
    if (img_life_bg) EntityExtension::FadeHide(img_life_bg.Get());
    co_await Engine::Delay(0.1, false, token);
    GamePlayManager& manager = GamePlayManager::Instance();
    manager.Screens().OpenGameSuccessView();
    if (manager.IsHardLevel(PlayerDataManager::Instance().CurrMainlineLevel() - 1))
      manager.Screens().OpenGameHardEndPopup();
  } catch (const Engine::OperationCanceled&) {
  }
}

void GameView::PlayGameViewAnim() {
  if (!obj_base_frame_parent) return;
  Engine::Ref<Engine::Node> frame = obj_base_frame_parent;
  if (frame->Rect().LocalPosition().x > 100) {
    Engine::Tween::LocalMoveX(frame, -80, 1.6f);
    return;
  }
  Engine::Tween::LocalMoveX(frame, 80, 0.5f).OnComplete([frame] {
    if (frame) Engine::Tween::LocalMoveX(frame, -80, 2.6f);
  });
}

// ---- the hints and settings buttons ------------------------------------------------------------

void GameView::PlayHintsEnterAnimation() {
  if (!_isHintsShow) return;
  for (auto& comp : _offsetHintsAnimationComps)
    if (comp) comp->PlayEnterAnimation();
}

void GameView::PlayHintsExitAnimation() {
  if (!_isHintsShow) return;
  for (auto& comp : _offsetHintsAnimationComps)
    if (comp) comp->PlayExitAnimation();
}

// ---- lifting widgets above the guide's mask ------------------------------------------------------

void GameView::SetEntityLayer(Engine::Node* go) {
  if (!go) return;
  go->GetOrAddComponent<Engine::GraphicRaycaster>();
  auto* canvas = go->GetOrAddComponent<Engine::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName("BaseLayer");
  canvas->SetSortingOrder(10);
  auto* helper = go->GetOrAddComponent<Loom::SortingOrderHelper>();
  helper->Initialize();
  helper->SetSortingOrder(this);
}

void GameView::TryResetEntityLayer(Engine::Node* go) {
  if (!go) return;
  if (auto* raycaster = go->GetComponent<Engine::GraphicRaycaster>()) go->RemoveComponent(raycaster);
  if (auto* canvas = go->GetComponent<Engine::Canvas>()) go->RemoveComponent(canvas);
  if (auto* helper = go->GetComponent<Loom::SortingOrderHelper>()) go->RemoveComponent(helper);
}

void GameView::SetHintsLayer() {
  SetOverlays(false, false, true, false);
  Feed<TutorialHintsPatchPopup>(obj_TutorialHintsPatchPopup.Get(), {});
  curTutorialItem.Reset();
  if (btn_hints) SetEntityLayer(&btn_hints->Owner());
}

void GameView::TryResetHintsLayer() {
  if (btn_hints) TryResetEntityLayer(&btn_hints->Owner());
}

void GameView::SetScrollLayer() {
  if (obj_TutorialHintsPatchPopup) obj_TutorialHintsPatchPopup->SetActive(true);
  Feed<TutorialHintsPatchPopup>(obj_TutorialHintsPatchPopup.Get(), {std::any(true)});
  curTutorialItem.Reset();
  SetEntityLayer(trans_content.Get());
}

void GameView::TryResetScrollLayer() { TryResetEntityLayer(trans_content.Get()); }

void GameView::OnDragMove() { SetOverlays(false, true, false, false); }

void GameView::OnDragMoveEnd() { SetOverlays(false, false, false, false); }

// ---- the zoom lesson -----------------------------------------------------------------------------
// The zoom overlay's own reactions (its mask, the zoom and tap hints) come with the guide's
// overlays; here the screen does its part: the pan, the locks and the lifted patch.

void GameView::TriggerZoomTutorial() {
  GamePlayModel* model = Model();
  if (!model) return;
  PatchItem* target = nullptr;
  for (const PatchPtr& entry : model->GetRemainPatchList()) {
    PatchItem* item = entry && entry->IsPatch() ? FindPatchItem(entry->name) : nullptr;
    if (item && !item->IsCollected()) {
      target = item;
      break;
    }
  }
  if (!target) return;
  CancelScrollRectDragging();
  Engine::Ref<PatchItem> ref(target);
  auto show = [this, ref] {
    if (!ref) return;
    Engine::Camera* camera = App::UI() ? App::UI()->GetUICamera() : nullptr;
    if (!IsUIVisible(&ref->Owner(), camera))
      MoveUIIntoView(&ref->Owner(), camera, [this, ref] {
        if (ref) CallBackTutorial(ref.Get());
      });
    CallBackTutorial(ref.Get());
  };
  if (PatchItemCell* cell = target->GetRelativeCell())
    cell->ScrollToItem(false, show);
  else
    show();
}

void GameView::CallBackTutorial(PatchItem* patchItem) {
  SetLockZoom(false, true);
  UpdateHintsNumber(false);
  SetOverlays(false, false, false, true);
  Feed<TutorialZoomPatchPopup>(obj_TutorialZoomPatchPopup.Get(), {std::any(patchItem)});
  curTutorialItem = Engine::Ref<PatchItem>(patchItem);
  if (patchItem) SetEntityLayer(&patchItem->Owner());
}

void GameView::OnTutorialZoom() {
  Engine::Ref<PatchItem> patch = curTutorialItem;
  auto* overlay =
      obj_TutorialZoomPatchPopup ? obj_TutorialZoomPatchPopup->GetComponent<TutorialZoomPatchPopup>() : nullptr;
  if (overlay) overlay->OnZoom();
  Loom::Utility::Timer::SetTimeout(
      500,
      [this, patch] {
        if (!patch || patch->IsCollected()) {
          if (obj_TutorialZoomPatchPopup) obj_TutorialZoomPatchPopup->SetActive(false);
          return;
        }
        SetLockZoom(true, true);
        LookAtPatchItem(patch.Get(), [this, patch] {
          if (!patch || patch->IsCollected()) {
            if (obj_TutorialZoomPatchPopup) obj_TutorialZoomPatchPopup->SetActive(false);
            return;
          }
          TryResetEntityLayer(&patch->Owner());
          if (auto* zoom = obj_TutorialZoomPatchPopup
                               ? obj_TutorialZoomPatchPopup->GetComponent<TutorialZoomPatchPopup>()
                               : nullptr)
            zoom->OnZoomEnd();
        });
      },
      Owner().DestroyToken());
}

// ---- one-shot awaits -----------------------------------------------------------------------------

Engine::Task<void> GameView::AwaitSignal(GameView* view, bool GameView::*signal, Engine::CancellationToken token) {
  Engine::Ref<Engine::Node> alive = view->Owner().AsRef();
  for (;;) {
    co_await Engine::NextFrame(token);
    if (!alive) throw Engine::OperationCanceled();
    if (view->*signal) {
      view->*signal = false;
      co_return;
    }
  }
}

Engine::Task<void> GameView::AwaitPatchRemoved(Engine::CancellationToken token) {
  return AwaitSignal(this, &GameView::_onPatchRemoved, std::move(token));
}

Engine::Task<void> GameView::AwaitZoomPatchItem(Engine::CancellationToken token) {
  return AwaitSignal(this, &GameView::_onTutorialZoom, std::move(token));
}

Engine::Task<void> GameView::AwaitDragMove(Engine::CancellationToken token) {
  return AwaitSignal(this, &GameView::_onTutorialDragMove, std::move(token));
}

}  // namespace Marigold
