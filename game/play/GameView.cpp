#include "game/play/GameView.h"

#include <algorithm>
#include <charconv>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/core/PoolKit.h"
#include "framework/ui/SortingOrderHelper.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/Define.h"
#include "game/data/OffsetAnimationComp.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/DragHandlerComp.h"
#include "game/play/GameGuideManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/PlayRules.h"
#include "game/play/HorizontalScrollListManager.h"
#include "game/play/LevelSprites.h"
#include "game/play/PatchItem.h"
#include "game/play/PatchItemCell.h"
#include "game/play/PinchZoom.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Marigold {

using Loom::App;
using Loom::LogKit;
using Loom::Utility::UIButton;

namespace {

// The view's behaviour lives in the view; the logic only satisfies the kit.
class GameViewLogic final : public Loom::BaseLogic {
 public:
  void OnBeforeStart() override {}
  void OnEnter() override {}
  void OnRefresh() override {}
  void OnExit() override {}
};

}  // namespace

// Replays the first clip animation among the object's children.
void GameView::RestartAnimationUnder(Engine::Node* node) {
  if (!node) return;
  for (const Engine::NodePtr& child : node->Children())
    if (auto* clip = child->GetComponent<Engine::ClipAnimation>()) {
      clip->Stop();
      clip->Play();
      return;
    }
}

GameView* GameView::Current() {
  auto* ui = App::UI();
  return ui ? ui->GetUI<GameView>() : nullptr;
}

std::unique_ptr<Loom::BaseLogic> GameView::CreateLogic(const Loom::ObjectArray&) {
  return std::make_unique<GameViewLogic>();
}

GamePlayModel* GameView::Model() const { return GamePlayManager::Instance().GetGamePlayModel(); }

HorizontalScrollListManager* GameView::GetTray() const {
  return scr_item ? scr_item->GetComponent<HorizontalScrollListManager>() : nullptr;
}

void GameView::ScriptGenerator() {
  auto node = [this](Engine::Ref<Engine::Node>& field, std::string_view path) {
    Engine::Node* found = FindChild(path);
    if (!found) LogKit::E("[GameView] 模板缺少节点：" + std::string(path));
    field = found ? found->AsRef() : Engine::Ref<Engine::Node>();
  };
  auto component = [this]<class T>(Engine::Ref<T>& field, std::string_view path) {
    T* found = FindChildComponent<T>(path);
    if (!found) LogKit::E("[GameView] 模板缺少组件：" + std::string(path));
    field = Engine::Ref<T>(found);
  };
  const std::string board = "root/cg_base_frame_parent_parent/obj_base_frame_parent/pnl_difference/";
  component(cg_base_frame_parent_parent, "root/cg_base_frame_parent_parent");
  node(obj_base_frame_parent, "root/cg_base_frame_parent_parent/obj_base_frame_parent");
  node(btn_base, board + "btn_base");
  component(img_base, board + "img_base");
  component(img_base_mask, board + "img_base_mask");
  node(obj_click_tutorial_mask, board + "obj_click_tutorial_mask");
  component(img_base_frame, "root/img_base_frame");
  component(img_reset_bg, "root/img_reset_bg");
  component(btn_reset, "root/btn_reset");
  node(img_life_bg, "root/img_life_bg");
  node(obj_life, "root/img_life_bg/obj_life");
  component(txt_life, "root/img_life_bg/txt_life");
  component(btn_setting, "root/btn_setting");
  component(btn_hints, "root/btn_hints");
  node(obj_hints, "root/btn_hints/obj_hints");
  node(obj_hints_effect, "root/btn_hints/obj_hints/VFX_guanka_dengpao_03/guadian/obj_hints_effect");
  node(img_red, "root/btn_hints/img_red");
  component(txt_red, "root/btn_hints/img_red/txt_red");
  node(img_ad, "root/btn_hints/img_ad");
  node(img_blow_up, "root/img_blow_up");
  component(img_blow_up_body, "root/img_blow_up/blow_up_body_parent/img_blow_up_body");
  node(obj_score, "root/obj_score");
  component(txt_score, "root/obj_score/txt_score");
  node(obj_score_complete, "root/obj_score/obj_score_complete");
  node(m_item_patch_template, "root/m_item_patch_template");
  node(scr_item, "root/scr_item");
  node(trans_content, "root/scr_item/Viewport/trans_content");
  node(trans_top, "root/trans_top");
  node(img_mistake, "root/img_mistake");
  component(txt_combo, "root/txt_combo");
  node(obj_TutorialClickPatchPopup, "root/obj_TutorialClickPatchPopup");
  node(obj_TutorialDragMovePopup, "root/obj_TutorialDragMovePopup");
  node(obj_TutorialHintsPatchPopup, "root/obj_TutorialHintsPatchPopup");
  node(obj_TutorialZoomPatchPopup, "root/obj_TutorialZoomPatchPopup");
  if (m_item_patch_template) m_item_patch_template->SetActive(false);
}

