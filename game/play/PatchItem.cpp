/*
 * Carries one layer of the level picture from set-up to its return to the pool. SetData fills the
 * item from a table entry and, for a patch, wires the tap, which OnTap hands to
 * GamePlayManager::ClickPatch. OnPatchClick plays the collect animation, StartFlight then sends
 * the item to its tray cell, and the end of the flight leads through OnMovementComplete to
 * RemoveItem. _isCollected shuts out further taps and _isRemoved lets the removal run once;
 * SetData resets both, because pooled items are used again.
 */
#include "game/play/PatchItem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "framework/core/App.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "framework/core/PoolKit.h"
#include "framework/ui/BezierUtility.h"
#include "framework/ui/UIKit.h"
#include "game/data/Define.h"
#include "game/data/ListUtil.h"
#include "game/play/BezierFlyToTarget.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameView.h"
#include "game/play/LevelSprites.h"
#include "game/play/PatchItemCell.h"
#include "game/play/PatchItemClick.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"

namespace Marigold {

namespace {

void SetRaycast(Engine::Node* node, bool on) {
  if (auto* image = node ? node->GetComponent<Engine::Image>() : nullptr) image->SetRaycastTarget(on);
}

}  // namespace

void PatchItem::OnDestroy() { Engine::Tween::KillTarget(&Owner()); }

std::array<float, 2> PatchItem::GetBodySize() const {
  if (!body) return {0, 0};
  Engine::Vec2 size = body->Rect().Size();
  return {size.x, size.y};
}

PatchItemCell* PatchItem::GetRelativeCell() const { return _relativeCell.Get(); }

void PatchItem::SetHitTesting(bool on) {
  // Picture and hit area are separate raycast targets, so both have to be switched; leaving one on
  // would still let the item catch taps.
  SetRaycast(body.Get(), on);
  SetRaycast(ray.Get(), on);
}

void PatchItem::SetData(PatchPtr patchData, PatchItemCell* relativeCell) {
  // A reused item may still carry its last level: the flags, running tweens and the turn of the
  // last find. All that is cleared before the new entry is stored, even when the entry turns out
  // to be null.
  _isCollected = _isRemoved = false;
  _tween = {};
  _pathTween = {};
  Engine::Tween::KillTarget(&Owner());
  Owner().Rect().SetLocalEulerAngles({0, 0, 0});
  if (GameView* view = GameView::Current()) view->TryResetEntityLayer(&Owner());
  _patchData = std::move(patchData);
  _relativeCell = Engine::Ref<PatchItemCell>(relativeCell);
  if (!_patchData || !body) return;

  const LevelConfigData* level = nullptr;
  if (GamePlayModel* model = GamePlayManager::Instance().GetGamePlayModel()) level = model->GetLevelData().get();
  const std::string assetId = level ? level->assetId : std::string();
  Loom::LogKit::I("packageName = " + (level ? level->GetLevelPackage() : std::string()) + " assetId = " + assetId +
                  " patchData.name = " + _patchData->name);
  if (auto* image = body->GetComponent<Engine::Image>()) {
    image->SetSprite(LevelSprites::LoadPatch(_patchData->name));
    if (image->GetSprite()) image->SetNativeSize();
  }
  // pos is measured from a corner of the design picture, the anchored position from its middle:
  // pos (834, 1212) gives (0, 0), and pos (0, 0) gives (-834, -1212).
  Owner().Rect().SetAnchoredPosition3D({_patchData->pos[0] - kHalfWidth, _patchData->pos[1] - kHalfHeight, 0});
  Owner().SetName(_patchData->name);
  const bool isPatch = _patchData->IsPatch();
  // Only patches take raycasts, so a plain or linked layer lying over a patch does not catch the
  // tap meant for it.
  SetHitTesting(isPatch);
  // Linked layers get their starting state here, "dh" shown and "hd" hidden; ActionFromRelated
  // sets the opposite once their patch is found.
  if (isPatch)
    AddClickListener();
  else if (_patchData->IsDisplay2Hide())
    Owner().SetActive(true);
  else if (_patchData->IsHide2Display())
    Owner().SetActive(false);
}

// A pooled item is set up again for every level: its old listener goes first, so a tap runs once.
void PatchItem::AddClickListener() {
  auto* click = body->GetOrAddComponent<PatchItemClick>();
  click->RemoveAllPointClick();
  click->AddPointClick([this](Engine::PointerEventData& data) { OnTap(data); }, this);
  if (ray) {
    ray->SetActive(true);
    std::array<float, 2> area = GamePlayModel::GetPatchItemSize(*this);
    ray->Rect().SetSizeDelta({area[0], area[1]});
  }
  if (GamePlayManager::Instance().Screens().IsShowRaycastArea()) ShowRaycastArea();
}

// The hit area drawn in translucent red; one copy per item however often it is set up.
void PatchItem::ShowRaycastArea() {
  Engine::Node* parent = body->Parent();
  if (!parent || !ray) return;
  if (Engine::Node* old = parent->Find("debug_view")) Engine::Destroy(old);
  Engine::NodePtr view = Engine::Node::Create("debug_view", parent);
  auto* image = view->AddComponent<Engine::Image>();
  image->SetColor(Engine::Color{1, 0, 0, 0.2f});
  // The red copy must not be a raycast target, or it could catch the taps meant for the hit area
  // it shows.
  image->SetRaycastTarget(false);
  view->Rect().SetSizeDelta(ray->Rect().SizeDelta());
  view->Rect().SetPosition(body->Rect().Position());
}

void PatchItem::OnTap(Engine::PointerEventData&) {
  // A tap with two or more fingers down is dropped, as is one on a patch already found; neither
  // reaches the manager or gives a haptic.
  if (_isCollected || Engine::Input::TouchCount() >= 2) return;
  GamePlayManager::Instance().ClickPatch(this, false);
  Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::LightImpact);
}

