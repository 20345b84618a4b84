/*
 * Runs the inline slider: Awake binds the template's nodes, OnEnable starts the arrow and the
 * buttons once, and Update swings the arrow and refreshes the labels. The arrow's position decides
 * the payout: GetMultiple turns its x into a zone, and GetClaimNum multiplies the handler's base
 * amount by that zone's entry. OnClaim and OnContinue both stop the arrow, grant through the
 * handler, send analytics and end in Fly, but OnClaim puts a rewarded ad before the grant.
 */
#include "features/slidergame/SliderGameItem.h"

#include <cmath>
#include <memory>
#include <string>

#include "features/slidergame/SliderGameMgr.h"
#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/core/Tween.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "services/ads/AdManager.h"
#include "services/analytics/Analytics.h"

namespace RevadadIvi::SliderGame {

namespace {

using Loom::LogKit;

// The arrow swings on an arc about a pivot below the zones; the x1 pose lies on it.
constexpr float kMaxSwing = 0.87f;  // radians to either side
// Solved from the x1 pose, where x = -radius * sin(angle): 316.5212 / sin(0.723439) is about 478.
// It must stay above kPivotY, which is initialised from it.
const float kArcRadius = -SliderGameItem::kOnePoseX / std::sin(SliderGameItem::kOnePoseRadians);
// About -242.57 - 478.15 * 0.7495 = -601, so that PlaceArrow(kOnePoseRadians) lands on the x1
// pose.
const float kPivotY = SliderGameItem::kOnePoseY - kArcRadius * std::cos(SliderGameItem::kOnePoseRadians);
constexpr float kSecondsPerSwing = 2.0f;  // there and back at play speed 1

// Falls back to the key itself while there is no language kit, so a label still gets text.
std::string Translate(const char* key) { return Loom::App::Lingo() ? Loom::App::Lingo()->Translate(key) : key; }

// Returns a shared_ptr copy, so the handler outlives the caller's use of it even if SetHandler
// replaces it meanwhile.
std::shared_ptr<ISilderGameHandler> Handler() { return SliderGameMgr::Instance().GetHandler(); }

// The level is the name stored by SliderGameMgr::Open. OnContinue reports here too, with multiple
// 1, so both events cover both buttons.
void TrackClaim(const char* option, int multiple) {
  Third::Analytics::Track("slider_game_mul_click", {{"multiple", multiple}});
  Third::Analytics::Track(
      "qv_lvreward_claim",
      {{"level", SliderGameMgr::Instance().GetOpenSceneName()}, {"claimoption", option}, {"ratio", multiple}});
}

}  // namespace

void SliderGameItem::RegisterComponentType() { Engine::ComponentRegistry::Register<SliderGameItem>("SliderGameItem"); }

void SliderGameItem::Awake() {
  const Engine::Node* self = &Owner();
  auto node = [self](const char* path) {
    Engine::Node* found = Loom::UIBase::FindChild(self, path);
    // A missing node is logged and kept as a null Ref, and Awake goes on binding the rest.
    if (!found) LogKit::E(std::string("[SliderGame] 模板缺少节点：") + path);
    return Engine::Ref<Engine::Node>(found);
  };
  auto text = [self](const char* path) {
    return Engine::Ref<Engine::Text>(Loom::UIBase::FindChildComponent<Engine::Text>(self, path));
  };
  m_item_body = node("m_item_body");
  obj_body = node("m_item_body/obj_body");
  obj_arrow = node("m_item_body/obj_body/obj_arrow");
  for (const char* path : {"m_item_body/obj_body/objs1", "m_item_body/obj_body/objs2", "m_item_body/obj_body/objs3",
                           "m_item_body/obj_body/objs4"})
    objs.push_back(node(path));
  btn_claim = node("m_item_body/btn_claim");
  btn_continue = node("m_item_body/btn_continue");
  txt_claim_num = text("m_item_body/txt_claim_num");
  txt_mul_claim_num = text("m_item_body/btn_claim/txt_mul_claim_num");
  txt_coin = text("top/item_coin/txt_coin");
  _flight.coinTemplate = node("obj_guanka_jinbi_27");
  _flight.target = node("top/item_coin/obj_target");
  _flight.coinIcon = node("top/item_coin/img_coin");
  // The same label that OnEnable fills with the starting total.
  _flight.coinText = txt_coin;
  _flight.space = Engine::Ref<Engine::Node>(&Owner());
  if (_flight.coinTemplate) _flight.coinTemplate->SetActive(false);
}

// The first time the item shows: coins, the running arrow, the buttons and the body's pop.
void SliderGameItem::OnEnable() {
  // Later enables stop here, so the token total is read once and a re-shown item keeps its arrow
  // state.
  if (_started) return;
  _started = true;
  if (auto handler = Handler()) _tokenNum = handler->GetTokenNum();
  if (txt_coin) txt_coin->SetText(std::to_string(_tokenNum));
  if (auto* label = Loom::UIBase::FindChildComponent<Engine::Text>(&Owner(), "m_item_body/btn_continue/txt_continue"))
    label->SetText(Translate("continue"));
  RunArrow();
  Loom::Utility::UIButton::AddButtonListener(btn_claim.Get(), [this] { OnClaim(); });
  Loom::Utility::UIButton::AddButtonListener(btn_continue.Get(), [this] { OnContinue(); });
  if (m_item_body) {
    m_item_body->Rect().SetLocalScale({0, 0, 1});
    Engine::Tween::Scale(m_item_body, 1.0f, 0.5f).SetEase(Engine::Ease::InOutCubic);
  }
}

void SliderGameItem::RunArrow() {
  // Read once per run, so a changed config takes effect at the next RunArrow.
  _speed = SliderGameMgr::CurrentConfig()->speed;
  _arrowRunning = true;
  _refreshTimer = 0;
  PlaceArrow(kMaxSwing);
  RefreshTexts();
}

void SliderGameItem::PlaceArrow(float radians) {
  if (!obj_arrow) return;
  // Angle 0 is straight above the pivot. At +0.87 x is about -365, the left end of the swing, and
  // the rotation uses the same angle so the arrow stays in line with the radius.
  obj_arrow->Rect().SetAnchoredPosition({-kArcRadius * std::sin(radians), kPivotY + kArcRadius * std::cos(radians)});
  obj_arrow->Rect().SetLocalEulerAngles({0, 0, radians * 180.0f / 3.14159265f});
}

void SliderGameItem::Update() {
  if (!_arrowRunning) return;
  auto* runtime = Engine::Runtime::Current();
  const float dt = runtime ? runtime->DeltaTime() : 0.0f;
  // The phase wraps at 1, which is one full swing. At speed 1.2 a second adds 0.6, so there and
  // back takes about 1.67 s.
  _phase = std::fmod(_phase + dt * _speed / kSecondsPerSwing, 1.0f);
  // Linear there and back: from the left edge to the right and back again.
  const float sweep = _phase < 0.5f ? _phase * 2 : 2 - _phase * 2;
  // Phase 0 gives +0.87 (left), 0.25 gives 0 (middle), 0.5 gives -0.87 (right) and 0.75 the middle
  // again.
  PlaceArrow(kMaxSwing * (1 - 2 * sweep));
  _refreshTimer += dt;
  // The labels change at most five times a second while the arrow moves every frame; OnClaim
  // computes its amount from the arrow and not from the label.
  if (_refreshTimer >= 0.2f) {
    _refreshTimer = 0;
    RefreshTexts();
  }
}

void SliderGameItem::RefreshTexts() {
  auto [amount, mul] = GetClaimNum();
  if (txt_claim_num) txt_claim_num->SetText(Loom::Format("+{0}", {std::to_string(amount)}));
  if (txt_mul_claim_num)
    txt_mul_claim_num->SetText(Translate("slidergame_claim") + Loom::Format(" X{0}", {std::to_string(mul)}));
}

int SliderGameItem::GetMultiple() const {
  auto handler = Handler();
  if (!handler || !obj_arrow) return 1;
  std::vector<float> borders;
  for (const auto& border : objs)
    if (border) borders.push_back(border->Rect().AnchoredPosition().x);
  std::vector<int> list = handler->GetMultipleList();
  // Arrow and borders are siblings under obj_body, so their x values compare directly.
  const int index = ZoneIndex(obj_arrow->Rect().AnchoredPosition().x, borders);
  // A zone beyond the handler's list pays x1: with three entries, index 4 gives 1.
  return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : 1;
}

std::pair<int, int> SliderGameItem::GetClaimNum() const {
  auto handler = Handler();
  const int mul = GetMultiple();
  // A base of 50 in a x3 zone gives {150, 3}; without a handler the result is {0, 1}.
  return {handler ? handler->GetBaseClaimNum() * mul : 0, mul};
}

void SliderGameItem::StopArrow(int mul) {
  _arrowRunning = false;
  // Multiple 1 goes on to show the base amount and the x1 pose. With a larger multiple the arrow
  // stays in the zone where it stopped.
  if (mul != 1) return;
  auto handler = Handler();
  const int base = handler ? handler->GetBaseClaimNum() : 0;
  if (txt_claim_num) txt_claim_num->SetText(Loom::Format("+{0}", {std::to_string(base)}));
  if (txt_mul_claim_num) txt_mul_claim_num->SetText(Translate("slidergame_claim") + " x1");
  if (obj_arrow) {
    obj_arrow->Rect().SetAnchoredPosition({kOnePoseX, kOnePoseY});
    obj_arrow->Rect().SetLocalEulerAngles({0, 0, kOnePoseRadians * 180.0f / 3.14159265f});
  }
}

void SliderGameItem::OnClaim() {
  // Fixed at the tap and carried into the dismiss callback, so the time spent in the ad cannot
  // change the payout.
  auto [amount, mul] = GetClaimNum();
  StopArrow(mul);
  // Shared by two callbacks that run after this function has returned. The grant waits for the
  // dismissal and needs the flag to be set by then.
  auto rewarded = std::make_shared<bool>(false);
  Engine::Ref<SliderGameItem> self(this);
  Marigold::AdManager::Instance().ShowRewardAd(
      "restart_rv",
      [rewarded] {
        LogKit::I("AD Rewarded Success");
        *rewarded = true;
      },
      [](const std::string&) { LogKit::I("AD Rewarded Fail"); },
      [self, rewarded, amount = amount, mul = mul] {
        LogKit::I("AD Rewarded Dismiss");
        // The item may be destroyed while the ad shows, so it is fetched again through the Ref and
        // tested before use.
        SliderGameItem* item = self.Get();
        if (!*rewarded || !item) return;
        if (auto handler = Handler()) handler->OfferReward(amount, mul);
        TrackClaim("mutli", mul);
        item->Fly(amount, item->btn_claim.Get());
      });
}

void SliderGameItem::OnContinue() {
  StopArrow(1);
  auto handler = Handler();
  const int base = handler ? handler->GetBaseClaimNum() : 0;
  if (handler) handler->OfferReward(base, 1);
  TrackClaim("regular", 1);
  Fly(base, btn_continue.Get());
}

void SliderGameItem::SetButtonsInteractable(bool interactable) {
  for (const auto& button : {btn_claim, btn_continue})
    if (auto* b = button ? button->GetComponent<Engine::Button>() : nullptr) b->SetInteractable(interactable);
}

// The reward is already granted: the flight only shows it, and the callback runs even when the
// amount is too small for a single coin.
void SliderGameItem::Fly(int amount, Engine::Node* from) {
  // Comes before the flight starts, so a second tap cannot grant again while the coins are in the
  // air.
  SetButtonsInteractable(false);
  // Holds a Ref and not a bare this, because the item may be gone when the flight ends.
  auto done = [self = Engine::Ref<SliderGameItem>(this)] {
    if (SliderGameItem* item = self.Get(); item && item->btnContinueCallback) item->btnContinueCallback();
  };
  // Integer division drops the remainder, so an amount below _flySpan gives 0 coins. The task is
  // detached, and the rest of the work happens in done.
  FlyCoins(_flight, amount / _flySpan, Engine::Ref<Engine::Node>(from), &_tokenNum, Engine::Ref<Engine::Node>(&Owner()),
           done)
      .Forget();
}

}  // namespace RevadadIvi::SliderGame
