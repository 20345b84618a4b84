// Haptics through the application object's local storage and the haptics stand-in: the kind that
// reaches the phone for each kind asked, the persisted switch, and a failing haptic engine.
#include "framework/core/BuzzVibrationMgr.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

#include "framework/core/App.h"
#include "platform/core/Node.h"
#include "platform/core/Prefs.h"
#include "platform/core/Settings.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/StandIn.h"
#include "tests/support/TestRuntime.h"

namespace {

using Engine::Sdk::Haptics;
using Loom::App;
using Loom::BuzzVibrationMgr;
using Loom::HapticKind;

// A launch state without hooks of its own, so the app starts without running a real launch
// procedure.
struct Idle : Loom::FsmState<App> {};

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The launch procedure is static and has to be in place before StartApp creates the app.
    // TearDown clears it so that it does not carry over into other suites.
    App::SetLaunchProcedure(App::Procedures::StateType::Of<Idle>());
    Engine::Settings::OverrideForTests(nlohmann::json::object());  // the stand-in's knobs at their defaults
    Engine::Sdk::ResetForTests();
    Engine::Sdk::Journal::Clear();
    StartApp();
  }
  void TearDown() override { App::SetLaunchProcedure(std::nullopt); }
  void StartApp() { Engine::Node::Create("App")->AddComponent<App>("Marigold"); }
  void Restart() {
    runtime.Restart();
    Engine::Sdk::ResetForTests();
    StartApp();
  }
  static BuzzVibrationMgr& Buzz() { return BuzzVibrationMgr::Instance(); }

  TestSupport::TestRuntime runtime;
};

TEST_F(HapticsTest, EveryKindIsPlayedOneStepStrongerUpToHeavyImpact) {
  struct Case {
    HapticKind asked;
    Haptics::Kind played;
  };
  // The shift is deliberate: the manager passes on the next kind in the list, so Selection is felt
  // as Success and Failure as LightImpact. HeavyImpact has nothing above it and stays the same.
  const Case cases[] = {
      {HapticKind::Selection, Haptics::Kind::Success},        {HapticKind::Success, Haptics::Kind::Warning},
      {HapticKind::Warning, Haptics::Kind::Failure},          {HapticKind::Failure, Haptics::Kind::LightImpact},
      {HapticKind::LightImpact, Haptics::Kind::MediumImpact}, {HapticKind::MediumImpact, Haptics::Kind::HeavyImpact},
      {HapticKind::HeavyImpact, Haptics::Kind::HeavyImpact},
  };
  Buzz().Initialize();
  EXPECT_TRUE(Haptics::IsPrepared());
  for (const auto& c : cases) {
    // The journal is cleared for each row, so the comparison also proves that one request plays
    // exactly one haptic.
    Engine::Sdk::Journal::Clear();
    Buzz().Haptic(c.asked);
    EXPECT_EQ(Haptics::Played(), std::vector<Haptics::Kind>{c.played}) << static_cast<int>(c.asked);
  }
  Engine::Sdk::Journal::Clear();
  // A value that appears in no row is ignored: it plays nothing and is not clamped to HeavyImpact.
  Buzz().Haptic(static_cast<HapticKind>(7));
  EXPECT_TRUE(Haptics::Played().empty());
}

TEST_F(HapticsTest, TheSwitchIsOnByDefaultAndItsStoredValueHoldsAcrossARestart) {
  EXPECT_FALSE(App::LocalStorage()->HasKey("VIBRATION"));
  Buzz().Initialize();
  EXPECT_TRUE(Buzz().GetEnable());

  Buzz().SetEnable(false);
  // The switch is stored as an integer, 0 or 1, and is written at once by SetEnable.
  EXPECT_EQ(App::LocalStorage()->GetData("VIBRATION", -1), 0);
  Buzz().Haptic(HapticKind::LightImpact);
  EXPECT_TRUE(Haptics::Played().empty());

  Restart();
  // The field is set to the opposite of the stored 0, so the false read below can only have come
  // from storage.
  Buzz().enable = true;  // whatever the last run left: Initialize reads storage
  Buzz().Initialize();
  EXPECT_FALSE(Buzz().GetEnable());
  Buzz().Haptic(HapticKind::HeavyImpact);
  EXPECT_TRUE(Haptics::Played().empty());

  Buzz().SetEnable(true);
  EXPECT_EQ(Engine::Prefs::GetInt("_VIBRATION", -1), 1);
  // A request made after switching on plays again without another Initialize, and with the usual
  // shift from Failure to LightImpact.
  Buzz().Haptic(HapticKind::Failure);
  EXPECT_EQ(Haptics::Played(), std::vector<Haptics::Kind>{Haptics::Kind::LightImpact});
}

TEST_F(HapticsTest, AStoredValueOtherThanOneMeansOff) {
  // A stored 2 is not treated as true: only 1 switches haptics on, the same rule as for the audio
  // mutes.
  App::LocalStorage()->SetData("VIBRATION", 2);
  Buzz().Initialize();
  EXPECT_FALSE(Buzz().GetEnable());
}

TEST_F(HapticsTest, AFailingHapticEngineIsSkippedSilently) {
  Engine::Settings::OverrideForTests(nlohmann::json::parse(R"({"stand_ins": {"haptics": {"fail": true}}})"));
  Buzz().Initialize();
  EXPECT_NO_THROW(Buzz().Haptic(HapticKind::MediumImpact));
  EXPECT_TRUE(Haptics::Played().empty());
}

TEST_F(HapticsTest, TheStandaloneControllerPlaysALightImpactOnlyWhenSwitchedOn) {
  using Carrow::Tumbleloop::Vibration::VibrationController;
  auto node = Engine::Node::Create("Vibration");
  // Adding the component is enough to publish the static instance and prepare the haptic engine.
  // The controller starts switched off, so the first Impact plays nothing.
  auto* controller = node->AddComponent<VibrationController>();
  EXPECT_EQ(VibrationController::instance, controller);
  EXPECT_TRUE(Haptics::IsPrepared());
  controller->Impact();
  EXPECT_TRUE(Haptics::Played().empty());
  controller->SetVibrate(true);
  controller->Impact();
  // The controller reaches the haptics directly, without the manager's shift, so a light impact
  // stays a light impact.
  EXPECT_EQ(Haptics::Played(), std::vector<Haptics::Kind>{Haptics::Kind::LightImpact});
  // Destroying the node undoes both effects of adding the component: the engine is released and
  // the static instance is null again.
  Engine::DestroyImmediate(node.get());
  EXPECT_FALSE(Haptics::IsPrepared());
  EXPECT_EQ(VibrationController::instance, nullptr);
}

}  // namespace
