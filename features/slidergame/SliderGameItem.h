#pragma once
// The inline multiplier slider inside the result screen: an arrow swings over five zones; claim
// grants the base reward times the zone's multiplier after a rewarded ad, continue grants the
// base reward; then coins fly into the counter and btnContinueCallback runs. Its children are
// found by path under its own object ("m_item_body/btn_claim", "top/item_coin/txt_coin", ...).
// Templates name it "SliderGameItem".
#include <functional>
#include <utility>
#include <vector>

#include "features/slidergame/SliderCoinFlight.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace RevadadIvi::SliderGame {

class SliderGameItem : public Engine::ClonableComponent<SliderGameItem> {
 public:
  // The arrow's pose for the x1 reward (continue): anchored position and rotation.
  static constexpr float kOnePoseX = -316.5212f, kOnePoseY = -242.5698f, kOnePoseRadians = 0.723439f;

  static void RegisterComponentType();
  std::string TypeName() const override { return "SliderGameItem"; }
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Run 150 ms after the last coin lands.
  std::function<void()> btnContinueCallback;

  // The multiplier of the zone under the arrow.
  int GetMultiple() const;
  // (base x multiplier, multiplier).
  std::pair<int, int> GetClaimNum() const;
  void StopArrow(int mul);
  void RunArrow();
  void OnClaim();
  void OnContinue();
  bool IsArrowRunning() const { return _arrowRunning; }
  int ShownTokens() const { return _tokenNum; }
  // Places the arrow at swing angle (radians, positive to the left).
  void PlaceArrow(float radians);

  Engine::Node* Body() const { return m_item_body.Get(); }

 private:
  void RefreshTexts();
  void Fly(int amount, Engine::Node* from);
  void SetButtonsInteractable(bool interactable);

  Engine::Ref<Engine::Node> m_item_body, obj_body, obj_arrow, btn_claim, btn_continue;
  std::vector<Engine::Ref<Engine::Node>> objs;  // the four zone borders, left to right
  Engine::Ref<Engine::Text> txt_claim_num, txt_mul_claim_num, txt_coin;
  CoinFlight _flight;
  bool _started = false;
  bool _arrowRunning = false;
  float _phase = 0;  // 0..1 along one swing there and back
  float _speed = 1.2f;
  float _refreshTimer = 0;  // the 200 ms label refresh
  int _tokenNum = 0;
  int _flySpan = kCoinsPerFlyingCoin;
};

}  // namespace RevadadIvi::SliderGame
