/*
 * Checks the debug switches by the value each one leaves behind and by the toast it shows. Changes
 * go through the CheatManager singleton into static play settings, the fixture's storage or the
 * game settings, and the tests read them back from there. Settings are overridden per test, and an
 * override replaces the previous one as a whole. Since the statics outlive a test, TearDown
 * restores them.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/res/GameSetting.h"
#include "game/play/GamePlayModel.h"
#include "game/tools/CheatManager.h"
#include "platform/core/Settings.h"
#include "tests/game/data/GameFixture.h"
#include "tests/game/tools/ToolToastRecorder.h"

namespace {

using Marigold::CheatManager;
using Mode = CheatManager::GatewayMode;

class CheatManagerTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Engine::Settings::OverrideForTests({{"debug", {{"access_code", "7402"}, {"cn_url", "https://cdn-alt.example"}}}});
  }
  void TearDown() override {
    Marigold::GamePlaySetting::minRaycastValue = 10.0f;
    Marigold::GamePlaySetting::extraRaycastValue = 80.0f;
    Engine::Settings::Reload();
    GameFixture::TearDown();
  }
  CheatManager& Cheat() { return CheatManager::Instance(); }
  std::vector<std::string> toasts;
  // Writes into toasts, which therefore has to be declared first.
  ToolToastRecorder toastRecorder{toasts};
};

TEST_F(CheatManagerTest, SwitchesToggleWithTheirToasts) {
  // The starting state is read, not assumed. Two flips give both toast texts in either order and
  // end where they began.
  bool quick = Cheat().IsQuickPatch();
  Cheat().SetIsQuickPatch(!quick);
  Cheat().SetIsQuickPatch(quick);
  Cheat().SetIsShowRaycastArea(true);
  EXPECT_TRUE(Cheat().IsShowRaycastArea());
  Cheat().SetIsShowRaycastArea(false);
  std::vector<std::string> expected = {std::string("快速寻找: ") + (!quick ? "打开" : "关闭"),
                                       std::string("快速寻找: ") + (quick ? "打开" : "关闭"), "显示点击区域: 打开",
                                       "显示点击区域: 关闭"};
  EXPECT_EQ(toasts, expected);
}

TEST_F(CheatManagerTest, HitAreaSizesAcceptOnlyFiniteNonNegativeValues) {
  EXPECT_TRUE(Cheat().SetMinRaycastValue(12.5f));
  EXPECT_TRUE(Cheat().SetExtRaycastValue(0.1f));
  EXPECT_EQ(Marigold::GamePlaySetting::minRaycastValue, 12.5f);
  EXPECT_EQ(Marigold::GamePlaySetting::extraRaycastValue, 0.1f);
  EXPECT_EQ(toasts, (std::vector<std::string>{"最小点击区域: 12.5", "额外点击区域: 0.1"}));

  // NAN needs its own case because each ordered comparison with it is false, so a bare "less than
  // zero" test would let it through.
  for (float bad : {-1.0f, NAN, INFINITY}) {
    EXPECT_FALSE(Cheat().SetMinRaycastValue(bad));
    EXPECT_FALSE(Cheat().SetExtRaycastValue(bad));
  }
  EXPECT_EQ(Marigold::GamePlaySetting::minRaycastValue, 12.5f);
  EXPECT_EQ(toasts.size(), 2u);
}

TEST_F(CheatManagerTest, GatewayModeIsStoredAndSurvivesARestart) {
  EXPECT_EQ(Cheat().RequestGatewayMode(), Mode::Release);
  Cheat().SetRequestGatewayMode(Mode::Qa);
  // The mode is stored as its number, and Qa is 2.
  EXPECT_EQ(Storage().GetData(CheatManager::RequestGatewayModeKey, 0), 2);
  EXPECT_EQ(toasts, std::vector<std::string>{"请杀进程重启游戏"});
  Restart();
  EXPECT_EQ(Cheat().RequestGatewayMode(), Mode::Qa);
  // A stored number that matches no mode falls back to Release instead of being cast blindly.
  Storage().SetData(CheatManager::RequestGatewayModeKey, 9);
  EXPECT_EQ(Cheat().RequestGatewayMode(), Mode::Release);
}

TEST_F(CheatManagerTest, AlternativeContentHostBecomesTheCdn) {
  ASSERT_TRUE(Cheat().SetCNUrl());
  EXPECT_EQ(Loom::GameSettingData::Setting()->GetCdnUrl(), "https://cdn-alt.example");
  EXPECT_TRUE(toasts.empty());
  Engine::Settings::OverrideForTests(nlohmann::json::object());
  EXPECT_FALSE(Cheat().SetCNUrl());
}

TEST_F(CheatManagerTest, AccessCodeMatchesOnlyWholeAndIsNeverLogged) {
  EXPECT_TRUE(CheatManager::CheckAccessCode("7402"));
  // Covers a prefix, an extra digit, a wrong last digit and spaces at either end: input is
  // compared exactly and not trimmed.
  for (const char* wrong : {"", "740", "74021", "7403", " 7402", "7402 "})
    EXPECT_FALSE(CheatManager::CheckAccessCode(wrong)) << wrong;
  Engine::Settings::OverrideForTests(nlohmann::json::object());
  EXPECT_FALSE(CheatManager::CheckAccessCode("")) << "no configured code opens nothing";
  for (const auto& line : logs.Lines()) EXPECT_EQ(line.text.find("7402"), std::string::npos) << line.text;
}

}  // namespace