void GameView::Start() {
  UIView::Start();
  IPlayScreens& screens = GamePlayManager::Instance().Screens();
  if (GameGuideManager::IsTutorialLevel())
    SetLockClick(true, true);
  else if (obj_click_tutorial_mask)
    obj_click_tutorial_mask->SetActive(false);
  for (int i = 1; i <= kHeartSlots; ++i)
    if (Engine::Node* slot = FindChild("root/img_life_bg/obj_life_root/obj_life_" + std::to_string(i)))
      lifeObjects.push_back(slot->AsRef());
  if (!Model()) {
    LogKit::E("[GameView] 没有关卡数据，无法布置棋盘");
    return;
  }
  LoadBackground();
  LoadPatch();
  _board.Initialize();
  UpdateHp(-1);
  UpdatePatchNumber();
  UpdateHintsNumber(true);
  for (Engine::Button* button : {btn_hints.Get(), btn_setting.Get()})
    if (auto* offset = button ? button->Owner().GetComponent<OffsetAnimationComp>() : nullptr)
      _offsetHintsAnimationComps.emplace_back(offset);
  if (btn_base) _dragHandlerComp = Engine::Ref<DragHandlerComp>(btn_base->GetOrAddComponent<DragHandlerComp>());
  if (img_base_mask) img_base_mask->Owner().SetActive(false);

  GamePlayManager& manager = GamePlayManager::Instance();
  GameGuideManager::Instance().TryTriggerTutorial(*this);
  manager.PreDownloadNextLevel();
  int found = 0, total = 0;
  Model()->GetPatchNumber(found, total, this);
  manager.Services().SetLevelStartPatchNumber(found);
  if (manager.IsHardLevel(PlayerDataManager::Instance().CurrMainlineLevel())) screens.OpenGameHardStartPopup();
}

// The picture fills the board's height; the board frame widens by what the picture is wider than
// the viewport.
void GameView::LoadBackground() {
  if (!img_base) return;
  const std::string& assetId = Model()->GetLevelData()->assetId;
  if (auto sprite = LevelSprites::Load(LevelSprites::BasePicturePath(assetId), "GameView")) {
    img_base->SetSprite(sprite);
    img_base->SetNativeSize();
  }
  Engine::Node& picture = img_base->Owner();
  Engine::Vec2 size = picture.Rect().SizeDelta();
  Engine::Node* parent = picture.Parent();
  if (size.y <= 0 || !parent) return;
  float s = parent->Rect().Size().y / size.y;
  picture.Rect().SetLocalScale({s, s, s});
  picture.Rect().SetLocalPosition({0, 0, 0});
  if (img_base_mask) {
    Engine::RectTransform& mask = img_base_mask->Owner().Rect();
    mask.SetSizeDelta(size);
    mask.SetLocalScale({s, s, s});
    mask.SetLocalPosition({0, 0, 0});
  }
  if (obj_base_frame_parent && cg_base_frame_parent_parent) {
    float viewport = cg_base_frame_parent_parent->Owner().Rect().Size().x;
    Engine::RectTransform& frame = obj_base_frame_parent->Rect();
    frame.SetSizeDelta({std::max(s * size.x - viewport, 0.0f), frame.SizeDelta().y});
  }
}

PatchItem* GameView::SpawnPatchItem(Engine::Node* parent, const PatchPtr& entry, PatchItemCell* cell) {
  auto* pools = App::Pool();
  Engine::Node* node = pools ? pools->SpawnEntity(GamePlayManager::PatchTemplatePoolName, parent, true) : nullptr;
  auto* item = node ? node->GetComponent<PatchItem>() : nullptr;
  if (!item) {
    LogKit::E("[GameView] 无法从对象池 PatchTemplate 取得棋盘物品");
    if (node) Engine::Destroy(node);
    return nullptr;
  }
  item->SetData(entry, cell);
  return item;
}

