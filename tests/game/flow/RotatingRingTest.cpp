#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/data/RotatingRing.h"
#include "game/flow/Root.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "tests/support/TestRuntime.h"

namespace {

using Marigold::RotatingRing;

// A ring from a template, its icon bound by path, instantiated so that the reference is remapped.
class RotatingRingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Marigold::Root::RegisterComponentTypes();
    templ = Engine::TemplateLoader::Load(nlohmann::json::parse(R"({
        "name": "Spinner", "children": [
          {"name": "ring", "components": [{"type": "RotatingRing", "searchIcon": "icon"}]},
          {"name": "icon"}]})"),
                                         "Spinner.prefab");
    ASSERT_NE(templ, nullptr);
    spinner = Engine::Instantiate(*templ);
    ring = spinner->Find("ring")->GetComponent<RotatingRing>();
    ASSERT_NE(ring, nullptr);
  }

  TestSupport::TestRuntime runtime;
  Engine::NodePtr templ, spinner;
  RotatingRing* ring = nullptr;
};

TEST_F(RotatingRingTest, TurnsClockwiseAt320DegreesASecond) {
  ring->Turn(0.5f);
  EXPECT_FLOAT_EQ(ring->Owner().Rect().LocalEulerAngles().z, -160.0f);
  runtime.Step(60);  // one second of frames
  EXPECT_NEAR(ring->Owner().Rect().LocalEulerAngles().z, -480.0f, 1e-2);
}

TEST_F(RotatingRingTest, TheIconRidesAtTheRingsRotatedTop) {
  ASSERT_EQ(ring->searchIcon.Get(), spinner->Find("icon"));  // the copy's icon, not the template's
  ring->Owner().Rect().SetPosition({1, 2, 0});
  struct Case {
    float seconds;
    float x, y;  // offset from the ring
  };
  // -90 degrees puts the top at the right, -180 at the bottom.
  for (const Case& c :
       {Case{0.0f, 0.0f, 0.32f}, Case{90.0f / 320.0f, 0.32f, 0.0f}, Case{90.0f / 320.0f, 0.0f, -0.32f}}) {
    ring->Turn(c.seconds);
    Engine::Vec3 at = ring->searchIcon->Rect().Position();
    EXPECT_NEAR(at.x, 1 + c.x, 1e-4);
    EXPECT_NEAR(at.y, 2 + c.y, 1e-4);
  }
}

TEST_F(RotatingRingTest, WithoutAnIconItOnlyTurns) {
  ring->searchIcon = {};
  ring->Turn(0.25f);
  EXPECT_FLOAT_EQ(ring->Owner().Rect().LocalEulerAngles().z, -80.0f);
}

}  // namespace