void PatchItem::ActionFromRelated() {
  if (!_patchData) return;
  // Sets a fixed state and does not toggle, so a second call changes nothing. Patches and plain
  // layers are left as they are.
  if (_patchData->IsDisplay2Hide())
    Owner().SetActive(false);
  else if (_patchData->IsHide2Display())
    Owner().SetActive(true);
}

void PatchItem::OnPatchClick() {
  if (!_relativeCell) Loom::LogKit::E("_relativeCell is null");
  // Set before the animation starts: the item stays on the board for its whole length, and a
  // second tap must not count as another find.
  _isCollected = true;
  SetHitTesting(false);
  GamePlayManager& manager = GamePlayManager::Instance();
  GamePlayModel* model = manager.GetGamePlayModel();
  if (model && _patchData && model->CurrentSelectedPatchName == _patchData->name) {
    // The name is cleared before the event goes out, so listeners already find no selection in the
    // model. The null patch makes the tray cells turn off their highlight.
    model->CurrentSelectedPatchName.clear();
    if (auto* bus = Loom::App::Event()) bus->DispatchEvent<PatchPtr>(Define::Event::PatchSelected, PatchPtr());
  }
  // Scrolls only when the cell is not fully in view. Starting now gives the tray the length of the
  // collect animation to move before StartFlight reads the cell's position.
  if (_relativeCell) _relativeCell->ScrollToItem(false, nullptr);
  GameView* view = GameView::Current();
  if (view && view->GetTop()) Owner().SetParent(view->GetTop(), true);

  int found = 0, total = 0;
  if (model) model->GetPatchNumber(found, total, view);
  // Without a model both counts stay 0; the test on total keeps 0 >= 0 from passing as the last
  // find.
  const bool isLast = total > 0 && found >= total;

  Engine::Ref<Engine::Node> self = Owner().AsRef();
  // Read after the change of parent; the moves below are all offsets from this height.
  const float y0 = Owner().Rect().Position().y;
  Engine::Sequence sequence = Engine::Sequence::Create();
  // The appended steps last 0.2 + 0.15 + 0.3 + 0.3 = 0.95 s. For the last patch the 0.8 s turn
  // joins the final 0.3 s move and so delays the flight by another 0.5 s.
  sequence.Append(Engine::Tween::Scale(self, 1.5f, 0.2f));
  sequence.Join(Engine::Tween::MoveY(self, y0 + 0.2f, 0.15f));
  sequence.AppendInterval(0.15f);
  sequence.Append(Engine::Tween::MoveY(self, y0 - 0.05f, 0.3f));
  sequence.Append(Engine::Tween::MoveY(self, y0 + 0.05f, 0.3f));
  if (isLast) sequence.Join(Engine::Tween::LocalRotate(self, {0, 0, 360}, 0.8f));
  sequence.AppendCallback([this, self] {
    // The node may be destroyed while the sequence runs. `self` then tests false, and `this` must
    // not be touched.
    if (self) StartFlight();
  });
  // Names the node as the sequence's target, which is how KillTarget in SetData, RemoveItem and
  // OnDestroy finds it.
  sequence.SetTarget(self);
  _tween = sequence;
}

Engine::Vec2 PatchItem::CurveOffset(float viewportX, float distance) {
  // The bend grows with the distance: 0 gives 350, and 1500 gives 350 + 1500 / 3000 * 500 = 600.
  // Only a start in the left quarter of the screen bends to positive x; 0.25 itself already bends
  // the other way.
  float bend = 350 + distance / kSpeed * 500;
  return viewportX < 0.25f ? Engine::Vec2{bend, 250} : Engine::Vec2{-bend, 250};
}

