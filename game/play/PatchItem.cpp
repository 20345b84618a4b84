#include "game/play/PatchItem.h"

#include "game/play/BezierFlyToTarget.h"
#include "game/play/PatchItemCell.h"
#include "game/play/PatchItemClick.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"

namespace Marigold {

PatchItem* PatchItem::Create(Engine::Node* parent) {
  Engine::NodePtr node = Engine::Node::Create("patch", parent);
  auto* item = node->AddComponent<PatchItem>();
  node->AddComponent<BezierFlyToTarget>();
  Engine::NodePtr body = Engine::Node::Create("body", node.get());
  body->AddComponent<Engine::Image>()->SetRaycastTarget(false);
  Engine::NodePtr ray = Engine::Node::Create("patch_ray", body.get());
  auto* hit = ray->AddComponent<Engine::Image>();
  hit->SetColor(Engine::Color{1, 1, 1, 0});
  ray->AddComponent<PatchItemClick>();
  item->_body = body->AsRef();
  item->_ray = ray->AsRef();
  return item;
}

std::array<float, 2> PatchItem::GetBodySize() const {
  if (!_body) return {0, 0};
  Engine::Vec2 size = _body->Rect().Size();
  return {size.x, size.y};
}

void PatchItem::SetHitTesting(bool on) {
  if (auto* hit = _ray ? _ray->GetComponent<Engine::Image>() : nullptr) hit->SetRaycastTarget(on);
}

void PatchItem::SetData(PatchPtr patchData, std::shared_ptr<Engine::Sprite> sprite,
                        std::function<void(PatchItem&)> onTap) {
  _patchData = std::move(patchData);
  _isCollected = _isRemoved = false;
  if (!_patchData || !_body) return;
  auto* image = _body->GetComponent<Engine::Image>();
  image->SetSprite(sprite);
  if (sprite) image->SetNativeSize();
  GetNode()->SetName(_patchData->name);
  GetNode()->Rect().SetAnchoredPosition3D({_patchData->pos[0] - kHalfWidth, _patchData->pos[1] - kHalfHeight, 0});
  bool isPatch = _patchData->IsPatch();
  SetHitTesting(isPatch);
  if (isPatch) {
    std::array<float, 2> area = GamePlayModel::GetPatchItemSize(*this);
    _ray->Rect().SetSizeDelta({area[0], area[1]});
    _ray->GetComponent<PatchItemClick>()->onClick = [this, onTap] {
      if (!_isCollected && Engine::Input::TouchCount() < 2 && onTap) onTap(*this);
    };
  }
  GetNode()->SetActive(!_patchData->IsHide2Display());
}

void PatchItem::OnPatchClick(Engine::Node* top, PatchItemCell* cell) {
  if (_isCollected) return;
  _isCollected = true;
  SetHitTesting(false);
  if (top) GetNode()->SetParent(top, true);
  GetNode()->SetAsLastSibling();
  auto* fly = GetNode()->GetComponent<BezierFlyToTarget>();
  if (!cell || !fly) return;
  Engine::Ref<PatchItemCell> target(cell);
  Engine::Ref<Engine::Node> self = GetNode()->AsRef();
  fly->StartFlying(cell->GetPicture(), [this, target, self] {
    if (_isRemoved || !self) return;
    _isRemoved = true;
    if (target) target->Remove();
    Engine::Destroy(self.Get());
  });
}

void PatchItem::ActionFromRelated() {
  if (!_patchData) return;
  if (_patchData->IsHide2Display()) GetNode()->SetActive(true);
  else if (_patchData->IsDisplay2Hide()) GetNode()->SetActive(false);
}

}  // namespace Marigold
