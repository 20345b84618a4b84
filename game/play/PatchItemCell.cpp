#include "game/play/PatchItemCell.h"

#include <algorithm>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/Define.h"
#include "game/play/GamePlayModel.h"
#include "game/play/HorizontalScrollListManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace Marigold {

float PatchItemCell::FitScale(Engine::Vec2 size, Engine::Vec2 parentSize) {
  if (size.x <= 0 || size.y <= 0) return 1.0f;
  return std::min(parentSize.x / size.x, parentSize.y / size.y);
}

Engine::Node* PatchItemCell::GetPicture() const {
  Engine::Node* picture = GetNode()->Find("img_patch");
  return picture ? picture : GetNode();
}

void PatchItemCell::SetData(PatchPtr patchData, std::shared_ptr<Engine::Sprite> sprite, GamePlayModel* model,
                            HorizontalScrollListManager* list) {
  _patchData = std::move(patchData);
  _model = model;
  _list = list;
  GetNode()->SetName(_patchData ? _patchData->name : "cell");
  Engine::Node* picture = GetPicture();
  if (auto* image = picture->GetComponent<Engine::Image>(); image && sprite) {
    image->SetSprite(sprite);
    image->SetNativeSize();
    Engine::Vec2 box = GetNode()->Rect().Size();
    box = {box.x * 0.75f, box.y * 0.75f};
    float s = FitScale(picture->Rect().SizeDelta(), box);
    picture->Rect().SetLocalScale({s, s, 1});
    picture->Rect().SetAnchoredPosition({0, 0});
  }
  if (auto* button = GetNode()->GetComponent<Engine::Button>())
    button->OnClick().AddListener([this] { ToggleSelected(); });
}

bool PatchItemCell::IsSelected() const {
  return _model && _patchData && _model->CurrentSelectedPatchName == _patchData->name;
}

void PatchItemCell::ToggleSelected() {
  if (!_model || !_patchData || _removed) return;
  _model->CurrentSelectedPatchName = IsSelected() ? std::string() : _patchData->name;
  if (auto* bus = Loom::App::Event())
    bus->DispatchEvent<PatchPtr>(Define::Event::PatchSelected, IsSelected() ? _patchData : PatchPtr());
}

void PatchItemCell::Remove() {
  if (_removed) return;
  _removed = true;
  if (_model && IsSelected()) _model->CurrentSelectedPatchName.clear();
  PatchPtr patch = _patchData;
  HorizontalScrollListManager* list = _list;
  Engine::Node* node = GetNode();
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent<PatchPtr>(Define::Event::PatchRemoved, patch);
  if (list) list->RemoveItem(node);
  else Engine::Destroy(node);
}

}  // namespace Marigold
