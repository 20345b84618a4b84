/*
 * Sets up and refreshes the screen on which a level is played. ScriptGenerator binds the
 * template's nodes into _ui, and Start then lays out the picture, the board items and the tray
 * cells from the play model. LoadPatch fills maps from entry name to item and cell, and the
 * lookups and the links between patches work through them. After that the displays follow events
 * and calls from the game, reading health, hints and counts afresh each time. Lock requests pass a
 * check on the running guide before they reach the board.
 */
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
#include "game/data/EntityExtension.h"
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
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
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
  // Empty on purpose: the view itself reacts to its lifecycle and to the events.
  void OnBeforeStart() override {}
  void OnEnter() override {}
  void OnRefresh() override {}
  void OnExit() override {}
};

}  // namespace

// Null when there is no UI kit, so callers test the result before use.
GameView* GameView::Current() {
  auto* ui = App::UI();
  return ui ? ui->GetUI<GameView>() : nullptr;
}

std::unique_ptr<Loom::BaseLogic> GameView::CreateLogic(const Loom::ObjectArray&) {
  return std::make_unique<GameViewLogic>();
}

// Asked from the manager each time and not cached. It can be null; LoadBackground and LoadPatch
// use it untested because Start calls them only after checking it.
GamePlayModel* GameView::Model() const { return GamePlayManager::Instance().GetGamePlayModel(); }

HorizontalScrollListManager* GameView::GetTray() const {
  return _ui.scr_item ? _ui.scr_item->GetComponent<HorizontalScrollListManager>() : nullptr;
}

void GameView::ScriptGenerator() {
  // A missing node or component is logged and leaves its Ref empty instead of stopping the screen,
  // which is why later code tests each _ui field before using it.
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
  component(_ui.cg_base_frame_parent_parent, "root/cg_base_frame_parent_parent");
  node(_ui.obj_base_frame_parent, "root/cg_base_frame_parent_parent/obj_base_frame_parent");
  node(_ui.btn_base, board + "btn_base");
  component(_ui.img_base, board + "img_base");
  component(_ui.img_base_mask, board + "img_base_mask");
  node(_ui.obj_click_tutorial_mask, board + "obj_click_tutorial_mask");
  component(_ui.img_base_frame, "root/img_base_frame");
  component(_ui.img_reset_bg, "root/img_reset_bg");
  component(_ui.btn_reset, "root/btn_reset");
  node(_ui.img_life_bg, "root/img_life_bg");
  node(_ui.obj_life, "root/img_life_bg/obj_life");
  component(_ui.txt_life, "root/img_life_bg/txt_life");
  component(_ui.btn_setting, "root/btn_setting");
  component(_ui.btn_hints, "root/btn_hints");
  node(_ui.obj_hints, "root/btn_hints/obj_hints");
  node(_ui.obj_hints_effect, "root/btn_hints/obj_hints/VFX_guanka_dengpao_03/guadian/obj_hints_effect");
  node(_ui.img_red, "root/btn_hints/img_red");
  component(_ui.txt_red, "root/btn_hints/img_red/txt_red");
  node(_ui.img_ad, "root/btn_hints/img_ad");
  node(_ui.img_blow_up, "root/img_blow_up");
  component(_ui.img_blow_up_body, "root/img_blow_up/blow_up_body_parent/img_blow_up_body");
  node(_ui.obj_score, "root/obj_score");
  component(_ui.txt_score, "root/obj_score/txt_score");
  node(_ui.obj_score_complete, "root/obj_score/obj_score_complete");
  node(_ui.m_item_patch_template, "root/m_item_patch_template");
  node(_ui.scr_item, "root/scr_item");
  node(_ui.trans_content, "root/scr_item/Viewport/trans_content");
  node(_ui.trans_top, "root/trans_top");
  node(_ui.img_mistake, "root/img_mistake");
  component(_ui.txt_combo, "root/txt_combo");
  node(_ui.obj_TutorialClickPatchPopup, "root/obj_TutorialClickPatchPopup");
  node(_ui.obj_TutorialDragMovePopup, "root/obj_TutorialDragMovePopup");
  node(_ui.obj_TutorialHintsPatchPopup, "root/obj_TutorialHintsPatchPopup");
  node(_ui.obj_TutorialZoomPatchPopup, "root/obj_TutorialZoomPatchPopup");
  // The template serves only to be copied. It is hidden here, and LoadPatch activates each copy
  // itself.
  if (_ui.m_item_patch_template) _ui.m_item_patch_template->SetActive(false);
}

