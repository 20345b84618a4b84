#include "game/play/GameView.h"

#include <algorithm>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/ResKit.h"
#include "game/data/Define.h"
#include "game/play/GamePlayManager.h"
#include "game/play/HorizontalScrollListManager.h"
#include "game/play/PatchItem.h"
#include "game/play/PatchItemCell.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Marigold {
namespace {

constexpr int kHeartSlots = 5;

GameView::SpriteLoader& Loader() {
  static GameView::SpriteLoader loader;
  return loader;
}

// The view's own behaviour lives in the view; the logic only satisfies the kit.
class GameViewLogic final : public Loom::BaseLogic {
 public:
  void OnBeforeStart() override {}
  void OnEnter() override {}
  void OnRefresh() override {}
  void OnExit() override {}
};

Engine::Node* Bind(const GameView& view, Engine::Ref<Engine::Node>& field, std::string_view path) {
  Engine::Node* node = view.FindChild(path);
  if (!node) Loom::LogKit::E("[GameView] 模板缺少节点：" + std::string(path));
  field = node ? node->AsRef() : Engine::Ref<Engine::Node>();
  return node;
}

}  // namespace

void GameView::SetSpriteLoader(SpriteLoader loader) { Loader() = std::move(loader); }

std::string GameView::BasePicturePath(const std::string& assetId) {
  return "Assets/Marigold/Bundles/Art/Levels/" + assetId + "/Texture/base.png";
}

std::string GameView::PatchPicturePath(const std::string& assetId, const std::string& name) {
  return "Assets/Marigold/Bundles/Art/Levels/" + assetId + "/Atlas/" + name + ".png";
}

std::unique_ptr<Loom::BaseLogic> GameView::CreateLogic(const Loom::ObjectArray& args) {
  if (!args.empty()) {
    if (auto* model = std::any_cast<std::shared_ptr<GamePlayModel>>(&args[0])) _ownModel = *model;
  }
  return std::make_unique<GameViewLogic>();
}

GamePlayModel* GameView::Model() const {
  return _ownModel ? _ownModel.get() : GamePlayManager::Instance().GetGamePlayModel();
}

void GameView::ScriptGenerator() {
  Bind(*this, _viewport, "root/cg_base_frame_parent_parent");
  Bind(*this, _frame, "root/cg_base_frame_parent_parent/obj_base_frame_parent");
  Bind(*this, _imgBase, "root/cg_base_frame_parent_parent/obj_base_frame_parent/pnl_difference/img_base");
  Bind(*this, _transTop, "root/trans_top");
  Bind(*this, _transContent, "root/scr_item/Viewport/trans_content");
  Bind(*this, _cellTemplate, "root/m_item_patch_template");
  Bind(*this, _scoreComplete, "root/obj_score/obj_score_complete");
  _txtLife = FindChildComponent<Engine::Text>("root/img_life_bg/txt_life");
  _txtScore = FindChildComponent<Engine::Text>("root/obj_score/txt_score");
  if (Engine::Node* scroll = FindChild("root/scr_item")) {
    _tray = scroll->GetOrAddComponent<HorizontalScrollListManager>();
    Engine::Node* viewport = FindChild("root/scr_item/Viewport");
    _tray->SetContent(_transContent.Get(), viewport ? viewport->Rect().Size().x : scroll->Rect().Size().x);
  }
  if (_cellTemplate) _cellTemplate->SetActive(false);
}

void GameView::Start() {
  UIView::Start();
  if (!Model()) {
    Loom::LogKit::E("[GameView] 没有关卡数据，无法布置棋盘");
    return;
  }
  LoadBackground();
  LoadPatch();
  UpdateHp(-1);
  UpdatePatchNumber();
}

void GameView::AddEvent() {
  if (auto* bus = Loom::App::Event())
    bus->AddEvent(Define::Event::HpChanged, Loom::EventDelegate<>([this] { UpdateHp(0); }), this);
}

std::shared_ptr<Engine::Sprite> GameView::LoadSprite(const std::string& path) const {
  std::shared_ptr<Engine::Sprite> sprite;
  if (Loader()) sprite = Loader()(path);
  else if (Loom::ResKit* res = Loom::App::Res())
    sprite = res->LoadAsset<Engine::Sprite>(path, GamePlayManager::ResTag, Model()->GetLevelData()->GetLevelPackage());
  if (!sprite) Loom::LogKit::W("[GameView] 图片加载失败：" + path);
  return sprite;
}

// The picture fills the viewport's height; the frame widens by what sticks out on the sides.
void GameView::LoadBackground() {
  if (!_imgBase) return;
  auto* image = _imgBase->GetComponent<Engine::Image>();
  std::shared_ptr<Engine::Sprite> sprite = LoadSprite(BasePicturePath(Model()->GetLevelData()->assetId));
  if (image && sprite) {
    image->SetSprite(sprite);
    image->SetNativeSize();
  }
  Engine::Vec2 picture = _imgBase->Rect().SizeDelta();
  Engine::Vec2 view = _viewport ? _viewport->Rect().Size() : Engine::Vec2{1080, 1920};
  if (picture.y <= 0) return;
  float s = view.y / picture.y;
  Engine::Node* difference = _imgBase->Parent();
  if (difference) difference->Rect().SetLocalScale({s, s, 1});
  if (_frame) _frame->Rect().SetSizeDelta({std::max(s * picture.x - view.x, 0.0f), _frame->Rect().SizeDelta().y});
}

