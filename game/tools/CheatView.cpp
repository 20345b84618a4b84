/*
 * Builds the debug menu and connects its buttons to the code that does the work. Start shows the
 * access-code panel and fills in the texts, and AddEvent attaches the click handlers. OnEnterCode
 * hides the panel once CheatManager answers that the code is right. The number buttons read their
 * input field at click time and hand the text to CheatMenuActions, while the switches call
 * CheatManager directly. Simulated revenue and the push token are also copied to the clipboard.
 */
#include "game/tools/CheatView.h"

#include <SDL_clipboard.h>

#include <charconv>
#include <cmath>
#include <random>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/res/GameSetting.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/ConfigManager.h"
#include "game/tools/CheatManager.h"
#include "game/tools/CheatMenuActions.h"
#include "game/tools/CheckModeFlow.h"
#include "game/tools/ToolText.h"
#include "game/tools/ToolToast.h"
#include "platform/sdk/Orrin.h"
#include "platform/sdk/Pellard.h"
#include "platform/ui/InputField.h"
#include "services/ads/ADSDK.h"

namespace Marigold {
namespace {

using Loom::Utility::UIButton;
using GatewayMode = CheatManager::GatewayMode;

std::string MenuPath(const char* name) { return std::string(CheatView::Menu) + name; }

// Gives the shortest text that reads back as the same double; 32 characters are enough for any
// double in this form.
std::string NumberText(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The system clipboard; the desktop build has no phone clipboard of its own.
void CopyToClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace

// Returns null when there is no UI kit, so a caller must test the result before using it.
CheatView* CheatView::Open() {
  auto* ui = Loom::App::UI();
  return ui ? ui->OpenSync<CheatView>() : nullptr;
}

void CheatView::Start() {
  UIView::Start();
  // Activated on each start, whatever state the prefab was saved in, so the menu begins behind the
  // code panel.
  if (Engine::Node* panel = FindChild("root/obj_pwd")) panel->SetActive(true);
  // This is the full row count, while SetMainlineLevel stops one below it: with 50 rows the text
  // says 50 and the highest level that can be set is 49.
  const int rows = static_cast<int>(ConfigManager::Instance().GetMainlineDB().size());
  ToolText::SetText(&Owner(), MenuPath("btn_mainline_level/txt_mainline_count"),
                    Loom::Format("总：{0} 关", {std::to_string(rows)}));
  // The paths start at the view's own node and must match the node names in the prefab; renaming a
  // node there means changing its path here.
  ToolText::SetLabels(
      &Owner(), {
                    {"root/txt_title", "qa_debug_menu"},
                    {"root/obj_pwd/txt_title", "qa_access_code"},
                    {"root/obj_pwd/btn_enter/txt_label", "qa_enter"},
                    {"root/ScrollView/Viewport/Content/menu/btn_checkview/txt_label", "qa_check_mode"},
                    {"root/ScrollView/Viewport/Content/menu/btn_qa_gateway/txt_label", "qa_gateway_qa"},
                    {"root/ScrollView/Viewport/Content/menu/btn_debug_gateway/txt_label", "qa_gateway_debug"},
                    {"root/ScrollView/Viewport/Content/menu/btn_release_gateway/txt_label", "qa_gateway_release"},
                    {"root/ScrollView/Viewport/Content/menu/btn_quick_find/txt_label", "qa_quick_find"},
                    {"root/ScrollView/Viewport/Content/menu/btn_show_area/txt_label", "qa_show_area"},
                    {"root/ScrollView/Viewport/Content/menu/btn_set_min_raycast_value/txt_label", "qa_min_area"},
                    {"root/ScrollView/Viewport/Content/menu/btn_set_ext_raycast_value/txt_label", "qa_extra_area"},
                    {"root/ScrollView/Viewport/Content/menu/btn_mainline_level/txt_label", "qa_set_level"},
                    {"root/ScrollView/Viewport/Content/menu/btn_set_coin/txt_label", "qa_set_coins"},
                    {"root/ScrollView/Viewport/Content/menu/btn_cnurl/txt_label", "qa_cn_url"},
                    {"root/ScrollView/Viewport/Content/menu/btn_orrinsdk/txt_label", "qa_mediation_debugger"},
                    {"root/ScrollView/Viewport/Content/menu/btn_banner_revenue/txt_label", "qa_banner_revenue"},
                    {"root/ScrollView/Viewport/Content/menu/btn_inter_revenue/txt_label", "qa_inter_revenue"},
                    {"root/ScrollView/Viewport/Content/menu/btn_rewarded_revenue/txt_label", "qa_rewarded_revenue"},
                    {"root/ScrollView/Viewport/Content/menu/btn_copy_push_token/txt_label", "qa_copy_push_token"},
                });
}

void CheatView::AddEvent() {
  UIButton::AddButtonListener(FindChild("root/obj_pwd/btn_enter"), [this] { OnEnterCode(); });
  CloseOnClick("root/btn_close");
  // The handlers below capture this by reference. It refers to the manager object itself and not
  // to a local copy, so they can still use it after AddEvent has returned.
  auto& cheat = CheatManager::Instance();
  // The menu is closed before check mode is entered. The name is wrapped as a std::string because
  // std::any keeps the exact type: a bare character pointer would not be found by a cast to
  // std::string.
  OnMenuButton("btn_checkview", [] {
    if (auto* ui = Loom::App::UI()) ui->Close<CheatView>();
    GoToCheckMode({std::any(std::string(ReviewerName))});
  });
  OnMenuButton("btn_qa_gateway", [&cheat] { cheat.SetRequestGatewayMode(GatewayMode::Qa); });
  OnMenuButton("btn_debug_gateway", [&cheat] { cheat.SetRequestGatewayMode(GatewayMode::Debug); });
  OnMenuButton("btn_release_gateway", [&cheat] { cheat.SetRequestGatewayMode(GatewayMode::Release); });
  // One button switches both ways: it reads the current state at click time and sets the opposite.
  OnMenuButton("btn_quick_find", [&cheat] { cheat.SetIsQuickPatch(!cheat.IsQuickPatch()); });
  OnMenuButton("btn_show_area", [&cheat] { cheat.SetIsShowRaycastArea(!cheat.IsShowRaycastArea()); });
  OnMenuButton("btn_set_min_raycast_value",
               [this] { CheatMenuActions::SetMinRaycastValue(InputText("input_min_raycast_value")); });
  OnMenuButton("btn_set_ext_raycast_value",
               [this] { CheatMenuActions::SetExtRaycastValue(InputText("input_ext_raycast_value")); });
  OnMenuButton("btn_set_coin", [this] { CheatMenuActions::SetCoin(InputText("input_set_coin")); });
  OnMenuButton("btn_mainline_level", [this] { CheatMenuActions::SetMainlineLevel(InputText("input_mainline_level")); });
  // The toast reads the address back from the setting instead of using the result of SetCNUrl.
  // When no alternative is configured, it therefore shows the address that was there before, and
  // nothing after the colon when there is no setting.
  OnMenuButton("btn_cnurl", [&cheat] {
    cheat.SetCNUrl();
    auto* setting = Loom::GameSettingData::Setting();
    ToolToast::Show("设置CN URL: " + (setting ? setting->GetCdnUrl() : std::string()));
  });
  OnMenuButton("btn_orrinsdk", [] { Engine::Sdk::Orrin::ShowMediationDebugger(); });
  OnMenuButton("btn_banner_revenue", [] { SimulateRevenue(AdFormat::Banner); });
  OnMenuButton("btn_inter_revenue", [] { SimulateRevenue(AdFormat::Interstitial); });
  OnMenuButton("btn_rewarded_revenue", [] { SimulateRevenue(AdFormat::Rewarded); });
  OnMenuButton("btn_copy_push_token", [] { CopyPushToken(); });
  OnMenuButton("p2/btn_copy_device_id", [] {});
  OnMenuButton("p2/btn_copy_distinct_id", [] {});
}

void CheatView::OnMenuButton(const char* name, std::function<void()> action) {
  // The name is a path below the menu's content node, so it may contain further levels, as
  // "p2/..." does.
  UIButton::AddButtonListener(FindChild(MenuPath(name)), std::move(action));
}

std::string CheatView::InputText(const char* name) const {
  auto* input = FindChildComponent<Engine::InputField>(MenuPath(name));
  // A missing field reads as empty text, which CheatMenuActions refuses, so the click then changes
  // nothing.
  return input ? input->GetText() : std::string();
}

// Passes the typed text to CheatManager and acts on its three answers: a wait or a wrong code
// shows a toast and leaves the panel up, and the right code hides it.
void CheatView::OnEnterCode() {
  auto* input = FindChildComponent<Engine::InputField>("root/obj_pwd/input_pwd");
  if (!input) return;
  auto& cheat = CheatManager::Instance();
  const auto answer = cheat.TryAccessCode(input->GetText());
  // The typed text is not kept: a wrong code is typed again whole.
  input->SetTextWithoutNotify("");
  if (answer == CheatManager::CodeAnswer::Wait) {
    // Rounded up so that a wait still running is not shown as 0: 0.3 s left reads as 1, and 2.4 s
    // as 3.
    const int seconds = static_cast<int>(std::ceil(cheat.AccessCodeWait()));
    ToolToast::Show(Loom::Format("Too many tries: wait {0} s", {std::to_string(seconds)}));
    return;
  }
  if (answer == CheatManager::CodeAnswer::Wrong) {
    ToolToast::Show("Password Error");
    return;
  }
  if (Engine::Node* panel = FindChild("root/obj_pwd")) panel->SetActive(false);
}

// Picks a random revenue in the format's range, copies and shows it, then feeds it to the ad
// service as if an impression had been paid.
void CheatView::SimulateRevenue(AdFormat format) {
  struct Kind {
    std::string unit;
    double low, high;
    const char* name;
    const char* toast;
  };
  // Each format has its own ad unit, range and toast. A banner draws from 0.000001 to 0.000005, an
  // interstitial from 0.005 to 0.02 and a rewarded ad from 0.02 to 0.1. The last branch takes
  // whatever is neither of the first two, so a new AdFormat value would count as rewarded until it
  // gets its own.
  const Kind kind = format == AdFormat::Banner
                        ? Kind{Third::ADSDK::GetBannerID(), 0.000001, 0.000005, "BANNER", "Banner增加收入: {0}"}
                    : format == AdFormat::Interstitial
                        ? Kind{Third::ADSDK::GetInterstitialID(), 0.005, 0.02, "INTER", "插屏增加收入: {0}"}
                        : Kind{Third::ADSDK::GetRewardedVideoID(), 0.02, 0.1, "REWARDED", "激励增加收入: {0}"};
  // Static, so the generator is seeded once and later clicks continue the same sequence instead of
  // seeding anew.
  static std::mt19937 random{std::random_device{}()};
  const float revenue =
      std::uniform_real_distribution<float>(static_cast<float>(kind.low), static_cast<float>(kind.high))(random);
  Third::ADSDK::AdInfo info;
  info.adUnitId = kind.unit;
  info.adFormat = kind.name;
  info.revenue = revenue;
  // The float is widened to double before it is printed, so the text can be longer than expected:
  // a float of 0.01 appears as 0.009999999776482582.
  const std::string text = NumberText(revenue);
  CopyToClipboard(text);
  ToolToast::Show(Loom::Format(kind.toast, {text}));
  // The event receives the address of a local, which is valid only until this function returns.
  Third::ADSDK::Instance().OnAdRevenuePaidEvent(kind.unit, &info);
}

void CheatView::CopyPushToken() {
  // The callback captures nothing from the view, so it does not depend on the menu still being
  // open when the token arrives.
  Engine::Sdk::PellardMessaging::GetToken([](Engine::Sdk::TaskStatus status, std::string token) {
    // Without a token the clipboard keeps its content and no toast appears.
    if (status != Engine::Sdk::TaskStatus::RanToCompletion) return;
    CopyToClipboard(token);
    ToolToast::Show("拷贝成功");
  });
}

}  // namespace Marigold
