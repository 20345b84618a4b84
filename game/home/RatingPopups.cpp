/*
 * Runs the star prompt and its two follow-ups as a chain of popups. The first tap in RatingUsPopup
 * settles its answer, which is recorded after a short delay while the matching follow-up opens.
 * Answers go through Record into RateModel, which uses them to time the next prompt. The
 * follow-ups also close RatingUsPopup when the player leaves them by confirming.
 */
#include "game/home/RatingPopups.h"

#include <any>
#include <string>

#include "framework/core/App.h"
#include "framework/net/MailKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/PlayerDataManager.h"
#include "game/home/RateModel.h"
#include "platform/core/Device.h"
#include "platform/core/Settings.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Marigold {

namespace {

using Loom::App;
using Loom::Utility::UIButton;

constexpr const char* kMailSubject = "Lookwright";

std::string StarPath(const char* kind, int i) {
  // The fixed "0" suits one-digit numbers only: kind "img_star_" with 3 gives
  // "root/star_content/img_star_03".
  return std::string("root/star_content/") + kind + "0" + std::to_string(i);
}

std::vector<Engine::Node*> Stars(const Loom::UIBase& view) {
  std::vector<Engine::Node*> stars;
  stars.reserve(5);
  // A star that is not found stays in the list as null, so index i still means star i + 1;
  // ShowStars skips the nulls.
  for (int i = 1; i <= 5; ++i) stars.push_back(view.FindChild(StarPath("img_star_", i)));
  return stars;
}

void ShowStars(const std::vector<Engine::Node*>& stars, int count) {
  // A count of 3 lights indexes 0 to 2 and hides 3 and 4; a count of 0 hides them all.
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < count);
}

void Record(int stars) { RateModel::Instance().AddRateLocalData(stars, PlayerDataManager::Instance().MaxLevel()); }

// The template's labels hold term keys.
void TranslateLabels(const Loom::UIBase& view) {
  // The label's own text serves as the key and is then overwritten, so a second pass over the same
  // label would look up the translated text. The popups share this list, and paths a popup lacks
  // are skipped.
  for (const char* path : {"root/txt_title", "root/txt_hint", "root/txt_hint1", "root/btn_confirm/txt_confirm"})
    if (auto* label = view.FindChildComponent<Engine::Text>(path); label && App::Lingo())
      label->SetText(App::Lingo()->Translate(label->GetText()));
}

template <class T>
void Close() {
  if (auto* ui = App::UI()) ui->Close<T>();
}

}  // namespace

// ---- RatingUsPopup

void RatingUsPopup::OnEnter() {
  UIView::OnEnter();
  TranslateLabels(*this);
  starList = Stars(*this);
  OnShowStarImg(0);
}

void RatingUsPopup::OnDestroy() {
  // The list borrows nodes of this view, so it is emptied before the base class tears the view
  // down.
  starList.clear();
  UIView::OnDestroy();
}

void RatingUsPopup::AddEvent() {
  UIButton::AddButtonListener(FindChild("root/btn_close"), [this] { OnClose(); });
  for (int i = 1; i <= 5; ++i)
    UIButton::AddButtonListener(FindChild(StarPath("btn_star_bg_", i)), [this, i] { OnGiveStarNum(i); });
}

void RatingUsPopup::OnShowStarImg(int star) { ShowStars(starList, star); }

void RatingUsPopup::OnClose() {
  if (_answered) return;
  _answered = true;
  Record(0);
  Close<RatingUsPopup>();
}

void RatingUsPopup::OnGiveStarNum(int star) {
  if (_answered) return;
  _answered = true;
  OnShowStarImg(star);
  // The star count is a parameter, not a capture: parameters are copied into the coroutine's
  // frame, while captures would die with this temporary lambda at the first suspension. The body
  // does not use the popup either, so it can finish after the popup is gone.
  [](int star) -> Engine::Task<void> {
    auto wait = Engine::Delay(0.4);
    co_await wait;
    if (auto* ui = App::UI()) {
      if (star == 5)
        ui->OpenSync<GoodThanksPopup>();
      else
        ui->OpenSync<RatingUsLowScorePopup>({std::any(star)});
    }
    Record(star);
    Close<RatingUsPopup>();
  }(star)
                      .Forget();
}

// ---- RatingUsLowScorePopup

std::unique_ptr<Loom::BaseLogic> RatingUsLowScorePopup::CreateLogic(const Loom::ObjectArray& args) {
  // The pointer form of any_cast answers null for another type instead of throwing, so a missing
  // or wrong argument leaves the default of 1 star.
  if (!args.empty())
    if (const int* stars = std::any_cast<int>(&args[0])) userGiveStar = *stars;
  return nullptr;
}

void RatingUsLowScorePopup::OnEnter() {
  UIView::OnEnter();
  TranslateLabels(*this);
  starList = Stars(*this);
  OnRefreshView();
}

void RatingUsLowScorePopup::AddEvent() {
  CloseOnClick("root/btn_close");
  UIButton::AddButtonListener(FindChild("root/btn_confirm"), [this] { OnConfirm(); });
  for (int i = 1; i <= 5; ++i)
    UIButton::AddButtonListener(FindChild(StarPath("btn_star_bg_", i)), [this, i] {
      userGiveStar = i;
      OnRefreshView();
    });
}

void RatingUsLowScorePopup::OnRefreshView() {
  ShowStars(starList, userGiveStar);
  // Five stars leave this popup for the thank-you one. Nothing after the Close call touches a
  // member.
  if (userGiveStar != 5) return;
  Close<RatingUsLowScorePopup>();
  if (auto* ui = App::UI()) ui->OpenSync<GoodThanksPopup>();
}

void RatingUsLowScorePopup::OnConfirm() {
  Record(userGiveStar);
  auto* input = FindChildComponent<Engine::InputField>("root/input_commit_content");
  // The text is read before the popups close. Empty feedback skips the mail, but the stars are
  // already recorded by then.
  const std::string text = input ? input->GetText() : std::string();
  if (!text.empty() && App::Mail())
    App::Mail()->SendMailByMailApp({Engine::Settings::GetString("support.mail")}, kMailSubject, text, "",
                                   Engine::Device::DeviceId(), PlayerDataManager::Instance().CurrMainlineLevel());
  Close<RatingUsLowScorePopup>();
  Close<RatingUsPopup>();
}

// ---- GoodThanksPopup

void GoodThanksPopup::OnEnter() {
  UIView::OnEnter();
  TranslateLabels(*this);
}

void GoodThanksPopup::AddEvent() {
  for (const char* path : {"root/btn_close", "root/btn_confirm"})
    UIButton::AddButtonListener(FindChild(path), [] {
      Close<GoodThanksPopup>();
      Close<RatingUsPopup>();
    });
}

}  // namespace Marigold