void GameView::Start() {
  UIView::Start();
  IPlayScreens& screens = GamePlayManager::Instance().Screens();
  // The tutorial's lock ignores the guide check, because the guide is not complete yet and would
  // refuse it.
  if (GameGuideManager::IsTutorialLevel())
    SetLockClick(true, true);
  else if (_ui.obj_click_tutorial_mask)
    _ui.obj_click_tutorial_mask->SetActive(false);
  // Slots are collected from 1 upward, so index 0 of lifeObjects is the first heart.
  // UpdateLifeView relies on this order.
  for (int i = 1; i <= kHeartSlots; ++i)
    if (Engine::Node* slot = FindChild("root/img_life_bg/obj_life_root/obj_life_" + std::to_string(i)))
      lifeObjects.push_back(slot->AsRef());
  // Without a model there is nothing to lay out. The screen stays open but bare, and the guide,
  // the board and the start report are skipped.
  if (!Model()) {
    LogKit::E("[GameView] 没有关卡数据，无法布置棋盘");
    return;
  }
  // The picture comes first, as the patch items become its children and the tray and board steps
  // follow on a laid-out level.
  LoadBackground();
  LoadPatch();
  _board.Initialize();
  UpdateHp(-1);
  UpdatePatchNumber();
  UpdateHintsNumber(true);
  _guide.Initialize();
  if (_ui.btn_base) _dragHandlerComp = Engine::Ref<DragHandlerComp>(_ui.btn_base->GetOrAddComponent<DragHandlerComp>());
  // Hidden only after LoadBackground has given it the picture's size and scale, so it fits when it
  // is switched on later.
  if (_ui.img_base_mask) _ui.img_base_mask->Owner().SetActive(false);

  GamePlayManager& manager = GamePlayManager::Instance();
  GameGuideManager::Instance().TryTriggerTutorial(*this);
  manager.PreDownloadNextLevel();
  int found = 0, total = 0;
  Model()->GetPatchNumber(found, total, this);
  // On a level with patches already removed this is above zero, so the services get the count at
  // the start of this visit and not simply 0.
  manager.Services().SetLevelStartPatchNumber(found);
  if (manager.IsHardLevel(PlayerDataManager::Instance().CurrMainlineLevel())) screens.OpenGameHardStartPopup();
}

// The picture fills the board's height; the board frame widens by what the picture is wider than
// the viewport.
void GameView::LoadBackground() {
  if (!_ui.img_base) return;
  const std::string& assetId = Model()->GetLevelData()->assetId;
  // If the sprite cannot be loaded, the layout goes on with the size the template's image already
  // has.
  if (auto sprite = LevelSprites::Load(LevelSprites::BasePicturePath(assetId), "GameView")) {
    _ui.img_base->SetSprite(sprite);
    _ui.img_base->SetNativeSize();
  }
  Engine::Node& picture = _ui.img_base->Owner();
  Engine::Vec2 size = picture.Rect().SizeDelta();
  Engine::Node* parent = picture.Parent();
  // A height of zero would divide by zero in the scale below.
  if (size.y <= 0 || !parent) return;
  // With a board 1200 high and a picture of 1600 by 800, the scale is 1.5 and the picture becomes
  // 2400 wide. Over a viewport of 1000 the frame's size delta is then 1400; a picture narrower
  // than the viewport gives 0 and not a negative width.
  float s = parent->Rect().Size().y / size.y;
  picture.Rect().SetLocalScale({s, s, s});
  picture.Rect().SetLocalPosition({0, 0, 0});
  // The mask takes the same size, scale and position, so it covers the picture exactly.
  if (_ui.img_base_mask) {
    Engine::RectTransform& mask = _ui.img_base_mask->Owner().Rect();
    mask.SetSizeDelta(size);
    mask.SetLocalScale({s, s, s});
    mask.SetLocalPosition({0, 0, 0});
  }
  if (_ui.obj_base_frame_parent && _ui.cg_base_frame_parent_parent) {
    float viewport = _ui.cg_base_frame_parent_parent->Owner().Rect().Size().x;
    Engine::RectTransform& frame = _ui.obj_base_frame_parent->Rect();
    frame.SetSizeDelta({std::max(s * size.x - viewport, 0.0f), frame.SizeDelta().y});
  }
}