void GameView::LoadPatch() {
  GamePlayModel* model = Model();
  HorizontalScrollListManager* tray = GetTray();
  Engine::Node* board = img_base ? &img_base->Owner() : nullptr;
  for (const PatchPtr& entry : model->GetRemainPatchList()) {
    if (!entry) continue;
    PatchItemCell* cell = nullptr;
    if (entry->IsPatch() && m_item_patch_template && trans_content) {
      Engine::NodePtr node = Engine::Instantiate(*m_item_patch_template, trans_content.Get(), false);
      node->SetActive(true);
      node->Rect().SetAnchoredPosition({0, -trans_content->Rect().Size().y / 2});
      cell = node->GetComponent<PatchItemCell>();
      if (cell) {
        cell->SetData(entry, tray);
        _cells[entry->name] = Engine::Ref<PatchItemCell>(cell);
      }
    }
    if (!board) continue;
    if (_allPatchItems.count(entry->name)) {
      LogKit::E("[GameView] 图层名重复：" + entry->name);
      continue;
    }
    if (PatchItem* item = SpawnPatchItem(board, entry, cell)) {
      _allPatchItems[entry->name] = Engine::Ref<PatchItem>(item);
      _itemOrder.emplace_back(item);
    }
  }
  if (tray) tray->RefreshList(false);
  for (const PatchPtr& entry : model->GetRemovedPatchList()) {
    if (!entry) continue;
    ExecutHide2Display(model->GetHide2DisplayPatch(*entry));
    ExecutDisplay2Hide(model->GetDisplay2HidePatch(*entry));
  }
}

void GameView::AddEvent() {
  if (btn_setting)
    UIButton::AddButtonListener(btn_setting.Get(), [] { GamePlayManager::Instance().Screens().OpenSettingView(true); });
  if (btn_hints) UIButton::AddButtonListener(btn_hints.Get(), [this] { OnHintClick(true); });
  if (btn_reset) UIButton::AddButtonListener(btn_reset.Get(), [this] { OnResetZoomClick(); });
  if (btn_base) {
    UIButton::AddEventTriggerListener(
        btn_base.Get(), [this] { OnBasePointerUp(); }, Engine::EventTriggerType::PointerUp);
    UIButton::AddEventTriggerListener(
        btn_base.Get(), [this] { OnBasePointerDown(); }, Engine::EventTriggerType::PointerDown);
  }
  auto* bus = App::Event();
  if (!bus) return;
  bus->AddEvent(Define::Event::PatchLongPress,
                Loom::EventDelegate<PatchPtr>([this](PatchPtr p) { OnPatchLongPress(p); }), this);
  bus->AddEvent(Define::Event::PatchLongPressCancel, Loom::EventDelegate<>([this] { OnPatchLongPressCancel(); }), this);
  bus->AddEvent(Define::Event::HpChanged, Loom::EventDelegate<>([this] { UpdateHp(-1); }), this);
  bus->AddEvent(Define::Event::LevelSuccess, Loom::EventDelegate<>([this] { OnLevelSuccess(); }), this);
  bus->AddEvent(Define::Event::PatchSelected, Loom::EventDelegate<PatchPtr>([this](PatchPtr p) { OnPatchSelected(p); }),
                this);
}

void GameView::OnDestroy() {
  GameGuideManager::Instance().ScreenClosed(*this);
  GamePlayManager::Instance().OnGameViewClosed(this);
  UIView::OnDestroy();
  if (auto* bus = App::Event()) bus->RemoveEventTarget(this);
}

void GameView::OnDeviceBack() {
  UIView::OnDeviceBack();
  IPlayScreens& screens = GamePlayManager::Instance().Screens();
  if (!GameGuideManager::IsTutorialLevel()) screens.OpenSettingView(true);
}

void GameView::OnApplicationPause(bool pause) { GamePlayManager::Instance().Services().LevelPause(pause); }

// ---- displays ------------------------------------------------------------------------------

void GameView::UpdateHp(int value) {
  if (value == -1) value = GamePlayManager::Instance().GetHp();
  if (!txt_life) return;
  const std::string& shownText = txt_life->GetText();
  int shown = 0;
  auto [end, error] = std::from_chars(shownText.data(), shownText.data() + shownText.size(), shown);
  if (error != std::errc() || end != shownText.data() + shownText.size()) return;
  if (value < shown) {
    RestartAnimationUnder(obj_life.Get());
    txt_life->SetAlpha(0);
    Engine::Tween::Fade(txt_life.Get(), 1.0f, 0.5f);
  }
  txt_life->SetText(std::to_string(value));
  UpdateLifeView(value);
}

void GameView::UpdateLifeView(int value) {
  const int shown = std::min(value, kHeartSlots);
  for (std::size_t i = 0; i < lifeObjects.size(); ++i) {
    Engine::Node* slot = lifeObjects[i].Get();
    if (Engine::Node* heart = slot ? slot->Find("heart") : nullptr) heart->SetActive(shown >= static_cast<int>(i) + 1);
  }
}

void GameView::UpdatePatchNumber() {
  GamePlayModel* model = Model();
  if (!model) return;
  int found = 0, total = 0;
  model->GetPatchNumber(found, total, this);
  const bool complete = found >= total;
  if (txt_score) {
    txt_score->SetText(std::to_string(found) + "/" + std::to_string(total));
    txt_score->Owner().SetActive(!complete);
  }
  if (obj_score_complete) obj_score_complete->SetActive(complete);
}

