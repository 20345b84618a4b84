/*
 * Plays the sequence between the last find and the result screen. OnLevelSuccess sets a flag that
 * this class does not clear again and starts PlayLevelSuccess, which quiets the board and then
 * lets the patch show and the sway of the picture run side by side. The delays carry the view's
 * destroy token, so closing the screen ends both coroutines through a cancellation that they
 * swallow. The result screen opens at the end of the patch show, so its moment depends on the
 * number of patches.
 */
#include "game/play/GameViewSuccess.h"

#include "framework/core/App.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/PoolKit.h"
#include "game/data/AudioExtension.h"
#include "game/data/Define.h"
#include "game/data/GraphicExtension.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameView.h"
#include "game/play/GameViewBoard.h"
#include "game/play/GameViewGuide.h"
#include "game/play/GameViewWidgets.h"
#include "game/play/PatchItem.h"
#include "game/play/PinchZoom.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace Marigold {

using Loom::App;

void GameViewSuccess::OnLevelSuccess() {
  // The flag is set before anything is awaited, so a second report of the win cannot start a
  // parallel run. GameViewTaps reads it to ignore wrong taps and hint presses.
  if (_isSuccessPlaying) return;
  _isSuccessPlaying = true;
  AudioExtension::PlayEffect(App::Audio(), AudioPath::SETTLEMENT_COMPLETE);
  PlayLevelSuccess().Forget();
}

Engine::Task<void> GameViewSuccess::PlayLevelSuccess() {
  Engine::CancellationToken token = _view.Owner().DestroyToken();
  try {
    Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::MediumImpact);
    // An active reset button is taken as the sign of a zoomed board; otherwise these 0.7 seconds
    // are skipped. The zoom back is not awaited, and the 0.2 seconds let it get going before the
    // pinch controller is disabled.
    if (_ui.btn_reset && _ui.btn_reset->Owner().ActiveSelf()) {
      co_await Engine::Delay(0.5, false, token);
      _board.ResetZoom().Forget();
      co_await Engine::Delay(0.2, false, token);
    }
    for (Engine::Node* node : {_ui.scr_item.Get(), _ui.btn_reset ? &_ui.btn_reset->Owner() : nullptr,
                               _ui.img_reset_bg ? &_ui.img_reset_bg->Owner() : nullptr})
      if (node) EntityExtension::FadeHide(node);
    if (PinchZoom* pinch = _board.GetPinchZoom()) pinch->SetEnabled(false);
    if (_ui.img_base_frame) _ui.img_base_frame->SetRaycastTarget(true);
    _guide.PlayHintsExitAnimation();
    // Not awaited, so the picture begins to sway while the patches are still appearing.
    PlaySuccessShowAllPatch().Forget();
    PlayGameViewAnim();
  } catch (const Engine::OperationCanceled&) {
  }
}

Engine::Task<void> GameViewSuccess::PlaySuccessShowAllPatch() {
  Engine::CancellationToken token = _view.Owner().DestroyToken();
  try {
    Engine::Node* mask = _ui.img_base_mask ? &_ui.img_base_mask->Owner() : nullptr;
    // The mask is the parent of the spawned patches, so it has to be active, while alpha 0 keeps
    // its own image unseen.
    if (mask) {
      mask->SetActive(true);
      GraphicExtension::ColorAlpha(_ui.img_base_mask.Get(), 0.0f);
    }
    co_await Engine::Delay(0.5, false, token);
    GamePlayModel* model = GamePlayManager::Instance().GetGamePlayModel();
    PatchList entries;
    // The entries are gathered into a local list because the loop below suspends between patches
    // and must not walk the model's list across those waits.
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
        // Each patch starts at nothing, overshoots to 1.2 in 0.5 seconds and settles at 1 in
        // another 0.3.
        node->Rect().SetLocalScale({0, 0, 1});
        Engine::Sequence pop = Engine::Sequence::Create();
        pop.Append(Engine::Tween::Scale(ref, 1.2f, 0.5f));
        pop.Append(Engine::Tween::Scale(ref, 1.0f, 0.3f));
        pop.SetTarget(ref);
      }
      // The wait is far shorter than the 0.8 second pop, so about ten pops overlap. Twenty patches
      // take 1.6 seconds to start, and an entry that could not be spawned still takes its turn.
      co_await Engine::Delay(0.08, false, token);
    }
    if (_ui.obj_score) EntityExtension::FadeHide(_ui.obj_score.Get());
    if (_ui.img_life_bg) EntityExtension::FadeHide(_ui.img_life_bg.Get());
    co_await Engine::Delay(0.1, false, token);
    GamePlayManager& manager = GamePlayManager::Instance();
    manager.Screens().OpenGameSuccessView();
    // The check is made for the number before the current one: with the current level at 12, level
    // 11 is asked about. The popup is opened after the result screen.
    if (manager.IsHardLevel(PlayerDataManager::Instance().CurrMainlineLevel() - 1))
      manager.Screens().OpenGameHardEndPopup();
  } catch (const Engine::OperationCanceled&) {
  }
}

void GameViewSuccess::PlayGameViewAnim() {
  if (!_ui.obj_base_frame_parent) return;
  Engine::Ref<Engine::Node> frame = _ui.obj_base_frame_parent;
  // A frame already beyond 100 goes straight to -80 in 1.6 seconds. From 0 it first moves to 80 in
  // 0.5 seconds and then crosses 160 units to -80 in 2.6.
  if (frame->Rect().LocalPosition().x > 100) {
    Engine::Tween::LocalMoveX(frame, -80, 1.6f);
    return;
  }
  Engine::Tween::LocalMoveX(frame, 80, 0.5f).OnComplete([frame] {
    if (frame) Engine::Tween::LocalMoveX(frame, -80, 2.6f);
  });
}

}  // namespace Marigold