// Takes a node from the pool and ties it to its entry and its tray cell; the cell may be null.
// Returns null when the pool, the node or its PatchItem is missing, and the caller then leaves the
// entry off the board.
PatchItem* GameView::SpawnPatchItem(Engine::Node* parent, const PatchPtr& entry, PatchItemCell* cell) {
  auto* pools = App::Pool();
  Engine::Node* node = pools ? pools->SpawnEntity(GamePlayManager::PatchTemplatePoolName, parent, true) : nullptr;
  auto* item = node ? node->GetComponent<PatchItem>() : nullptr;
  if (!item) {
    LogKit::E("[GameView] 无法从对象池 PatchTemplate 取得棋盘物品");
    // A node without the component is no use as a board item, so it is destroyed and not left
    // behind on the picture.
    if (node) Engine::Destroy(node);
    return nullptr;
  }
  item->SetData(entry, cell);
  return item;
}

// Makes a board item for each remaining entry, and a tray cell as well for those the player has to
// find. Then it replays the effects of patches removed earlier.
void GameView::LoadPatch() {
  GamePlayModel* model = Model();
  HorizontalScrollListManager* tray = GetTray();
  Engine::Node* board = _ui.img_base ? &_ui.img_base->Owner() : nullptr;
  for (const PatchPtr& entry : model->GetRemainPatchList()) {
    if (!entry) continue;
    PatchItemCell* cell = nullptr;
    if (entry->IsPatch() && _ui.m_item_patch_template && _ui.trans_content) {
      // The copy inherits the template's inactive state, so it has to be switched on here.
      Engine::NodePtr node = Engine::Instantiate(*_ui.m_item_patch_template, _ui.trans_content.Get(), false);
      node->SetActive(true);
      // Half the content's height downward: for a content 200 high the cell sits at y -100.
      node->Rect().SetAnchoredPosition({0, -_ui.trans_content->Rect().Size().y / 2});
      cell = node->GetComponent<PatchItemCell>();
      if (cell) {
        cell->SetData(entry, tray);
        _cells[entry->name] = Engine::Ref<PatchItemCell>(cell);
      }
    }
    if (!board) continue;
    // Names are the keys of the board, so the first entry keeps its name and a second one with the
    // same name gets no board item.
    if (_allPatchItems.count(entry->name)) {
      LogKit::E("[GameView] 图层名重复：" + entry->name);
      continue;
    }
    if (PatchItem* item = SpawnPatchItem(board, entry, cell)) {
      _allPatchItems[entry->name] = Engine::Ref<PatchItem>(item);
      _itemOrder.emplace_back(item);
    }
  }
  // Done once after all the cells exist, not once for each cell.
  if (tray) tray->RefreshList(false);
  // Patches removed before this visit get no item of their own, but the entries linked to them
  // must still appear or vanish. This has to follow the loop above, since the linked items are
  // looked up in the map it fills.
  for (const PatchPtr& entry : model->GetRemovedPatchList()) {
    if (!entry) continue;
    ExecutHide2Display(model->GetHide2DisplayPatch(*entry));
    ExecutDisplay2Hide(model->GetDisplay2HidePatch(*entry));
  }
}

