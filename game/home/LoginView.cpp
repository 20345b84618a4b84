/*
 * Wires up three views: one that hands itself to its login logic, one whose buttons open screens
 * or drop the connection, and one that only checks its template.
 */
#include "game/home/LoginView.h"

#include <any>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/home/MainView.h"
#include "game/protocol/LoginLogic.h"
#include "game/protocol/NetManager.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"

namespace Marigold {

using Loom::App;
using Loom::LogKit;
using Loom::Utility::UIButton;

std::unique_ptr<Loom::BaseLogic> LoginView::CreateLogic(const Loom::ObjectArray& args) {
  // A first argument that is not a bool leaves _isLogin at its former value.
  if (!args.empty())
    if (const bool* login = std::any_cast<bool>(&args[0])) _isLogin = *login;
  // The logic receives a reference to this view, so it must not be used after the view is gone.
  return std::make_unique<LoginLogic>(*this);
}

void ShopView::AddEvent() {
  UIButton::AddButtonListener(FindChild("root/btnMainView"), [] { App::UI()->OpenSync<MainView>(); });
  UIButton::AddButtonListener(FindChild("root/btnShopView"), [] { App::UI()->OpenSync<ShopView>(); });
  CloseOnClick("root/btnClose");
  UIButton::AddButtonListener(FindChild("root/btnDisconnet"), [] { NetManager::Instance().Disconnect(); });
  // These buttons get an empty handler: a tap on them does nothing.
  for (const char* idle : {"root/btnHeroDetailView", "root/btnExchangeShop", "root/btnKickMe"})
    UIButton::AddButtonListener(FindChild(idle), [] {});
}

void ShopView::OnEnter() {
  UIView::OnEnter();
  LogKit::I(Owner().Name() + " 进入界面");
  // The title shows the name of the view's object, not a translated text.
  if (auto* title = FindChildComponent<Engine::Text>("root/txtTile")) title->SetText(Owner().Name());
}

void ShopView::OnRefresh() {
  UIView::OnRefresh();
  LogKit::I(Owner().Name() + " 刷新界面");
}

void ShopView::OnExit() {
  UIView::OnExit();
  LogKit::I("ShopView 退出界面");
}

// Returns null after logging an error, so the view runs without a logic object.
std::unique_ptr<Loom::BaseLogic> TestView::CreateLogic(const Loom::ObjectArray&) {
  LogKit::E("TestView: its logic is not implemented");
  return nullptr;
}

// Generates nothing: it looks for each expected child and logs a warning for every one that is
// absent.
void TestView::ScriptGenerator() {
  for (const char* child : {"txt_title", "btn_login", "img_test", "obj_test", "trans_test", "rect_test"})
    if (!FindChild(child)) LogKit::W(std::string("TestView: no ") + child);
}

}  // namespace Marigold
