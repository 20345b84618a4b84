/*
 * Feeds the debug menu's text inputs to the action functions and checks what reaches the player
 * data, the raycast settings and the toasts. A valid text is parsed, bounded and stored, and the
 * toast shows the value read back, not the one typed. A text that does not parse returns false and
 * leaves data and toasts alone. The level bound comes from the catalogue, so SetUp loads one
 * first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/ConfigManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/GamePlayModel.h"
#include "game/tools/CheatMenuActions.h"
#include "tests/game/data/GameFixture.h"
#include "tests/game/tools/ToolToastRecorder.h"

namespace {

namespace Actions = Marigold::CheatMenuActions;
using Marigold::PlayerDataManager;

class CheatMenuActionsTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    PlayerDataManager::Instance().Initialize();
    // A catalogue of ten levels.
    std::string rows = "[";
    // Builds a JSON array of rows, with a comma before each row but the first; row 1 is
    // ["1_x","1","1",""].
    for (int i = 1; i <= 10; ++i)
      rows += std::string(i > 1 ? "," : "") + "[\"" + std::to_string(i) + "_x\",\"1\",\"1\",\"\"]";
    ASSERT_TRUE(Marigold::ConfigManager::Instance().InitMainlineConfig(rows + "]"));
  }
  void TearDown() override {
    // The raycast values are statics, and the last test expects to start from 10.
    Marigold::GamePlaySetting::minRaycastValue = 10.0f;
    Marigold::GamePlaySetting::extraRaycastValue = 80.0f;
    GameFixture::TearDown();
  }
  std::vector<std::string> toasts;
  ToolToastRecorder toastRecorder{toasts};
};

TEST_F(CheatMenuActionsTest, LevelIsBoundedByTheCatalogueAndReadBack) {
  struct Case {
    const char* input;
    int level;
  };
  // With ten rows the highest level is 9, so "10" and "500" both give 9, while "0" and "-3" give
  // 1. Spaces around the number are ignored.
  const Case cases[] = {{"4", 4}, {" 7 ", 7}, {"10", 9}, {"500", 9}, {"0", 1}, {"-3", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    toasts.clear();
    EXPECT_TRUE(Actions::SetMainlineLevel(c.input));
    EXPECT_EQ(PlayerDataManager::Instance().CurrMainlineLevel(), c.level);
    EXPECT_EQ(toasts, std::vector<std::string>{"关卡进度: " + std::to_string(c.level)});
  }
}

TEST_F(CheatMenuActionsTest, CoinsAreSetAndReadBack) {
  EXPECT_TRUE(Actions::SetCoin("250"));
  EXPECT_EQ(PlayerDataManager::Instance().Coin(), 250);
  EXPECT_TRUE(Actions::SetCoin("-40"));
  EXPECT_EQ(PlayerDataManager::Instance().Coin(), 0);
  EXPECT_EQ(toasts, (std::vector<std::string>{"金币数: 250", "金币数: 0"}));
}

TEST_F(CheatMenuActionsTest, InputsThatAreNotNumbersChangeNothing) {
  // Neither start value equals a bound, so a bad text taken as zero would show up as coin 0 or
  // level 1.
  PlayerDataManager::Instance().SetCoin(5);
  PlayerDataManager::Instance().SetCurrMainlineLevel(3);
  for (const char* bad : {"", "  ", "abc", "12x", "1.5", "99999999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Actions::SetCoin(bad));
    EXPECT_FALSE(Actions::SetMainlineLevel(bad));
  }
  for (const char* bad : {"", "x", "1.5.2", "nan", "-2"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Actions::SetMinRaycastValue(bad));
    EXPECT_FALSE(Actions::SetExtRaycastValue(bad));
  }
  EXPECT_EQ(PlayerDataManager::Instance().Coin(), 5);
  EXPECT_EQ(PlayerDataManager::Instance().CurrMainlineLevel(), 3);
  EXPECT_EQ(Marigold::GamePlaySetting::minRaycastValue, 10.0f);
  EXPECT_TRUE(toasts.empty());

  // A fraction is accepted here though "1.5" is refused for coins and levels. It also shows that
  // the setter works, so the refusals above come from the texts.
  EXPECT_TRUE(Actions::SetMinRaycastValue("24.5"));
  EXPECT_EQ(Marigold::GamePlaySetting::minRaycastValue, 24.5f);
}

}  // namespace
