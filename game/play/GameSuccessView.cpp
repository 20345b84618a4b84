/*
 * Runs the screen that follows a won level. Start copies what it needs from the play model into
 * members, lays the screen out, settles rewards and marks, then launches PlayLevelSuccess, a
 * coroutine that plays the reveal and decides whether a hints popup comes before the next button.
 * Where a popup opens, the button waits for the popup's completion event, which arrives through
 * the event bus. Leaving goes through the button handlers, which fade the screen, close it
 * together with the play screen and start the next level or go home. Work that belongs to other
 * screens is handed to the installed IResultScreens, and delayed callbacks hold a Ref to the
 * screen's node to see whether it still exists.
 */
#include "game/play/GameSuccessView.h"

#include <any>
#include <string>
#include <utility>

#include "features/room/RoomGateway.h"
#include "features/room/RoomMgr.h"
#include "features/slidergame/SliderGameItem.h"
#include "features/slidergame/SliderGameMgr.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/AudioExtension.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/GameFlow.h"
#include "game/data/OffsetAnimationComp.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/StageExtensions.h"
#include "game/play/GameCollectHintsPopup.h"
#include "game/play/GamePlayManager.h"
#include "game/play/PlayRules.h"
#include "game/play/GameView.h"
#include "game/play/LevelSprites.h"
#include "game/play/PatchItem.h"
#include "game/play/SliderGameHandler.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tween.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/ads/AdManager.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/hub/ThirdSDK.h"
#include "services/remote/GameConfigs.h"

namespace Marigold {

namespace {

using Loom::App;
using Loom::LogKit;

constexpr const char* kFireworkSound = "Assets/Marigold/Bundles/Audio/Sound/settlement_firework_paper.mp3";

// Stands in while no screens are installed: logs, and lets a claim end at once.
class HeadlessResultScreens : public IResultScreens {
 public:
  bool ShowRate() override { return false; }
  bool IsRatePromptOpen() const override { return false; }
  void OpenHintsPopup() override { Missing("HintsPopup"); }
  void OpenSettingView(bool) override { Missing("SettingView"); }
  void EnterRoom() override { Missing("ProcedureRoom"); }
  void EnterCheckMode(const Loom::ObjectArray&) override { Missing("ProcedureCheckMode"); }
  void ShowCheckModePanel(Engine::Node*, const LevelConfigData&) override {}
  CheckModePlace LocateCheckModeLevel(const LevelConfigData&) override { return {}; }
  LevelConfigPtr NextCheckModeLevel() override { return nullptr; }

