/*
 * Runs one cell of the tray, which shows a patch's picture and lets the player select it. SetData
 * binds the patch, the click, the long press and the PatchSelected event; a click sends that
 * event, and the listening cells compare names to switch their highlight. The selection itself is
 * CurrentSelectedPatchName in the game model, which the cell holds weakly. When the patch is
 * found, PatchItem reads the cell's position and scale for its flight and ends by calling Remove,
 * which announces the find and takes the cell out of the list.
 */
#include "game/play/PatchItemCell.h"

#include "framework/core/App.h"
#include "framework/ui/LongPressButton.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/Define.h"
#include "game/play/GameGuideManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameView.h"
#include "game/play/HorizontalScrollListManager.h"
#include "game/play/LevelSprites.h"
#include "game/play/ScaleToFit.h"
#include "game/play/WorldBox.h"
#include "platform/core/Template.h"
#include "platform/core/Tween.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSpace.h"

namespace Marigold {

using Loom::App;

void PatchItemCell::OnDestroy() {
  // The PatchSelected listener holds a bare `this`, so it has to go before the cell does.
  if (auto* bus = App::Event()) bus->RemoveEventTarget(this);
}

void PatchItemCell::SetData(PatchPtr patchData, HorizontalScrollListManager* horizontalScrollListManager) {
  _patchData = std::move(patchData);
  _horizontalScrollListManager = Engine::Ref<HorizontalScrollListManager>(horizontalScrollListManager);
  _model = GamePlayManager::Instance().GetGamePlayModelRef();
  if (!_patchData) return;
  Owner().SetName(_patchData->name);
  if (img_body) {
    if (Engine::Node* parent = img_body->Parent()) parent->Rect().SetLocalScale({0.75f, 0.75f, 0.75f});
    if (auto* image = img_body->GetComponent<Engine::Image>()) {
      image->SetSprite(LevelSprites::LoadPatch(_patchData->name));
      if (image->GetSprite()) image->SetNativeSize();
      image->SetRaycastTarget(false);
    }
    img_body->GetOrAddComponent<ScaleToFit>()->ScaleElement();
  }
  if (img_body_select) img_body_select->SetActive(false);
  if (btn_item) {
    Loom::Utility::UIButton::AddButtonListener(btn_item.Get(), [this] { OnClick(); });
    if (auto* press = btn_item->GetComponent<Loom::LongPressButton>()) {
      // The long press callbacks capture the patch and not the cell, so they do not depend on the
      // cell's lifetime and report the patch bound here.
      PatchPtr patch = _patchData;
      press->SetLongPressCallback(
          [patch] {
            if (auto* bus = App::Event()) bus->DispatchEvent<PatchPtr>(Define::Event::PatchLongPress, patch);
          },
          [] {
            if (auto* bus = App::Event()) bus->DispatchEvent(Define::Event::PatchLongPressCancel);
          });
    }
  }
  if (auto* bus = App::Event())
    bus->AddEvent(Define::Event::PatchSelected,
                  Loom::EventDelegate<PatchPtr>([this](PatchPtr p) { OnPatchSelected(p); }), this);
}

bool PatchItemCell::IsSelected() const {
  // With the model gone nothing counts as selected.
  auto model = _model.lock();
  return model && _patchData && model->CurrentSelectedPatchName == _patchData->name;
}

void PatchItemCell::OnClick() {
  GameView* view = GameView::Current();
  if (view && view->IsHintClicked()) return;
  if (!GameGuideManager::Instance().IsCanSelectPatchItemCell()) return;
  auto model = _model.lock();
  if (!model || !_patchData || _removed) return;
  auto* bus = App::Event();
  // A click on the selected cell takes the selection back: the name is cleared first, then a null
  // patch tells the cells to go dark.
  if (model->CurrentSelectedPatchName == _patchData->name) {
    model->CurrentSelectedPatchName.clear();
    if (bus) bus->DispatchEvent<PatchPtr>(Define::Event::PatchSelected, PatchPtr());
    return;
  }
  PatchPtr patch = _patchData;
  // While this event runs, the model still holds the previous name; a listener that needs the new
  // one must take it from the argument.
  if (bus) bus->DispatchEvent<PatchPtr>(Define::Event::PatchSelected, patch);
  model->CurrentSelectedPatchName = patch->name;
}

void PatchItemCell::OnPatchSelected(const PatchPtr& patchData) {
  if (img_body_select) img_body_select->SetActive(patchData && _patchData && patchData->name == _patchData->name);
}

void PatchItemCell::GetMinMaxPos(Engine::Vec3& minPosition, Engine::Vec3& maxPosition) const {
  WorldBox(img_body_select ? *img_body_select : Owner(), minPosition, maxPosition);
}

// Despite the name, both corners of the cell's box must lie in the list's rectangle, so a cell cut
// off at the edge counts as out of view. Without a list the answer is true, as there is nothing to
// scroll.
bool PatchItemCell::IsCenterInScreen() const {
  if (!_horizontalScrollListManager) return true;
  Engine::Camera* camera = App::UI() ? App::UI()->GetUICamera() : nullptr;
  Engine::Vec3 lo, hi;
  GetMinMaxPos(lo, hi);
  const Engine::RectTransform& list = _horizontalScrollListManager->Owner().Rect();
  Engine::Vec2 a = Engine::UiSpace::WorldToScreenPoint(camera, lo);
  Engine::Vec2 b = Engine::UiSpace::WorldToScreenPoint(camera, hi);
  return Engine::UiSpace::RectangleContainsScreenPoint(list, a, camera) &&
         Engine::UiSpace::RectangleContainsScreenPoint(list, b, camera);
}

void PatchItemCell::ScrollToItem(bool isForce, std::function<void()> callback) {
  // The callback is handed to the list when a scroll starts and runs at once otherwise, also when
  // a forced scroll has no list to act on.
  if ((isForce || !IsCenterInScreen()) && _horizontalScrollListManager) {
    _horizontalScrollListManager->ScrollToItem(&Owner(), true, std::move(callback));
    return;
  }
  if (callback) callback();
}

Engine::Vec3 PatchItemCell::GetCenterPos() const {
  return img_body ? img_body->Rect().Position() : Owner().Rect().Position();
}

Engine::Vec3 PatchItemCell::GetCenterScale() const {
  return img_body ? img_body->Rect().LocalScale() : Engine::Vec3{1, 1, 1};
}

Engine::Vec3 PatchItemCell::GetCenterLossyScale() const {
  // World scale, with the parents' scales in it, such as the 0.75 set in SetData. The flight needs
  // this one, since the item hangs under another parent.
  return img_body ? img_body->Rect().LossyScale() : Owner().Rect().LossyScale();
}

void PatchItemCell::Remove() {
  if (_removed) return;
  // Set at the start, so a repeated call does nothing and OnClick ignores the cell while its
  // closing animation runs.
  _removed = true;
  if (auto model = _model.lock(); model && IsSelected()) model->CurrentSelectedPatchName.clear();
  PatchPtr patch = _patchData;
  if (auto* bus = App::Event()) {
    bus->DispatchEvent<PatchPtr>(Define::Event::PatchRemoved, patch);
    // Dropped right after the announcement: the cell lives on through the bump below and should no
    // longer react to selections.
    bus->RemoveEventTarget(this);
  }
  Engine::Ref<Engine::Node> self = Owner().AsRef();
  Engine::Ref<HorizontalScrollListManager> list = _horizontalScrollListManager;
  // Runs after the bump, when the cell may already be destroyed, so it captures references that
  // can be tested and not `this`.
  auto finish = [self, list] {
    if (!self) return;
    if (list)
      list->RemoveItem(self.Get());
    else
      Engine::Destroy(self.Get());
  };
  if (!img_body) {
    finish();
    return;
  }
  // The bump starts from the scale the picture has now and returns to it: 0.5 goes to 0.6 and back
  // within 0.4 s, and only then is the cell removed.
  float s = img_body->Rect().LocalScale().x;
  Engine::Ref<Engine::Node> body = img_body;
  Engine::Sequence bump = Engine::Sequence::Create();
  bump.Append(Engine::Tween::Scale(body, 1.2f * s, 0.2f));
  bump.Append(Engine::Tween::Scale(body, s, 0.2f));
  bump.AppendCallback(finish);
  bump.SetTarget(self);
}

}  // namespace Marigold
