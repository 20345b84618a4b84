/*
 * Runs the full-screen slider, where a looping tween moves the arrow in a straight line and its x
 * among the markers decides the multiple. ScriptGenerator binds the nodes that the other methods
 * rely on, Start sets the arrow going, and Update refreshes the labels from the current zone.
 * Claim and continue both grant through the handler and then call Fly, which ends by closing the
 * view.
 */
#include "features/slidergame/SliderGameView.h"

#include <string>

#include "features/slidergame/SliderGameMgr.h"
#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"
#include "services/ads/AdManager.h"
#include "services/analytics/Analytics.h"

namespace RevadadIvi::SliderGame {

namespace {

using Loom::LogKit;

std::shared_ptr<ISilderGameHandler> Handler() { return SliderGameMgr::Instance().GetHandler(); }

// The level is the name stored by SliderGameMgr::Open; continue reports ratio 1.
void TrackClaim(const char* option, int ratio) {
  Third::Analytics::LogEvent(
      "qv_lvreward_claim",
      {{"level", SliderGameMgr::Instance().GetOpenSceneName()}, {"claimoption", option}, {"ratio", ratio}},
      std::nullopt);
}

}  // namespace

void SliderGameView::ScriptGenerator() {
  _arrow = ChildRef("root/Image/img_arrow");
  // The order matters: RunArrow takes the first and last as the ends of the path, and ZoneOfArrow
  // compares neighbours, so x must rise along the list.
  for (const char* path : {"root/Image/obj_1", "root/Image/obj_2", "root/Image/obj_3", "root/Image/obj_4",
                           "root/Image/obj_5", "root/Image/obj_6"})
    _markers.emplace_back(FindChild(path));
  _btnClaim = ChildRef("root/btn_claim");
  _btnContinue = ChildRef("root/btn_continue");
  _txtClaimNum = Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/Image/txt_claim_num"));
  _txtMulClaimNum = Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/btn_claim/txt_mul_claim_num"));
  _flight.coinTemplate = ChildRef("root/obj_guanka_jinbi_27");
  _flight.target = ChildRef("root/obj_target");
  _flight.coinIcon = ChildRef("root/item_coin/img_coin");
  _flight.coinText = Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/item_coin/txt_coin"));
  _flight.space = Engine::Ref<Engine::Node>(Root());
  // This view sets its own flight timings, while the inline item keeps the defaults of CoinFlight.
  _flight.dropSeconds = 0.2f;
  _flight.pathSeconds = 1.0f;
  _flight.pulseSeconds = 0.3f;
  _flight.lastWaitSeconds = 0.2f;
  if (_flight.coinTemplate) _flight.coinTemplate->SetActive(false);
}

void SliderGameView::Start() {
  UIView::Start();
  RunArrow();
  // Read before a reward is granted, so the counter starts from the old total.
  if (auto handler = Handler()) _tokenNum = handler->GetTokenNum();
  if (_flight.coinText) _flight.coinText->SetText(std::to_string(_tokenNum));
}

void SliderGameView::AddEvent() {
  Loom::Utility::UIButton::AddButtonListener(_btnClaim.Get(), [this] { OnClaim(); });
  Loom::Utility::UIButton::AddButtonListener(_btnContinue.Get(), [this] { OnContinue(); });
}

void SliderGameView::RunArrow() {
  // The size test also protects front() and back() from an empty list. Inner markers may be null
  // here, since only the two ends are used.
  if (!_arrow || _markers.size() < 6 || !_markers.front() || !_markers.back()) return;
  Engine::Vec2 last = _markers.back()->Rect().AnchoredPosition(), first = _markers.front()->Rect().AnchoredPosition();
  _arrowSequence = Engine::Sequence::Create();
  // Two linear legs of 2 s each make a 4 s round trip, so equal distances take equal time.
  _arrowSequence.Append(Engine::Tween::LocalMove(_arrow, {last.x, last.y, 0}, 2).SetEase(Engine::Ease::Linear));
  _arrowSequence.Append(Engine::Tween::LocalMove(_arrow, {first.x, first.y, 0}, 2).SetEase(Engine::Ease::Linear));
  _arrowSequence.SetLoops(-1);
}

// OnClaim reads the arrow's zone after this call, so stopping has to leave the arrow where it is.
void SliderGameView::StopArrow() { _arrowSequence.Kill(); }

void SliderGameView::Update() {
  auto* runtime = Engine::Runtime::Current();
  _refreshTimer += runtime ? runtime->DeltaTime() : 0.0f;
  // Limits the label updates to about five a second; without a runtime the timer stands still and
  // the labels stay as they are.
  if (_refreshTimer < 0.2f) return;
  _refreshTimer = 0;
  const std::string amount = std::to_string(GetClaimNum());
  if (_txtClaimNum) _txtClaimNum->SetText("x" + amount);
  if (_txtMulClaimNum) _txtMulClaimNum->SetText(amount);
}

// Six markers bound zones 0 to 4, each including its left marker but not its right. With markers
// at 0, 100 and 200, x = 100 is zone 1.
int SliderGameView::ZoneOfArrow() const {
  if (!_arrow) return 1;
  const float x = _arrow->Rect().AnchoredPosition().x;
  for (std::size_t i = 0; i + 1 < _markers.size(); ++i) {
    // A missing marker removes the zones on both sides of it, and an arrow there gets the fallback
    // below.
    if (!_markers[i] || !_markers[i + 1]) continue;
    if (_markers[i]->Rect().AnchoredPosition().x <= x && x < _markers[i + 1]->Rect().AnchoredPosition().x)
      return static_cast<int>(i);
  }
  // This is a zone index and not a multiple, so GetMultiple then takes the second entry of the
  // list. It also covers an arrow left of the first marker.
  return 1;
}

int SliderGameView::GetMultiple() const {
  auto handler = Handler();
  if (!handler) return 1;
  std::vector<int> list = handler->GetMultipleList();
  const int index = ZoneOfArrow();
  // A list shorter than the zone index pays x1.
  return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : 1;
}

int SliderGameView::GetClaimNum() const {
  auto handler = Handler();
  return handler ? handler->GetBaseClaimNum() * GetMultiple() : 0;
}

void SliderGameView::OnClaim() {
  StopArrow();
  // Both values are read with the arrow stopped, so they describe the same zone, and they are
  // copied into the dismiss callback.
  const int amount = GetClaimNum(), mul = GetMultiple();
  auto rewarded = std::make_shared<bool>(false);
  Engine::Ref<Engine::Node> self(&Owner());
  Marigold::AdManager::Instance().ShowRewardAd(
      "restart_rv",
      [rewarded] {
        LogKit::I("AD Rewarded Success");
        *rewarded = true;
      },
      [](const std::string&) { LogKit::I("AD Rewarded Fail"); },
      [this, self, rewarded, amount, mul] {
        LogKit::I("AD Rewarded Dismiss");
        // The raw this is used only after self shows that the node still exists. A dismissal
        // without the rewarded flag grants nothing.
        if (!*rewarded || !self) return;
        if (auto handler = Handler()) handler->OfferReward(amount, mul);
        TrackClaim("mutli", mul);
        Fly(amount, _btnClaim.Get());
      });
}

void SliderGameView::OnContinue() {
  auto handler = Handler();
  // Pays the base amount without an ad, whatever zone the arrow is in.
  const int base = handler ? handler->GetBaseClaimNum() : 0;
  if (handler) handler->OfferReward(base, 1);
  TrackClaim("regular", 1);
  Fly(base, _btnContinue.Get());
}

// The coins are granted before they fly; the view closes itself after the last one, or at once
// when the amount is too small for a single coin.
void SliderGameView::Fly(int amount, Engine::Node* from) {
  // The buttons are hidden before the flight, so no second claim can start while the coins are
  // flying.
  for (const auto& button : {_btnClaim, _btnContinue})
    if (button) button->SetActive(false);
  // Integer division gives one coin per full _flySpan and drops the rest.
  FlyCoins(_flight, amount / _flySpan, Engine::Ref<Engine::Node>(from), &_tokenNum, Engine::Ref<Engine::Node>(&Owner()),
           [] {
             // Goes through App::UI and captures nothing, so it does not depend on this view still
             // being alive.
             if (auto* ui = Loom::App::UI()) ui->Close<SliderGameView>();
           })
      .Forget();
}

}  // namespace RevadadIvi::SliderGame
