#include "game/home/MainView.h"

#include <string>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/ConfigDefine.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/GameplayParam.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/GameFlow.h"
#include "game/home/LoadingView.h"
#include "game/play/GameCollectHintsPopup.h"
#include "game/play/GamePlayManager.h"
#include "platform/ui/Image.h"
#include "services/analytics/Analytics.h"
#include "platform/ui/Text.h"

namespace Marigold {
namespace {

std::string Translate(const char* key) { return Loom::App::Lingo() ? Loom::App::Lingo()->Translate(key) : key; }

std::string PagePath(const char* path) { return std::string(MainView::PlayPage) + path; }

}  // namespace

std::unique_ptr<Loom::BaseLogic> MainView::CreateLogic(const Loom::ObjectArray& args) {
  if (!args.empty()) {
    if (const int* index = std::any_cast<int>(&args[0])) _bottomIndex = *index;
  }
  return nullptr;
}

void MainView::ScriptGenerator() {
  if (!FindChild("root/obj_play_page")) Loom::LogKit::E("MainView: the template has no play page");
}

void MainView::Start() {
  UIView::Start();
  for (const char* path : {"obj_right_btns/btn_hints/img_btn", "obj_right_btns/btn_hints/img_claim"}) Show(path, false);
  UpdateView();
}

void MainView::AddEvent() {
  Loom::Utility::UIButton::AddButtonListener(FindChild(PagePath("obj_btn_group/btn_play")), [this] { OnPlay(); });
  Loom::Utility::UIButton::AddButtonListener(FindChild(PagePath("obj_right_btns/btn_hints")), [] { OnHints(); });
  Loom::App::Event()->AddEvent(Define::Event::CoinChanged, Loom::EventDelegate<>([this] { UpdateCoin(); }), this);
  Loom::App::Event()->AddEvent("GameCollectHintsPopupCompleteEvent",
                               Loom::EventDelegate<>([this] { UpdateHintStateView(); }), this);
}

void MainView::OnDestroy() {
  UIView::OnDestroy();
  if (Loom::App::Event()) Loom::App::Event()->RemoveEventTarget(this);
}

void MainView::UpdateView() {
  auto& player = PlayerDataManager::Instance();
  const int level = player.CurrMainlineLevel();
  SetText("obj_right_btns/btn_hints/btn_red/txt_red", std::to_string(player.UnclaimedHintsNumber()));
  const bool known = ConfigManager::Instance().GetLevelConfigData(level, LevelType::Mainline) != nullptr;
  SetText("obj_btn_group/btn_play/txt_play", known ? Translate("level") + " " + std::to_string(level)
                                                   : Translate("coming_soon"));
  const bool hard = GamePlayManager::Instance().IsHardLevel(level);
  Show("obj_btn_group/btn_play/img_hard_short", hard);
  Show("obj_btn_group/btn_play/img_hard_long", hard);
  UpdateCoin();
  UpdateHintStateView();
}

void MainView::UpdateCoin() { SetText("obj_right_btns/item_coin/txt_coin", std::to_string(PlayerDataManager::Instance().Coin())); }

void MainView::UpdateHintStateView() {
  auto& player = PlayerDataManager::Instance();
  auto* fill = FindChildComponent<Engine::Image>(PagePath("obj_right_btns/btn_hints/img_filled"));
  const int unclaimed = Loom::App::LocalStorage() ? Loom::App::LocalStorage()->GetData("UncliamHintsNum", 0) : 0;
  Loom::LogKit::I(" UpdateHintStateView UnclaimedHintsNumber" + std::to_string(player.UnclaimedHintsNumber()));
  if (unclaimed > 0) {
    Loom::LogKit::E(" 有未领取得提示");
    Show("obj_right_btns/btn_hints/img_btn", false);
    Show("obj_right_btns/btn_hints/img_claim", true);
    if (fill) fill->SetFillAmount(1);
    SetText("obj_right_btns/btn_hints/img_claim/txt_claim", Translate("claim"));
    return;
  }
  Show("obj_right_btns/btn_hints/img_btn", true);
  Show("obj_right_btns/btn_hints/img_claim", false);
  const int cur = player.HintCurLevel(), max = player.HintCurMaxLevel();
  int number = 0, maxNumber = 0;
  GetLevelPassRewardProcess(number, maxNumber);
  const bool atEnd = cur == max;
  if (fill) fill->SetFillAmount(atEnd || max <= 0 ? 0.0f : static_cast<float>(cur) / max);
  SetText("obj_right_btns/btn_hints/img_btn/txt_hints",
          atEnd ? "0/" + std::to_string(maxNumber) : std::to_string(cur) + "/" + std::to_string(max));
}

void MainView::GetLevelPassRewardProcess(int& number, int& maxNumber) const {
  auto progress = ConfigDefine::GetLevelPassRewardProgress(PlayerDataManager::Instance().CurrMainlineLevel());
  number = progress.number;
  maxNumber = progress.maxNumber;
}

void MainView::SetText(const char* path, const std::string& text) const {
  if (auto* label = FindChildComponent<Engine::Text>(PagePath(path))) label->SetText(text);
}

void MainView::Show(const char* path, bool show) const {
  if (Engine::Node* node = FindChild(PagePath(path))) node->SetActive(show);
}

void MainView::OnHints() {
  if (PlayerDataManager::Instance().UnclaimedHintsNumber() > 0)
    Loom::App::UI()->OpenSync<GameCollectHintsPopup>();
  else
    Loom::App::UI()->OpenAsync<GameCollectHintsNofullPopup>().Forget();
}

void MainView::OnPlay() {
  const int level = PlayerDataManager::Instance().CurrMainlineLevel();
  if (!ConfigManager::Instance().GetLevelConfigData(level, LevelType::Mainline)) {
    Loom::LogKit::W("MainView: level " + std::to_string(level) + " is not in the catalogue yet");
    return;
  }
  Third::Analytics::Track("qv_clickstart", Third::Params{{"level", level}});
  GameplayParam param;
  param.levelIdx = level;
  GoToLevel(param);
}

}  // namespace Marigold
