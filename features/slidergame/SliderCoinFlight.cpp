/*
 * Finds the zone under a horizontal position and animates granted coins into a counter. FlyCoins
 * launches the coins with short pauses, each coin's sequence ends in Land, and a shared landing
 * count tells FlyCoins when the last one is in. Land alone raises *shown, which belongs to the
 * caller and must stay valid until the last coin has landed.
 */
#include "features/slidergame/SliderCoinFlight.h"

#include <memory>
#include <random>
#include <string>

#include "framework/core/App.h"
#include "framework/core/AudioKit.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/ui/BezierUtility.h"
#include "framework/ui/UtilityUI.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/ui/Text.h"

namespace RevadadIvi::SliderGame {

// Borders must ascend; n of them make n + 1 zones. With {100, 200}, 99 gives 0, 100 gives 1 and
// 250 gives 2.
int ZoneIndex(float x, const std::vector<float>& borders) {
  int index = 0;
  while (index < static_cast<int>(borders.size()) && x >= borders[static_cast<std::size_t>(index)]) ++index;
  return index;
}

namespace {

// `high` is excluded, so (-100, 100) yields -100 to 99; `low` must be smaller than `high`.
int RandomIn(int low, int high) {
  static std::mt19937 random{std::random_device{}()};
  return std::uniform_int_distribution<int>(low, high - 1)(random);
}

void Land(const CoinFlight& flight, int* shown) {
  Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::MediumImpact);
  if (flight.coinIcon) {
    auto pulse = Engine::Sequence::Create();
    pulse.Append(Engine::Tween::Scale(flight.coinIcon, 1.1f, flight.pulseSeconds));
    pulse.Append(Engine::Tween::Scale(flight.coinIcon, 1.0f, flight.pulseSeconds));
  }
  *shown += kCoinsPerFlyingCoin;
  if (Engine::Text* text = flight.coinText.Get()) text->SetText(std::to_string(*shown));
}

// One coin: a short drop, then a Bezier arc with a random bend into the target.
void LaunchCoin(const CoinFlight& flight, const Engine::Ref<Engine::Node>& from, int* shown,
                std::function<void()> onLanded) {
  Engine::Node* space = flight.space.Get();
  if (!space || !flight.coinTemplate || !from || !flight.target) {
    // A coin that cannot fly still reports a landing, otherwise FlyCoins would wait for it without
    // end. It adds nothing to the counter.
    if (onLanded) onLanded();
    return;
  }
  Engine::NodePtr coin = Engine::Instantiate(*flight.coinTemplate, space, false);
  coin->SetActive(true);
  Engine::Vec2 s = Loom::Utility::EntityAndTransform::APosInBLocal(from.Get(), space);
  s.x += static_cast<float>(RandomIn(-100, 100));
  s.y += static_cast<float>(RandomIn(-100, 100));
  Engine::Vec2 t = Loom::Utility::EntityAndTransform::APosInBLocal(flight.target.Get(), space);
  coin->Rect().SetLocalPosition({s.x, s.y, -100});
  const float bend = static_cast<float>(RandomIn(-400, 400));
  // The arc starts where the drop ends, so there is no jump. From (0, 0) to (200, 400) with a bend
  // of 150 the middle point is (250, 200).
  auto path = Loom::BezierUtility::GetBezierPointList(
      {s.x, s.y - 50, -100}, {(s.x + t.x) / 2 + bend, (s.y + t.y) / 2, -100}, {t.x, t.y, -100}, 10);
  Engine::Ref<Engine::Node> ref(coin.get());
  auto sequence = Engine::Sequence::Create();
  sequence.Append(Engine::Tween::LocalMove(ref, {s.x, s.y - 50, -100}, flight.dropSeconds));
  sequence.Append(Engine::Tween::LocalPath(ref, path, flight.pathSeconds).SetEase(Engine::Ease::Linear));
  sequence.OnComplete([flight, ref, shown, onLanded] {
    if (Engine::Node* c = ref.Get()) Engine::Destroy(c);
    // The counter is raised before the landing is reported, so `done` finds the full amount.
    Land(flight, shown);
    if (onLanded) onLanded();
  });
}

}  // namespace

Engine::Task<void> FlyCoins(CoinFlight flight, int num, Engine::Ref<Engine::Node> from, int* shown,
                            Engine::Ref<Engine::Node> owner, std::function<void()> done) {
  Engine::Node* ownerNode = owner.Get();
  if (!ownerNode) co_return;
  Engine::CancellationToken token = ownerNode->DestroyToken();
  if (auto* audio = Loom::App::Audio()) audio->PlaySound(kCoinSound, Loom::SoundType::UI);
  // Shared with the coins, whose callbacks can still run after a cancelled FlyCoins has returned.
  auto landed = std::make_shared<int>(0);
  try {
    for (int i = 0; i < num; ++i) {
      LaunchCoin(flight, from, shown, [landed] { ++*landed; });
      auto gap = Engine::Delay(0.05, false, token);
      co_await gap;
    }
    auto allLanded = Engine::WaitUntil([landed, num] { return *landed >= num; }, token);
    co_await allLanded;
    if (num > 0) {
      auto last = Engine::Delay(flight.lastWaitSeconds, false, token);
      co_await last;
    }
  } catch (const Engine::OperationCanceled&) {
    // The owner is gone, so `done` is not called.
    co_return;
  }
  if (done) done();
}

}  // namespace RevadadIvi::SliderGame
