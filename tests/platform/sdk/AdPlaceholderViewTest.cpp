#include "platform/sdk/AdPlaceholderView.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/sdk/SdkFixture.h"

using namespace Engine;
using namespace Engine::Sdk;

namespace {

class AdPlaceholderViewTest : public SdkFixture {
 protected:
  AdPlaceholderViewTest() {
    Settings({{"stand_ins", {{"orrin", {{"reward_seconds", 3.0}}}}}});
    auto& events = Orrin::Events();
    events.rewardedClicked.AddListener([this](const std::string&, const AdInfo&) { heard.push_back("clicked"); });
    events.rewardedReceivedReward.AddListener([this](const std::string&, const AdReward&, const AdInfo&) { heard.push_back("reward"); });
    events.rewardedHidden.AddListener([this](const std::string&, const AdInfo&) { heard.push_back("hidden"); });
  }
  Node* View() { return runtime.Runtime().FindNode(AdPlaceholderView::RootName); }
  Node* Child(const char* path) { return View() ? View()->Find(path) : nullptr; }
  std::string Countdown() { return Child("root/countdown")->GetComponent<Text>()->GetText(); }

  std::unique_ptr<UiSystem> ui = std::make_unique<UiSystem>(nullptr);
  std::vector<std::string> heard;
};

TEST_F(AdPlaceholderViewTest, AShownRewardedAdCoversTheScreenCountsDownAndClosesOnItsButton) {
  Orrin::LoadRewardedAd("unit");
  runtime.StepSeconds(1.1);
  Orrin::ShowRewardedAd("unit");
  runtime.StepSeconds(0.2);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetComponent<Canvas>()->SortingLayerName(), "TopLayer");
  EXPECT_EQ(Countdown(), "Reward in 3");

  Child("root/btn_ad")->GetComponent<Button>()->Press();
  runtime.StepSeconds(3.0);
  EXPECT_EQ(Countdown(), "Reward earned");
  Child("root/btn_close")->GetComponent<Button>()->Press();
  runtime.Step(2);
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"clicked", "reward", "hidden"}));
}

TEST_F(AdPlaceholderViewTest, ClosingBeforeTheCountdownEndsForfeitsTheReward) {
  Orrin::LoadRewardedAd("unit");
  runtime.StepSeconds(1.1);
  Orrin::ShowRewardedAd("unit");
  runtime.StepSeconds(1.0);
  Child("root/btn_close")->GetComponent<Button>()->Press();
  runtime.Step(2);
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(heard, std::vector<std::string>{"hidden"});
}

}  // namespace
