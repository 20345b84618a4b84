/*
 * Implements the modal dialogs in two ways. ConfirmPopup takes its texts from the open arguments
 * and sends all three buttons through Answer, which closes the dialog and reports the result. The
 * picture dialog and the coin notice share the widget lookup of ImageNoticeView; the first gets
 * its content and button actions from FeedData, the second only closes.
 */
#include "game/play/ConfirmPopup.h"

#include <any>

#include "features/common/ViewTexts.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/ResKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/core/Node.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Marigold {

using Loom::App;
using Loom::Utility::BtnEffectType;
using Loom::Utility::UIButton;

void ConfirmPopup::ScriptGenerator() {
  btn_close = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/btn_close"));
  txt_title = Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/popup/txt_title"));
  txt_content = Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/popup/txt_content"));
  btn_ok = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/popup/btn_ok"));
  btn_cancel = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/popup/btn_cancel"));
}

void ConfirmPopup::AddEvent() {
  UIButton::AddButtonListener(btn_ok.Get(), [this] { Answer(ConfirResult::OK); });
  UIButton::AddButtonListener(btn_cancel.Get(), [this] { Answer(ConfirResult::Cancel); });
  UIButton::AddButtonListener(
      btn_close.Get(), [this] { Answer(ConfirResult::Close); }, BtnEffectType::None);
}

void ConfirmPopup::OnEnter() {
  UIView::OnEnter();
  // Translation comes before RefreshInfo, so the opener's title and content are written last and
  // stay.
  RevadadIvi::Common::TranslateTexts(Owner());
  Loom::LogKit::I(Owner().Name() + " 进入界面");
  RefreshInfo();
}

void ConfirmPopup::OnRefresh() {
  UIView::OnRefresh();
  Loom::LogKit::I(Owner().Name() + " 刷新界面");
  RefreshInfo();
}

void ConfirmPopup::RefreshInfo() {
  const auto& args = Args();
  // Any count other than two leaves both texts alone; with two, an argument that isn't a
  // std::string leaves just its own text unchanged.
  if (args.size() != 2) return;
  const auto* title = std::any_cast<std::string>(&args[0]);
  const auto* content = std::any_cast<std::string>(&args[1]);
  if (title && txt_title) txt_title->SetText(*title);
  if (content && txt_content) txt_content->SetText(*content);
}

// The first button pressed answers; the dialog is already closing when the answer runs.
void ConfirmPopup::Answer(ConfirResult result) {
  // Nothing here resets the flag, so an instance answers at most once, and a second press while it
  // closes is ignored.
  if (_answered) return;
  _answered = true;
  App::UI()->Close<ConfirmPopup>();
  // Runs a copy, so the handler may replace OnConfirmResult, or the dialog may go away, without
  // destroying the function being executed.
  if (auto answer = OnConfirmResult) answer(result);
}

// Derived dialogs rely on these child paths, so renaming a child in either prefab means changing
// the path here.
void ImageNoticeView::ScriptGenerator() {
  img_bg = Engine::Ref<Engine::Image>(FindChildComponent<Engine::Image>("root/img_bg"));
  img_hint_bg = Engine::Ref<Engine::Image>(FindChildComponent<Engine::Image>("root/img_hint_bg"));
  img_hint = Engine::Ref<Engine::Image>(FindChildComponent<Engine::Image>("root/img_hint_bg/img_hint"));
  btn_close = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/btn_close"));
  txt_title = Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/txt_title"));
  txt_hint = Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/txt_hint"));
  btn_confirm = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/btn_confirm"));
  txt_confirm = Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/btn_confirm/txt_confirm"));
}

// The buttons are wired here and not in an AddEvent override, so they get these actions only once
// the opener feeds the dialog. It needs the widget references from ScriptGenerator; text fields
// not found are skipped.
void ConfirmImagePopup::FeedData(const std::string& titleString, const std::string& hintString,
                                 const std::string& buttonString, const std::string& hintImagePath,
                                 std::function<void()> callback) {
  if (txt_title) txt_title->SetText(titleString);
  if (txt_hint) txt_hint->SetText(hintString);
  if (txt_confirm) txt_confirm->SetText(buttonString);
  if (auto* res = App::Res(); res && img_hint)
    if (auto sprite = res->LoadAsset<Engine::Sprite>(hintImagePath, ResTag)) img_hint->SetSprite(sprite);
  CloseOnClick(btn_close.Get());
  if (callback)
    UIButton::AddButtonListener(btn_confirm.Get(), std::move(callback));
  else
    CloseOnClick(btn_confirm.Get());
}

void FindMoreCoinPopup::AddEvent() {
  CloseOnClick(btn_close.Get());
  CloseOnClick(btn_confirm.Get());
}

}  // namespace Marigold