 private:
  static void Missing(const char* what) { LogKit::W(std::string("GameSuccessView: nothing installed for ") + what); }
};

// Held as a plain pointer and not owned: the installer keeps the object alive for as long as it is
// installed, or calls SetScreens(nullptr) first.
IResultScreens* installed = nullptr;

// Looked up again at each use, so a callback registered earlier reaches whatever is installed when
// it runs. The reference never needs a null test because the headless object fills in.
IResultScreens& Screens() {
  static HeadlessResultScreens headless;
  return installed ? *installed : headless;
}

// Without a language kit the key itself becomes the text, so labels are still filled.
std::string Translate(const char* key) { return App::Lingo() ? App::Lingo()->Translate(key) : key; }

LevelConfigPtr MainlineRow(int level) {
  return ConfigManager::Instance().GetLevelConfigData(level, LevelType::Mainline);
}

// Adds the CanvasGroup when the node has none, which lets callers fade plain nodes. It starts the
// tween and returns; nothing here waits for the end of the fade.
void FadeGroup(Engine::Node* node, float to, float duration) {
  if (!node) return;
  auto* group = node->GetOrAddComponent<Engine::CanvasGroup>();
  Engine::Tween::Fade(group, to, duration);
}

// Null covers both a missing node and a node without the component. Callers then skip the
// animation or do its follow-up work directly.
OffsetAnimationComp* OffsetOf(Engine::Node* node) { return node ? node->GetComponent<OffsetAnimationComp>() : nullptr; }

}  // namespace

void GameSuccessView::SetScreens(IResultScreens* screens) { installed = screens; }

// The stored value is the level's levelIdx, so any result of 1 or more means cleared, which is the
// test Start makes.
int GameSuccessView::PlayedMark(const std::string& assetId) {
  return Engine::Prefs::GetInt(std::string(PlayedMarkPrefix) + assetId, 0);
}

// Logs a missing node, so it suits nodes the template must have. Code that can do without a node
// calls FindChild directly and stays silent.
Engine::Node* GameSuccessView::Node(const char* path) const {
  Engine::Node* node = FindChild(path);
  if (!node) LogKit::E(std::string("[GameSuccessView] 模板缺少节点：") + path);
  return node;
}

void GameSuccessView::Show(const char* path, bool show) const {
  if (Engine::Node* node = Node(path)) node->SetActive(show);
}

void GameSuccessView::SetText(const char* path, const std::string& text) const {
  if (auto* label = FindChildComponent<Engine::Text>(path)) label->SetText(text);
}

void GameSuccessView::ScriptGenerator() {
  // The item stays null when the template lacks this node, so later code tests sliderGameItem
  // before touching its callback.
  if (Engine::Node* item = Node("obj_room_rewards/obj_SliderGameItem"))
    sliderGameItem = item->GetOrAddComponent<RevadadIvi::SliderGame::SliderGameItem>();
  if (Engine::Node* templ = Node("obj_root/img_template")) templ->SetActive(false);
}

// A replay is a level played before that is not the one directly behind the player's progress.
// With _current at 8, level 7 gives 8 == 7 + 1 and is no replay, even though it already counts as
// played; level 3 gives 8 against 4 and is one. Start must have set _current first.
bool GameSuccessView::IsReplay() const {
  auto& player = PlayerDataManager::Instance();
  return player.CheckCurrLevelPlayed(player.curLevelCfgData.get()) &&
         !(player.curLevelCfgData && _current == player.curLevelCfgData->levelIdx + 1);
}

void GameSuccessView::Start() {
  UIView::Start();
  auto& player = PlayerDataManager::Instance();
  // The level the next button starts. Once a win of level 7 has moved progress to 8, _current is 8
  // and _current - 1 is the level just won, which is how the code below uses it.
  _current = player.CurrMainlineLevel();
  _isCheckMode = App::GetData<bool>(Define::Const::ISCHECKMODE);
  // The values are copied here so that the reveal and the exit do not depend on the play model
  // still being there.
  if (GamePlayModel* model = GamePlayManager::Instance().GetGamePlayModel()) {
    _played = model->GetLevelData();
    if (model->GetPatchDB()) _patches = model->GetPatchDB()->GetAllList();
    model->GetLevelPassRewardProcess(_rewardNumber, _rewardLength);
    int total = 0;
    model->GetPatchNumber(_foundPatches, total, nullptr);
  }
  // Without level data the picture, rewards and analytics have nothing to work on. The next button
  // is still brought up so the player can leave, since StartNextLevel needs _current and not
  // _played.
  if (!_played) {
    LogKit::E("[GameSuccessView] 没有关卡数据");
    ShowBtnNextLevel();
    return;
  }
  // 1, 2: the layout of a first clear, or of a level won before.
  _isFirstClear = PlayedMark(_played->assetId) < 1;
  for (const char* path :
       {"obj_root/cg_success_bg/img_progress_bg", "sld_progress", "obj_root/cg_success_bg/cg_result_frame/img_pro_bg"})
    Show(path, _isFirstClear);
  // These three conditions show exactly one button: next on a first clear, home on a later win,
  // and the check-mode next on a later win in check mode. The check-mode step further down
  // overrides this and shows its own button in both cases.
  Show("cg_next_level_parent/btn_next_level", _isFirstClear);
  Show("cg_next_level_parent/btn_go_home", !_isFirstClear && !_isCheckMode);
  Show("obj_root/obj_checkmode/btn_next_level_1", !_isFirstClear && _isCheckMode);
  // Starts fully transparent because PlayLevelSuccess activates the frame and then fades it up to
  // 1; left opaque, it would pop in.
  if (auto* group = FindChildComponent<Engine::CanvasGroup>("obj_root/cg_success_bg/cg_result_frame"))
    group->SetAlpha(0);
  Show("obj_root/cg_success_bg/cg_result_frame", false);
  Show("obj_root/cg_success_bg/cg_result_frame/img_title_bg", false);
  Show("obj_root/cg_base_frame_parent_parent/obj_base_frame_parent/img_result_frame", false);

  // 3: the slider.
  auto& slider = RevadadIvi::SliderGame::SliderGameMgr::Instance();
  // The manager is initialised and given its handler before its UI type and unlock state are read,
  // as the layout below depends on both.
  slider.Initialize();
  slider.SetHandler(std::make_shared<Bramble::SliderGameHandler>());
  _sliderUiType = slider.GetOpenUiType();
  _isUnlockSlider = slider.IsUnlock();
  // The inline slider takes the place of the whole obj_root, so the two are shown in turn and
  // never together here.
  const bool inlineSlider = _isUnlockSlider && _sliderUiType == 2 && !_isCheckMode;
  Show("obj_room_rewards/obj_SliderGameItem", inlineSlider);
  Show("obj_root", !inlineSlider);
  if (_isUnlockSlider && _sliderUiType == 2 && sliderGameItem) {
    Engine::Ref<Engine::Node> self(&Owner());
    // The callback lives on another component, so it tests self before using this. The button
    // shrinks for 0.2 s and the click follows 0.1 s later, about 0.3 s after the player continues.
    // OnDestroy clears the callback.
    sliderGameItem->btnContinueCallback = [this, self] {
      if (!self) return;
      auto next = ChildRef("cg_next_level_parent/btn_next_level");
      Engine::Tween::Scale(next, 0.9f, 0.2f).OnComplete([this, self] {
        if (self) StageExtensions::StartDelayed(this, 0.1f, [this] { OnNextLevelClick(); });
      });
    };
  }

  // 4: analytics.
  Third::Analytics::Track("qv_gamesuccess_open", {{"level", _current - 1}});
  AnalyticsManager::Instance().LevelEnd("success", _played.get(), _foundPatches);

  // 5: the check-mode panel.
  Show("obj_root/obj_checkmode", _isCheckMode);
  // Runs after the first-clear layout so that its button choice wins over the one made there.
  if (_isCheckMode) {
    Screens().ShowCheckModePanel(FindChild("obj_root/obj_checkmode"), *_played);
    Show("cg_next_level_parent/btn_next_level", false);
    Show("obj_root/obj_checkmode/btn_next_level_1", true);
  }

  // 6, 7: the rewards of the first levels; the first clear is marked with them, at once.
  SettleFirstLevelRewards();
  // Written only after _isFirstClear was read above. The other way round, a first clear would find
  // its own mark and take the layout of a level won before.
  Engine::Prefs::SetInt(std::string(PlayedMarkPrefix) + _played->assetId, _played->levelIdx);

  // 8: the rating ask, 9: the picture and its reveal, 10: music.
  const bool rated = Screens().ShowRate();
  // Goes before LoadPatch, which copies the picture's size to the overlay, and that size is set
  // here from the sprite.
  LoadBackground();
  LoadPatch();
  // Not awaited, so the rest of Start runs without waiting for the reveal. It comes after
  // LoadPatch because the sequence switches on the items collected there.
  PlayLevelSuccess().Forget();
  AudioExtension::PauseBGM(App::Audio(), false);
  AudioExtension::ResumeBGM(App::Audio(), true);
  AudioExtension::PlayEffect(App::Audio(), kFireworkSound);

  // 11 to 13: texts, hard marks, coins.
  SetText("obj_root/cg_success_bg/cg_result_frame/img_title_bg/txt_title", Translate("level_complete"));
  SetText("cg_next_level_parent/btn_go_home/txt_go_home", Translate("home"));
  // Besides the texts, this fills _checkModePlace, which StartNextCheckModeLevel later relies on.
  SetNextLevelTexts();
  auto& level = GamePlayManager::Instance();
  // The frame's marks describe the level behind the player's progress and the button's marks the
  // level ahead, hence _current - 1 here and _current in the next loop.
  for (const char* path : {"obj_root/cg_success_bg/cg_result_frame/img_hard_frame",
                           "obj_root/cg_success_bg/cg_result_frame/img_hard_frame/img_hard"})
    Show(path, level.IsHardLevel(_current - 1));
  for (const char* path :
       {"cg_next_level_parent/btn_next_level/img_next_level_hard", "cg_next_level_parent/btn_next_level/img_hard_eff"})
    Show(path, level.IsHardLevel(_current));
  SetText("obj_room_rewards/obj_SliderGameItem/top/item_coin/txt_coin", std::to_string(player.Coin()));

  // 14: the level-end interstitial, only when no rating prompt showed and a next level exists.
  if (!rated && MainlineRow(_current)) ShowInterstitial("level_end_int");

  // 15: the room.
  RefreshRoomTips();
  auto [placed, total] = RevadadIvi::Room::RoomMgr::Instance().GetProgress();
  SetText("obj_bottom/btn_room/txt_room_progress",
          Loom::Format("{0}/{1}", {std::to_string(placed), std::to_string(total)}));
  // Decides on the two buttons only. Their row, obj_bottom, is brought up later by
  // ShowBtnNextLevel.
  const bool roomOpen = _current >= RevadadIvi::Room::RoomGateway::Current()->GetRoomOpenLevel();
  Show("obj_bottom/btn_room", roomOpen);
  Show("obj_bottom/btn_home", roomOpen);
}

// Works from the player's progress: _current at 2 stands for the first level won and 3 for the
// second. Later levels get nothing here.
void GameSuccessView::SettleFirstLevelRewards() {
  auto config = Third::ThirdSDK::GetRemoteConfig<MainViewConfig>(Define::RemoteConfig::MAINVIEWCONFIG);
  // Rewards are withheld in one case only: the remote config exists, its type is 2 and this is a
  // replay. A missing config still grants them.
  const bool counts = !config || config->type != 2 || !IsReplay();
  if (!counts) return;
  auto& analytics = AnalyticsManager::Instance();
  if (_current == 2) {
    // The count is zero while the earning is reported and becomes 2 afterwards. Both calls set the
    // value and do not add to it, so hints held before are replaced.
    PlayRules::SetHints(0);
    analytics.EarnVirtualCurrency("first_level", 2, _played.get());
    PlayRules::SetHints(2);
    Third::ThirdSDK::LoadInterstitialAd();
  } else if (_current == 3) {
    analytics.EarnVirtualCurrency("second_level", 2, _played.get());
    // These two are stored as unclaimed and not put into the balance. PlayLevelSuccess opens the
    // hints offer for the same _current of 3.
    PlayRules::SetUnclaimedHints(2);
  }
}

void GameSuccessView::SetNextLevelTexts() {
  if (!_isCheckMode) {
    // No row means progress has run past the last mainline level. StartNextLevel makes the same
    // test and goes home, so the text and the click agree.
    if (MainlineRow(_current)) {
      SetText("cg_next_level_parent/btn_next_level/txt_next_level",
              Translate("level") + " " + std::to_string(_current));
    } else {
      SetText("cg_next_level_parent/btn_next_level/txt_next_level", Translate("coming_soon"));
      SetText("obj_root/obj_checkmode/btn_next_level_1/txt_next_level_1", Translate("coming_soon"));
    }
    return;
  }
  // Review rows carry no level number: the next button names the next entry's place in the list.
  _checkModePlace = Screens().LocateCheckModeLevel(*_played);
  // With 5 entries and the played level at place 2, the cursor stands at index 2 and the button
  // reads level 3. At place 5, or with an empty list, it reads "coming_soon".
  const bool atEnd = _checkModePlace.count == 0 || _checkModePlace.position == _checkModePlace.count;
  SetText("obj_root/obj_checkmode/btn_next_level_1/txt_next_level_1",
          atEnd ? Translate("coming_soon") : Translate("level") + " " + std::to_string(_checkModePlace.cursor + 1));
  SetText("cg_next_level_parent/btn_next_level/txt_next_level",
          atEnd ? Translate("coming_soon") : Translate("level") + " " + std::to_string(_current));
}

// Nothing waits for the ad: its callback only logs, so callers carry on with their own flow right
// after the call. Without a played level there is no type or index to pass, and no ad is asked
// for.
void GameSuccessView::ShowInterstitial(const char* placement) const {
  if (!_played) return;
  AdManager::Instance().ShowInterstitialAd(_played->levelType, _played->levelIdx, placement,
                                           [] { LogKit::I("Dissmiss"); });
}

void GameSuccessView::AddEvent() {
  using Loom::Utility::UIButton;
  UIButton::AddButtonListener(FindChild("obj_root/btn_setting"), [this] { OnSettingCallback(); });
  UIButton::AddButtonListener(FindChild("cg_next_level_parent/btn_next_level"), [this] { OnNextLevelClick(); });
  UIButton::AddButtonListener(FindChild("obj_root/obj_checkmode/btn_next_level_1"),
                              [this] { OnNextLevelClickCheckMode(); });
  UIButton::AddButtonListener(FindChild("cg_next_level_parent/btn_go_home"), [this] { OnGoHome(); });
  UIButton::AddButtonListener(FindChild("obj_bottom/btn_home"), [this] { OnHome(); });
  UIButton::AddButtonListener(FindChild("obj_bottom/btn_room"), [] { Screens().EnterRoom(); });
  // Both subscriptions carry this as their target, which is what OnDestroy uses to remove them
  // together.
  if (auto* bus = App::Event()) {
    bus->AddEvent(Define::Event::GameCollectHintsPopupComplete,
                  Loom::EventDelegate<>([this] { OnGameCollectHintsPopupComplete(); }), this);
    bus->AddEvent(Define::Event::CoinChanged, Loom::EventDelegate<>([this] { OnCoinChanged(); }), this);
  }
}

void GameSuccessView::OnDestroy() {
  if (auto* bus = App::Event()) bus->RemoveEventTarget(this);
  // The callback captures this screen, so the slider item must not keep it once the screen is
  // gone.
  if (sliderGameItem) sliderGameItem->btnContinueCallback = nullptr;
  UIView::OnDestroy();
}

// Quietly leaves the template's picture in place when the image, the resource kit, the level or
// the sprite is missing. The native size matters beyond looks, because patch positions are laid
// out on this picture.
void GameSuccessView::LoadBackground() {
  auto* image = FindChildComponent<Engine::Image>(
      "obj_root/cg_base_frame_parent_parent/obj_base_frame_parent/pnl_difference/img_base");
  auto* res = App::Res();
  if (!image || !res || !_played) return;
  auto sprite = res->LoadAsset<Engine::Sprite>(LevelSprites::BasePicturePath(_played->assetId), ResTag,
                                               _played->GetLevelPackage());
  if (!sprite) return;
  image->SetSprite(sprite);
  image->SetNativeSize();
}

// One entry's picture at its place on the level picture, as the board shows it.
Engine::Node* GameSuccessView::PlacePatch(Engine::Node* parent, const PatchPtr& patch) const {
  Engine::Node* node = Engine::Node::Create(patch->name, parent).get();
  auto* image = node->AddComponent<Engine::Image>();
  if (auto* res = App::Res())
    image->SetSprite(res->LoadAsset<Engine::Sprite>(LevelSprites::PatchPicturePath(_played->assetId, patch->name),
                                                    ResTag, _played->GetLevelPackage()));
  // Sized only when a sprite was found; otherwise the node keeps its default size.
  if (image->GetSprite()) image->SetNativeSize();
  // The pictures are decoration here and must not catch touches meant for what lies beneath.
  image->SetRaycastTarget(false);
  // Stored positions are offset by half of PatchItem's extent, so a patch stored at exactly
  // (kHalfWidth, kHalfHeight) lands on the parent's anchored origin.
  node->Rect().SetAnchoredPosition3D(
      {patch->pos[0] - PatchItem::kHalfWidth, patch->pos[1] - PatchItem::kHalfHeight, 0});
  if (patch->IsHide2Display()) node->SetActive(false);
  return node;
}

// Builds two sets. The base picture gets every entry, with the findable ones switched off and
// remembered in _patchItems; the overlay gets the findable ones alone. PlayLevelSuccess then fades
// the overlay out while switching the base copies on.
void GameSuccessView::LoadPatch() {
  Engine::Node* base = FindChild("obj_root/cg_base_frame_parent_parent/obj_base_frame_parent/pnl_difference/img_base");
  Engine::Node* mask =
      FindChild("obj_root/cg_base_frame_parent_parent/obj_base_frame_parent/cg_base_mask/trans_base_mask");
  if (!base || !_played) return;
  for (const PatchPtr& patch : _patches) {
    if (!patch) continue;
    Engine::Node* item = PlacePatch(base, patch);
    // Applies to findable entries even if PlacePatch already hid them, and the reveal later
    // switches on everything in _patchItems. Other entries keep the state PlacePatch gave them.
    if (patch->IsPatch()) {
      item->SetActive(false);
      _patchItems.emplace_back(item);
    }
  }
  if (!mask) return;
  // The overlay copies sit in a holder shaped like the picture, so they land on the same places.
  mask->Rect().SetSizeDelta(base->Rect().SizeDelta());
  for (const PatchPtr& patch : _patches)
    if (patch && patch->IsPatch()) PlacePatch(mask, patch);
}

// Timed sequence that ends by choosing between a hints popup and the next button. Each wait
// carries the token of the screen's node, so destroying the screen ends the coroutine at its
// current wait with OperationCanceled, which is caught below as a normal end. Code after a wait
// may therefore use this.
Engine::Task<void> GameSuccessView::PlayLevelSuccess() {
  Engine::CancellationToken token = Owner().DestroyToken();
  auto wait = [token](double seconds) { return Engine::Delay(seconds, false, token); };
  try {
    if (auto* frame = FindChildComponent<Engine::Image>(
            "obj_root/cg_base_frame_parent_parent/obj_base_frame_parent/img_base_frame"))
      frame->SetRaycastTarget(true);
    Show("obj_root/cg_success_bg", true);
    if (auto* offset = OffsetOf(FindChild("obj_root/btn_setting"))) offset->PlayEnterAnimation();

    // Length is kept at 1 or more because it divides the progress values below.
    const int number = _rewardNumber, length = _rewardLength > 0 ? _rewardLength : 1;
    auto* bar = FindChildComponent<Engine::Slider>("sld_progress");
    auto* fill = FindChildComponent<Engine::Image>("obj_root/cg_success_bg/img_progress_bg/img_progress");
    auto* sldGroup =
        FindChild("sld_progress") ? FindChild("sld_progress")->GetOrAddComponent<Engine::CanvasGroup>() : nullptr;
    if (sldGroup) sldGroup->SetAlpha(0);
    // The bar starts one step back and grows to the new value later. For step 3 of 5 it starts at
    // 0.4, reads 2/5, and then fills to 0.6.
    if (bar) bar->SetNormalizedValue(static_cast<float>(number - 1) / length);
    if (fill) fill->SetFillAmount(static_cast<float>(number - 1) / length);
    SetText("sld_progress/txt_progress", std::to_string(number - 1) + "/" + std::to_string(length));

    // With this slider type the picture is not moved or shrunk and the result frame stays hidden;
    // the progress bar alone fades in.
    if (_isUnlockSlider && _sliderUiType == 2) {
      if (sldGroup) Engine::Tween::Fade(sldGroup, 1.0f, 0.5f);
    } else if (Engine::Node* holder = FindChild("obj_root/cg_base_frame_parent_parent/obj_base_frame_parent")) {
      Engine::Ref<Engine::Node> ref(holder);
      Engine::Tween::LocalMoveY(ref, 64, 1.5f);
      // Only the shrink is awaited. The move beside it has the same 1.5 s, so the result frame
      // appears once both are done.
      auto shrink = Engine::Tween::Scale(ref, 0.73f, 1.5f);
      Engine::Task<void> shrunk = shrink.ToTask(token);
      co_await std::move(shrunk);
      Show("obj_root/cg_success_bg/cg_result_frame", true);
      FadeGroup(FindChild("obj_root/cg_success_bg/cg_result_frame"), 1.0f, 0.5f);
      if (Engine::Node* title = FindChild("obj_root/cg_success_bg/cg_result_frame/img_title_bg")) {
        title->SetActive(true);
        // Set to zero scale after activation so that the title grows in from nothing.
        title->Rect().SetLocalScale({0, 0, 1});
        Engine::Tween::Scale(Engine::Ref<Engine::Node>(title), 1.0f, 0.4f);
      }
      if (sldGroup) Engine::Tween::Fade(sldGroup, 1.0f, 0.5f);
    }
    auto w1 = wait(0.4);
    co_await w1;

    // Switched on just as the overlay begins to fade, so the patches stay visible through the
    // change.
    for (auto& item : _patchItems)
      if (item) item->SetActive(true);
    FadeGroup(FindChild("obj_root/cg_base_frame_parent_parent/obj_base_frame_parent/cg_base_mask"), 0.0f, 0.5f);
    for (const char* path : {"obj_root/cg_success_bg/img_progress_bg", "sld_progress",
                             "obj_root/cg_success_bg/cg_result_frame/img_pro_bg"})
      if (Engine::Node* node = FindChild(path)) Engine::Tween::Scale(Engine::Ref<Engine::Node>(node), 1.0f, 0.5f);
    const float to = static_cast<float>(number) / length;
    if (fill) {
      // The tween can outlive the image, so its getter and setter hold a Ref and fall back to 0 or
      // do nothing when it is gone.
      Engine::Ref<Engine::Image> f(fill);
      Engine::Tween::To([f] { return f ? f->FillAmount() : 0.0f; },
                        [f](float v) {
                          if (f) f->SetFillAmount(v);
                        },
                        to, 0.5f);
    }
    if (bar) {
      Engine::Ref<Engine::Slider> b(bar);
      Engine::Tween::To([b] { return b ? b->NormalizedValue() : 0.0f; },
                        [b](float v) {
                          if (b) b->SetNormalizedValue(v);
                        },
                        to, 0.5f);
    }
    // Matches the 0.5 s of the fill, so the counter changes only once the bar has arrived.
    auto w2 = wait(0.5);
    co_await w2;

    if (Engine::Node* text = FindChild("sld_progress/txt_progress")) {
      Engine::Ref<Engine::Node> ref(text);
      // The new number is written at the peak of the pulse, between growing and shrinking back.
      // The label belongs to this screen, so testing its Ref comes before any use of this.
      Engine::Tween::Scale(ref, 1.2f, 0.2f).OnComplete([this, ref, number, length] {
        if (!ref) return;
        SetText("sld_progress/txt_progress", std::to_string(number) + "/" + std::to_string(length));
        Engine::Tween::Scale(ref, 1.0f, 0.2f);
      });
    }
    // The last step of the row fills the bar, and the hint icon pulses to announce the reward.
    if (number == length) {
      if (Engine::Node* icon = FindChild("sld_progress/img_progress_hints")) {
        auto pop = Engine::Sequence::Create();
        pop.Append(Engine::Tween::Scale(Engine::Ref<Engine::Node>(icon), 1.2f, 0.2f));
        pop.Append(Engine::Tween::Scale(Engine::Ref<Engine::Node>(icon), 1.0f, 0.2f));
      }
    }
    // Covers both 0.2 s halves of the pulses above.
    auto w3 = wait(0.4);
    co_await w3;

    if (!_isCheckMode) {
      RevadadIvi::Room::RoomMgr::Instance().CheckRoomUnlockTutorial();
      // The source name carries the level behind the player's progress: with _current at 8 it is
      // "mainline_7". Opening is not awaited, so the sequence goes on.
      RevadadIvi::SliderGame::SliderGameMgr::Instance()
          .Open("mainline_" + std::to_string(_current - 1), sliderGameItem)
          .Forget();
      Show("obj_room_rewards/obj_SliderGameItem", _isUnlockSlider && _sliderUiType == 2);
    }

    // A hints offer follows the rating ask and never opens over it.
    auto rated = Engine::WaitUntil([] { return !Screens().IsRatePromptOpen(); }, token);
    co_await rated;

    auto config = Third::ThirdSDK::GetRemoteConfig<MainViewConfig>(Define::RemoteConfig::MAINVIEWCONFIG);
    const bool layoutB = config && config->type == 2;
    // Ends in one of two ways. Either the next button comes at once, or a popup opens and the
    // button follows from OnGameCollectHintsPopupComplete. The order matters: the second level's
    // offer is tested before the general full-bar reward, so the two never open together.
    if (_current == 3) {
      if (IsReplay())
        ShowBtnNextLevel();
      else
        Screens().OpenHintsPopup();
    } else if (IsReplay() && layoutB) {
      ShowBtnNextLevel();
    } else if (number == length && _isFirstClear) {
      if (auto* ui = App::UI()) ui->OpenSync<GameCollectHintsPopup>({std::any(true)});
    } else {
      ShowBtnNextLevel();
    }
  } catch (const Engine::OperationCanceled&) {
  }
}

void GameSuccessView::OnGameCollectHintsPopupComplete() {
  // Read again from the model and not from the copies Start took, so the icon shows progress as it
  // stands after the popup. With no model both stay 0 and the icon shows as complete.
  int number = 0, length = 0;
  if (GamePlayModel* model = GamePlayManager::Instance().GetGamePlayModel())
    model->GetLevelPassRewardProcess(number, length);
  Show("sld_progress/img_progress_hints/img_progress_hints_bg", number != length);
  Show("sld_progress/img_progress_hints/obj_progress_hints_complete", number == length);
  ShowBtnNextLevel();
}

void GameSuccessView::ShowBtnNextLevel() {
  Engine::Ref<Engine::Node> self(&Owner());
  // Runs after the enter animation, or at once when there is none. Until then the bottom row stays
  // as it was, and the looping effect joins 1.5 s later.
  auto shown = [this, self] {
    if (!self) return;
    Show("cg_next_level_parent/btn_next_level/obj_effect", true);
    Show("obj_bottom", true);
    StageExtensions::StartDelayed(this, 1.5f,
                                  [this] { Show("cg_next_level_parent/btn_next_level/obj_effect_loop", true); });
  };
  if (auto* offset = OffsetOf(FindChild("cg_next_level_parent")))
    offset->PlayEnterAnimation(shown);
  else {
    Show("cg_next_level_parent", true);
    shown();
  }
}

void GameSuccessView::RefreshRoomTips() {
  const int count = RevadadIvi::Room::RoomMgr::Instance().GetCanOperationPatchNum();
  SetText("obj_bottom/btn_room/img_reddot_bg/txt_room_operate", std::to_string(count));
  // The badge disappears at zero, though its text is still updated underneath.
  Show("obj_bottom/btn_room/img_reddot_bg", count > 0);
}

void GameSuccessView::OnCoinChanged() {
  // The badge is worked out anew with each coin change, so it does not go stale while the screen
  // is open.
  RefreshRoomTips();
  SetText("obj_room_rewards/obj_SliderGameItem/top/item_coin/txt_coin",
          std::to_string(PlayerDataManager::Instance().Coin()));
}

void GameSuccessView::OnSettingCallback() { Screens().OpenSettingView(true); }

void GameSuccessView::OnGoHome() {
  if (_isCheckMode) {
    // Empty arguments mean no reviewer's name is passed, unlike the call in
    // StartNextCheckModeLevel.
    Screens().EnterCheckMode({});
    return;
  }
  // The interstitial is the one difference from OnHome outside check mode; the move home does not
  // wait for it.
  ShowInterstitial("home_int");
  GoHome();
}

void GameSuccessView::OnHome() {
  if (_isCheckMode)
    Screens().EnterCheckMode({});
  else
    GoHome();
}

// Starts 0.2 s fades and returns at once. The alpha it lowers on cg_base_frame_parent_parent is
// the value CloseWithPlayScreen checks later.
void GameSuccessView::FadeOut(bool withProgress) {
  if (auto* offset = OffsetOf(FindChild("obj_root/btn_setting"))) offset->PlayExitAnimation();
  FadeGroup(FindChild("obj_root/cg_success_bg"), 0.0f, 0.2f);
  FadeGroup(FindChild("obj_root/cg_base_frame_parent_parent"), 0.0f, 0.2f);
  if (withProgress) FadeGroup(FindChild("sld_progress"), 0.0f, 0.2f);
  if (auto* frame = FindChildComponent<Engine::Image>(
          "obj_root/cg_base_frame_parent_parent/obj_base_frame_parent/img_base_frame"))
    Engine::Tween::Fade(frame, 0.0f, 0.2f);
}

// One leave per screen: a second tap while the first one animates changes nothing.
void GameSuccessView::OnNextLevelClick() {
  if (_leaving) return;
  // Shared with the check-mode button and not reset here, so the first accepted tap on either one
  // decides how the screen is left.
  _leaving = true;
  FadeOut(true);
  Engine::Ref<Engine::Node> self(&Owner());
  auto next = [this, self] {
    if (self) StartNextLevel();
  };
  // The next level starts after the exit animation when there is one, which also gives the fades
  // time to finish.
  if (auto* offset = OffsetOf(FindChild("cg_next_level_parent")))
    offset->PlayExitAnimation(next);
  else
    next();
}

void GameSuccessView::CloseWithPlayScreen() const {
  // The level picture has faded out: it goes now with the level, while this screen animates out.
  Engine::Node* picture = FindChild("obj_root/cg_base_frame_parent_parent");
  auto* group = picture ? picture->GetComponent<Engine::CanvasGroup>() : nullptr;
  // Sprites are released only when the picture is already invisible. The check-mode path gets here
  // right after starting its fade, and releasing then would blank a picture still on view.
  if (group && group->GetAlpha() <= 0) Engine::ReleaseSprites(*picture);
  if (auto* ui = App::UI()) ui->Close<GameView>({}, true);
  CloseSelf();
}

void GameSuccessView::StartNextLevel() {
  const int next = _current;
  if (!MainlineRow(next)) {
    GoHome();
    return;
  }
  // The old play screen is closed before StartGame runs. The level number sits in a local, so the
  // call does not read this screen after it has been told to close.
  CloseWithPlayScreen();
  GamePlayManager::Instance().StartGame(next);
}

void GameSuccessView::OnNextLevelClickCheckMode() {
  if (_leaving) return;
  _leaving = true;
  FadeOut(false);
  // Called without waiting for an animation, unlike the mainline button.
  StartNextCheckModeLevel();
}

// A level the review list holds leads to the entry after it, or home after the last one; any
// other level back to the list under the reviewer's name.
void GameSuccessView::StartNextCheckModeLevel() {
  // Position 0 means the review list does not hold the level, so there is no following entry to go
  // to.
  if (!_played || _checkModePlace.position == 0) {
    Screens().EnterCheckMode({std::any(App::GetData<std::string>("operator_name"))});
    return;
  }
  // Fetched before anything closes. Null, past the end of the list, leads home with the screens
  // not closed from here.
  LevelConfigPtr next = Screens().NextCheckModeLevel();
  if (!next) {
    GoHome();
    return;
  }
  CloseWithPlayScreen();
  GamePlayManager::Instance().StartGame(next);
}

}  // namespace Marigold