void PatchItem::StartFlight() {
  PatchItemCell* cell = _relativeCell.Get();
  Engine::Node* picture = cell ? cell->GetImgBodyEntity() : nullptr;
  auto* fly = Owner().GetComponent<BezierFlyToTarget>();
  if (!picture || !fly) return;
  // Taken now and not at the tap, because the tray may have scrolled in between.
  _endPosition = cell->GetCenterPos();
  Engine::Node* parent = Owner().Parent();
  // Brings the cell's world position into the parent's space, where LocalPosition is given too;
  // the distance would otherwise mix two spaces.
  Engine::Vec3 end = parent ? parent->Rect().InverseTransformPoint(_endPosition) : _endPosition;
  Engine::Vec3 at = Owner().Rect().LocalPosition();
  float d = std::hypot(end.x - at.x, end.y - at.y);
  fly->target = picture->AsRef();
  fly->curveOffset = CurveOffset(ViewportX(), d);
  Engine::Ref<Engine::Node> self = Owner().AsRef();
  fly->StartFlying([this, self] {
    if (self) OnMovementComplete();
  });
  Engine::Vec3 cellScale = cell->GetCenterLossyScale();
  Engine::Vec3 parentScale = parent ? parent->Rect().LossyScale() : Engine::Vec3{1, 1, 1};
  // Finds the local scale at which the item looks as large as the cell's picture: a cell at world
  // scale 0.5 under a parent at 2 gives 0.25. A parent scale of 0 is left out of the division.
  auto ratio = [](float a, float b) { return b != 0 ? a / b : a; };
  Engine::Tween::Scale(self, {ratio(cellScale.x, parentScale.x), ratio(cellScale.y, parentScale.y), 1}, 0.8f);
}

float PatchItem::ViewportX() const {
  auto* ui = Loom::App::UI();
  Engine::Camera* camera = ui ? ui->GetUICamera() : nullptr;
  // The fallback of 0.5 counts as the right side both in CurveOffset and in PlayPatchMove, so the
  // path bends to negative x.
  return camera ? camera->WorldToViewportPoint(Owner().Rect().Position()).x : 0.5f;
}

void PatchItem::PlayPatchMove(Engine::Vec3 endPosition, float time, std::function<void()> onComplete) {
  const Engine::Vec3 start = Owner().Rect().Position();
  float shift = std::uniform_real_distribution<float>(1.0f, 2.0f)(ListUtil::detail::GlobalRandom());
  if (ViewportX() >= 0.5f) shift = -shift;
  // The control point is the midpoint moved in x only: from x 2 to x 6 with a shift of 1.5 it lies
  // at x 5.5.
  const Engine::Vec3 control{(start.x + endPosition.x) / 2 + shift, (start.y + endPosition.y) / 2,
                             (start.z + endPosition.z) / 2};
  std::vector<Engine::Vec3> points = Loom::BezierUtility::GetBezierPointList(start, control, endPosition, 10);
  Engine::Ref<Engine::Node> self = Owner().AsRef();
  _pathTween = Engine::Tween::Path(self, std::move(points), std::max(time / 3, 1.0f), Engine::PathType::CatmullRom, 10)
                   .SetEase(Engine::Ease::InCubic)
                   .OnComplete([onComplete = std::move(onComplete)] {
                     if (onComplete) onComplete();
                   });
}

void PatchItem::OnMovementComplete() {
  Loom::LogKit::I("OnMovementComplete " + Owner().Name());
  RemoveItem();
}

void PatchItem::RemoveItem() {
  if (_isRemoved) return;
  Loom::LogKit::I("RemoveItem " + Owner().Name());
  // Set before the cell is told, because cell->Remove sends an event, and a listener that leads
  // back here must find the removal already under way.
  _isRemoved = true;
  _tween = {};
  _pathTween = {};
  // Tweens have to stop before the item goes back, or they would go on moving a pooled node that
  // may serve another layer by then.
  Engine::Tween::KillTarget(&Owner());
  PatchItemCell* cell = _relativeCell.Get();
  // The item gives up its cell before it is pooled; the local pointer keeps it in reach for the
  // one call below.
  _relativeCell.Reset();
  Engine::Node* self = &Owner();
  if (cell) cell->Remove();
  // A pooled item waits without its picture: it belongs to the level in play only.
  if (auto* image = body ? body->GetComponent<Engine::Image>() : nullptr) image->SetSprite(nullptr);
  if (auto* pools = Loom::App::Pool())
    pools->RecycleEntity(GamePlayManager::PatchTemplatePoolName, self);
  else
    Engine::Destroy(self);
}

}  // namespace Marigold