void GameView::LoadPatch() {
  GamePlayModel* model = Model();
  for (const PatchPtr& patch : model->GetRemainPatchList()) {
    if (!patch) continue;
    if (patch->IsPatch()) AddCell(patch);
    AddBoardItem(patch);
  }
  ReplayFoundLinks();
}

void GameView::AddBoardItem(const PatchPtr& patch) {
  if (!_imgBase) return;
  PatchItem* item = PatchItem::Create(_imgBase.Get());
  const std::string& assetId = Model()->GetLevelData()->assetId;
  item->SetData(patch, LoadSprite(PatchPicturePath(assetId, patch->name)), [this](PatchItem& p) { OnPatchTapped(p); });
  _allPatchItems[patch->name] = Engine::Ref<PatchItem>(item);
}

void GameView::AddCell(const PatchPtr& patch) {
  if (!_cellTemplate || !_transContent) return;
  Engine::NodePtr node = Engine::Instantiate(*_cellTemplate, _transContent.Get(), false);
  node->SetActive(true);
  auto* cell = node->GetOrAddComponent<PatchItemCell>();
  const std::string& assetId = Model()->GetLevelData()->assetId;
  cell->SetData(patch, LoadSprite(PatchPicturePath(assetId, patch->name)), Model(), _tray);
  _cells[patch->name] = Engine::Ref<PatchItemCell>(cell);
  if (_tray) _tray->AddItem(node.get());
}

// Linked layers of the patches found in an earlier session show their found state again.
void GameView::ReplayFoundLinks() {
  GamePlayModel* model = Model();
  for (const PatchPtr& patch : model->GetRemovedPatchList()) {
    if (!patch || !patch->IsPatch()) continue;
    ApplyLinks(model->GetHide2DisplayPatch(*patch));
    ApplyLinks(model->GetDisplay2HidePatch(*patch));
  }
}

void GameView::ApplyLinks(const PatchList* list) {
  if (!list) return;
  for (const PatchPtr& linked : *list)
    if (PatchItem* item = linked ? FindPatchItem(linked->name) : nullptr) item->ActionFromRelated();
}

void GameView::OnPatchTapped(PatchItem& item) {
  GamePlayManager& manager = GamePlayManager::Instance();
  if (manager.GetGameView() == this) {
    manager.ClickPatch(&item, false);
    return;
  }
  GamePlayModel* model = Model();
  PatchPtr patch = item.GetPatchData();
  if (!model || !patch) return;
  ClickPatch(item, model->GetHide2DisplayPatch(*patch), model->GetDisplay2HidePatch(*patch));
}

PatchItem* GameView::FindPatchItem(std::string_view name) const {
  auto it = _allPatchItems.find(name);
  return it == _allPatchItems.end() ? nullptr : it->second.Get();
}

PatchItemCell* GameView::FindCell(std::string_view name) const {
  auto it = _cells.find(name);
  return it == _cells.end() ? nullptr : it->second.Get();
}

IPatchItem* GameView::GetPatchItem(std::string_view name) { return FindPatchItem(name); }

void GameView::ClickPatch(IPatchItem& patchItem, const PatchList* hide2Display, const PatchList* display2Hide) {
  PatchPtr patch = patchItem.GetPatchData();
  PatchItem* item = patch ? FindPatchItem(patch->name) : nullptr;
  if (!item || item->IsCollected()) return;
  if (GamePlayModel* model = Model(); model && model->CurrentSelectedPatchName == patch->name) {
    model->CurrentSelectedPatchName.clear();
    if (auto* bus = Loom::App::Event()) bus->DispatchEvent<PatchPtr>(Define::Event::PatchSelected, PatchPtr());
  }
  PatchItemCell* cell = FindCell(patch->name);
  if (cell && _tray) _tray->ScrollToItem(_tray->IndexOf(cell->GetNode()));
  item->OnPatchClick(GetTop(), cell);
  ApplyLinks(hide2Display);
  ApplyLinks(display2Hide);
  UpdatePatchNumber();
}

void GameView::OnPatchRemoved(const PatchPtr&) { UpdatePatchNumber(); }

void GameView::UpdateHp(int) {
  GamePlayModel* model = Model();
  int hp = model ? model->GetHp() : 0;
  if (_txtLife) _txtLife->SetText(std::to_string(hp));
  for (int i = 1; i <= kHeartSlots; ++i) {
    Engine::Node* heart = FindChild("root/img_life_bg/obj_life_root/obj_life_" + std::to_string(i) + "/heart");
    if (heart) heart->SetActive(i <= hp);
  }
}

void GameView::UpdatePatchNumber() {
  GamePlayModel* model = Model();
  if (!model) return;
  int number = 0, maxNumber = 0;
  model->GetPatchNumber(number, maxNumber, this);
  bool complete = maxNumber > 0 && number >= maxNumber;
  if (_txtScore) {
    _txtScore->SetText(std::to_string(number) + "/" + std::to_string(maxNumber));
    _txtScore->GetNode()->SetActive(!complete);
  }
  if (_scoreComplete) _scoreComplete->SetActive(complete);
}

}  // namespace Marigold