void GameView::UpdateHintsNumber(bool isOpen) {
  if (GameGuideManager::IsTutorialLevel()) {
    if (img_red) img_red->SetActive(false);
    if (img_ad) img_ad->SetActive(false);
    if (isOpen) {
      if (btn_hints) btn_hints->Owner().SetActive(false);
      if (btn_setting) btn_setting->Owner().SetActive(false);
    }
    return;
  }
  const int hints = PlayRules::Hints();
  if (img_red) img_red->SetActive(hints > 0);
  if (img_ad) img_ad->SetActive(hints <= 0);
  if (txt_red) txt_red->SetText(std::to_string(hints));
}

void GameView::ExecutHide2Display(const PatchList* hide2Display) {
  if (!hide2Display) return;
  for (const PatchPtr& linked : *hide2Display)
    if (PatchItem* item = linked ? FindPatchItem(linked->name) : nullptr) item->ActionFromRelated();
}

void GameView::ExecutDisplay2Hide(const PatchList* display2Hide) { ExecutHide2Display(display2Hide); }

void GameView::OnPatchRemoved(const PatchPtr&) {
  UpdatePatchNumber();
  _onPatchRemoved = true;
}

// ---- read-outs -----------------------------------------------------------------------------

PatchItem* GameView::FindPatchItem(std::string_view name) const {
  auto it = _allPatchItems.find(name);
  return it == _allPatchItems.end() ? nullptr : it->second.Get();
}

PatchItemCell* GameView::FindCell(std::string_view name) const {
  auto it = _cells.find(name);
  return it == _cells.end() ? nullptr : it->second.Get();
}

IPatchItem* GameView::GetPatchItem(std::string_view name) { return FindPatchItem(name); }

IPatchItem* GameView::GetCurTutorialItem() { return curTutorialItem.Get(); }

bool GameView::IsDragging() const { return _dragHandlerComp && _dragHandlerComp->IsDragging; }

// On the popups' sorting layer and, since canvases of one order draw in the order of the tree
// (where the play screen comes first), one order above every popup open now.
void GameView::SetHeartLayer() {
  if (!img_life_bg) return;
  auto* canvas = img_life_bg->GetOrAddComponent<Engine::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName("PopupLayer");
  int order = 0;
  for (const Engine::Canvas* other : Engine::Canvas::All())
    if (other != canvas && other->IsSortingRoot() && other->SortingLayerIndex() == canvas->SortingLayerIndex())
      order = std::max(order, other->SortingOrder() + 1);
  canvas->SetSortingOrder(order);
}

void GameView::TryResetHeartLayer() {
  if (!img_life_bg) return;
  if (auto* canvas = img_life_bg->GetComponent<Engine::Canvas>()) img_life_bg->RemoveComponent(canvas);
  if (auto* helper = img_life_bg->GetComponent<Loom::SortingOrderHelper>()) img_life_bg->RemoveComponent(helper);
}

// ---- locks -----------------------------------------------------------------------------------

bool GameView::GuideAllows(bool isIgnoreGuide) const {
  return isIgnoreGuide || GameGuideManager::Instance().IsGuideComplete();
}

void GameView::SetLockClick(bool isLock, bool isIgnoreGuide) {
  if (!GuideAllows(isIgnoreGuide)) return;
  if (img_base_frame) img_base_frame->SetRaycastTarget(isLock);
  if (obj_click_tutorial_mask) obj_click_tutorial_mask->SetActive(isLock);
}

void GameView::SetLockZoom(bool isLock, bool isIgnoreGuide) {
  if (GuideAllows(isIgnoreGuide)) _board.SetLockZoom(isLock);
}

void GameView::SetLockZoomOnly(bool isLock, bool isIgnoreGuide) {
  if (GuideAllows(isIgnoreGuide)) _board.SetLockZoomOnly(isLock);
}

void GameView::SetLockDragXY(bool isLockX, bool isLockY, bool isIgnoreGuide) {
  if (GuideAllows(isIgnoreGuide)) _board.SetLockDragXY(isLockX, isLockY);
}

void GameView::SetLockReset(bool isLock, bool isIgnoreGuide) {
  if (GuideAllows(isIgnoreGuide)) _board.SetLockReset(isLock);
}

void GameView::CancelScrollRectDragging() {
  auto* scroll = scr_item ? scr_item->GetComponent<Engine::ScrollRect>() : nullptr;
  if (!scroll) return;
  scroll->SetEnabled(false);
  scroll->SetEnabled(true);
}

}  // namespace Marigold
