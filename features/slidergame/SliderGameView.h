#pragma once
// The full-screen multiplier slider: an arrow runs to and fro over six markers; claim grants the
// base reward times the zone's multiplier after a rewarded ad, continue the base reward; coins fly
// into the counter and the view closes 200 ms after the last one lands.
#include <memory>
#include <vector>

#include "features/slidergame/SliderCoinFlight.h"
#include "framework/ui/UIView.h"
#include "platform/core/Tween.h"

namespace RevadadIvi::SliderGame {

class SliderGameView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/RevadadIvi/SliderGame/Bundles/Prefabs/SliderGameView.prefab"};

  void ScriptGenerator() override;
  void Start() override;
  void AddEvent() override;
  void Update() override;

  // Marker i .x <= arrow x < marker i+1 .x; 1 when the arrow is at or past the last marker.
  int ZoneOfArrow() const;
  int GetMultiple() const;
  int GetClaimNum() const;
  void StopArrow();
  void RunArrow();
  void OnClaim();
  void OnContinue();
  int ShownTokens() const { return _tokenNum; }
  Engine::Node* Arrow() const { return _arrow.Get(); }

 private:
  void Fly(int amount, Engine::Node* from);

  Engine::Sequence _arrowSequence;
  Engine::Ref<Engine::Node> _arrow, _btnClaim, _btnContinue;
  std::vector<Engine::Ref<Engine::Node>> _markers;
  Engine::Ref<Engine::Text> _txtClaimNum, _txtMulClaimNum;
  CoinFlight _flight;
  float _refreshTimer = 0;
  int _tokenNum = 0;
  int _flySpan = kCoinsPerFlyingCoin;
};

}  // namespace RevadadIvi::SliderGame