void GameView::AddEvent() {
  if (_ui.btn_setting)
    UIButton::AddButtonListener(_ui.btn_setting.Get(),
                                [] { GamePlayManager::Instance().Screens().OpenSettingView(true); });
  if (_ui.btn_hints) UIButton::AddButtonListener(_ui.btn_hints.Get(), [this] { OnHintClick(true); });
  if (_ui.btn_reset) UIButton::AddButtonListener(_ui.btn_reset.Get(), [this] { OnResetZoomClick(); });
  if (_ui.btn_base) {
    UIButton::AddEventTriggerListener(
        _ui.btn_base.Get(), [this] { OnBasePointerUp(); }, Engine::EventTriggerType::PointerUp);
    UIButton::AddEventTriggerListener(
        _ui.btn_base.Get(), [this] { OnBasePointerDown(); }, Engine::EventTriggerType::PointerDown);
  }
  auto* bus = App::Event();
  // Buttons and pointer triggers are wired before this test, so they work even when there is no
  // event bus.
  if (!bus) return;
  bus->AddEvent(Define::Event::PatchLongPress,
                Loom::EventDelegate<PatchPtr>([this](PatchPtr p) { OnPatchLongPress(p); }), this);
  bus->AddEvent(Define::Event::PatchLongPressCancel, Loom::EventDelegate<>([this] { OnPatchLongPressCancel(); }), this);
  // The event brings no number, so -1 tells UpdateHp to read the current health itself.
  bus->AddEvent(Define::Event::HpChanged, Loom::EventDelegate<>([this] { UpdateHp(-1); }), this);
  bus->AddEvent(Define::Event::LevelSuccess, Loom::EventDelegate<>([this] { OnLevelSuccess(); }), this);
  bus->AddEvent(Define::Event::PatchSelected, Loom::EventDelegate<PatchPtr>([this](PatchPtr p) { OnPatchSelected(p); }),
                this);
}

void GameView::OnDestroy() {
  // The guide and the manager are told before the base class tears the view down, while they can
  // still reach its nodes.
  GameGuideManager::Instance().ScreenClosed(*this);
  GamePlayManager::Instance().OnGameViewClosed(this);
  UIView::OnDestroy();
  if (auto* bus = App::Event()) bus->RemoveEventTarget(this);
}

void GameView::OnDeviceBack() {
  UIView::OnDeviceBack();
  IPlayScreens& screens = GamePlayManager::Instance().Screens();
  // During the tutorial the back key opens no settings, in line with UpdateHintsNumber, which
  // hides the setting button there.
  if (!GameGuideManager::IsTutorialLevel()) screens.OpenSettingView(true);
}

void GameView::OnApplicationPause(bool pause) { GamePlayManager::Instance().Services().LevelPause(pause); }

// ---- displays ------------------------------------------------------------------------------

void GameView::UpdateHp(int value) {
  // The value -1 stands for "read it from the manager" and so is never shown as a health value.
  if (value == -1) value = GamePlayManager::Instance().GetHp();
  if (!_ui.txt_life) return;
  // The label itself holds the last value shown. The whole text must parse as a number: "3"
  // passes, while an empty text or one with extra characters ends the update, hearts included. The
  // template therefore has to start with a plain number.
  const std::string& shownText = _ui.txt_life->GetText();
  int shown = 0;
  auto [end, error] = std::from_chars(shownText.data(), shownText.data() + shownText.size(), shown);
  if (error != std::errc() || end != shownText.data() + shownText.size()) return;
  // Only a loss is animated. Going from 3 to 2 restarts the heart effect and fades the number in,
  // while a refill or an unchanged value just sets the text.
  if (value < shown) {
    EntityExtension::RestartChildAnimation(_ui.obj_life.Get());
    _ui.txt_life->SetAlpha(0);
    Engine::Tween::Fade(_ui.txt_life.Get(), 1.0f, 0.5f);
  }
  _ui.txt_life->SetText(std::to_string(value));
  UpdateLifeView(value);
}

void GameView::UpdateLifeView(int value) {
  // Health above the number of slots simply lights all of them. With a value of 2, the first two
  // slots pass (2 >= 1, 2 >= 2) and the third (2 >= 3) goes dark.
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
  // The counter and the complete mark exclude each other. A level with nothing to find, 0 of 0,
  // counts as complete.
  const bool complete = found >= total;
  if (_ui.txt_score) {
    _ui.txt_score->SetText(std::to_string(found) + "/" + std::to_string(total));
    _ui.txt_score->Owner().SetActive(!complete);
  }
  if (_ui.obj_score_complete) _ui.obj_score_complete->SetActive(complete);
}

void GameView::UpdateHintsNumber(bool isOpen) {
  if (GameGuideManager::IsTutorialLevel()) {
    if (_ui.img_red) _ui.img_red->SetActive(false);
    if (_ui.img_ad) _ui.img_ad->SetActive(false);
    // The two buttons are hidden only on the opening call. Later updates in a tutorial level leave
    // them alone, so a button shown in the meantime stays visible.
    if (isOpen) {
      if (_ui.btn_hints) _ui.btn_hints->Owner().SetActive(false);
      if (_ui.btn_setting) _ui.btn_setting->Owner().SetActive(false);
    }
    return;
  }
  const int hints = PlayRules::Hints();
  // Exactly one of the two marks shows: the badge with the count while hints remain, the ad mark
  // at zero.
  if (_ui.img_red) _ui.img_red->SetActive(hints > 0);
  if (_ui.img_ad) _ui.img_ad->SetActive(hints <= 0);
  if (_ui.txt_red) _ui.txt_red->SetText(std::to_string(hints));
}

// Accepts null for an entry without links. Linked names that have no item on the board are
// skipped.
void GameView::ExecutHide2Display(const PatchList* hide2Display) {
  if (!hide2Display) return;
  for (const PatchPtr& linked : *hide2Display)
    if (PatchItem* item = linked ? FindPatchItem(linked->name) : nullptr) item->ActionFromRelated();
}

// Both directions end in the same ActionFromRelated call, which is told nothing of the direction;
// the item has to know what to do.
void GameView::ExecutDisplay2Hide(const PatchList* display2Hide) { ExecutHide2Display(display2Hide); }

void GameView::OnPatchRemoved(const PatchPtr&) {
  // The counter is brought up to date before the guide reacts to the removal.
  UpdatePatchNumber();
  _guide.OnPatchRemoved();
}

void GameView::Update() {
  UIView::Update();
  if (Engine::Input::GetKeyDown(Engine::KeyCode::P)) QuickCollector(true);
}

// ---- read-outs -----------------------------------------------------------------------------

PatchItem* GameView::FindPatchItem(std::string_view name) const {
  auto it = _allPatchItems.find(name);
  // Null means either that the name was never placed or that its item has since been destroyed,
  // because the map holds Refs and keeps its entries.
  return it == _allPatchItems.end() ? nullptr : it->second.Get();
}

PatchItemCell* GameView::FindCell(std::string_view name) const {
  auto it = _cells.find(name);
  return it == _cells.end() ? nullptr : it->second.Get();
}

IPatchItem* GameView::GetPatchItem(std::string_view name) { return FindPatchItem(name); }

IPatchItem* GameView::GetCurTutorialItem() { return _guide.GetCurTutorialItem(); }

// Goes by the order of the model's remaining list, not by place on the board. Entries that are not
// to be found, have no item or are already collected are passed over.
PatchItem* GameView::FirstPatchLeft() const {
  GamePlayModel* model = Model();
  if (!model) return nullptr;
  for (const PatchPtr& entry : model->GetRemainPatchList()) {
    PatchItem* item = entry && entry->IsPatch() ? FindPatchItem(entry->name) : nullptr;
    if (item && !item->IsCollected()) return item;
  }
  return nullptr;
}

bool GameView::IsDragging() const { return _dragHandlerComp && _dragHandlerComp->IsDragging; }

// On the popups' sorting layer and, since canvases of one order draw in the order of the tree
// (where the play screen comes first), one order above every popup open now.
void GameView::SetHeartLayer() {
  if (!_ui.img_life_bg) return;
  auto* canvas = _ui.img_life_bg->GetOrAddComponent<Engine::Canvas>();
  canvas->SetOverrideSorting(true);
  // The layer is set before the loop, which compares the other canvases with this one's layer.
  canvas->SetSortingLayerName("PopupLayer");
  int order = 0;
  // With popups at orders 0, 100 and 205 the hearts get 206; with none they get 0. Leaving out its
  // own canvas keeps the order from climbing on repeated calls. A popup opened afterwards is not
  // counted until the next call.
  for (const Engine::Canvas* other : Engine::Canvas::All())
    if (other != canvas && other->IsSortingRoot() && other->SortingLayerIndex() == canvas->SortingLayerIndex())
      order = std::max(order, other->SortingOrder() + 1);
  canvas->SetSortingOrder(order);
}

void GameView::TryResetHeartLayer() {
  if (!_ui.img_life_bg) return;
  // Dropping the added canvas returns the hearts to the sorting of the view around them, undoing
  // SetHeartLayer.
  if (auto* canvas = _ui.img_life_bg->GetComponent<Engine::Canvas>()) _ui.img_life_bg->RemoveComponent(canvas);
  if (auto* helper = _ui.img_life_bg->GetComponent<Loom::SortingOrderHelper>())
    _ui.img_life_bg->RemoveComponent(helper);
}

// ---- locks -----------------------------------------------------------------------------------

bool GameView::GuideAllows(bool isIgnoreGuide) const {
  // While a guide runs, only callers that pass true can change a lock, so ordinary game code
  // cannot undo what the tutorial has set. Refused requests are dropped and not remembered for
  // later.
  return isIgnoreGuide || GameGuideManager::Instance().IsGuideComplete();
}

void GameView::SetLockClick(bool isLock, bool isIgnoreGuide) {
  if (!GuideAllows(isIgnoreGuide)) return;
  // Locking works by turning things on: the frame starts to catch touches and the mask is shown.
  // Unlocking reverses both.
  if (_ui.img_base_frame) _ui.img_base_frame->SetRaycastTarget(isLock);
  if (_ui.obj_click_tutorial_mask) _ui.obj_click_tutorial_mask->SetActive(isLock);
}

void GameView::SetLockZoom(bool isLock, bool isIgnoreGuide) {
  if (GuideAllows(isIgnoreGuide)) _board.SetLockZoom(isLock);
}

void GameView::SetLockZoomOnly(bool isLock, bool isIgnoreGuide) {
  if (GuideAllows(isIgnoreGuide)) _board.SetLockZoomOnly(isLock);
}

// Each axis has its own flag, so a call sets both and the caller has to repeat the one it wants to
// keep.
void GameView::SetLockDragXY(bool isLockX, bool isLockY, bool isIgnoreGuide) {
  if (GuideAllows(isIgnoreGuide)) _board.SetLockDragXY(isLockX, isLockY);
}

void GameView::SetLockReset(bool isLock, bool isIgnoreGuide) {
  if (GuideAllows(isIgnoreGuide)) _board.SetLockReset(isLock);
}

void GameView::CancelScrollRectDragging() {
  auto* scroll = _ui.scr_item ? _ui.scr_item->GetComponent<Engine::ScrollRect>() : nullptr;
  if (!scroll) return;
  // Switching the scroll area off makes it let go of the drag in progress. It is switched on again
  // at once, so the tray is ready for the next touch.
  scroll->SetEnabled(false);
  scroll->SetEnabled(true);
}

}  // namespace Marigold
