#include "platform/sdk/AdPlaceholderView.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/sdk/SdkFixture.h"
#include "tests/support/BuildDir.h"

using namespace Engine;
using namespace Engine::Sdk;

namespace {

// The generated UI sprite kit from the build folder, by asset path.
std::shared_ptr<Sprite> KitSprite(const std::string& path) {
  // Swaps the asset root for the build folder: "Assets/ui/a.png" is read from
  // "generated-assets/ui/a.png". A path outside that root, or a file that cannot be loaded, gives
  // null, which the sprite test below then reports.
  const std::string prefix = "Assets/";
  if (path.rfind(prefix, 0) != 0) return nullptr;
  auto texture =
      Texture::FromFile((TestSupport::BuildDir() / "generated-assets" / path.substr(prefix.size())).string());
  return texture ? Sprite::Create(texture) : nullptr;
}

class AdPlaceholderViewTest : public SdkFixture {
 protected:
  AdPlaceholderViewTest() {
    // Three seconds sets both the first countdown text and the waiting times used in the tests.
    Settings({{"stand_ins", {{"orrin", {{"reward_seconds", 3.0}}}}}});
    auto& events = Orrin::Events();
    events.rewardedClicked.AddListener([this](const std::string&, const AdInfo&) { heard.push_back("clicked"); });
    events.rewardedReceivedReward.AddListener(
        [this](const std::string&, const AdReward&, const AdInfo&) { heard.push_back("reward"); });
    events.rewardedHidden.AddListener([this](const std::string&, const AdInfo&) { heard.push_back("hidden"); });
    RenderAssets::SetSpriteLoader(KitSprite);
  }
  // The loader is shared by the whole process, so it is taken out again before the next test.
  ~AdPlaceholderViewTest() override { RenderAssets::SetSpriteLoader(nullptr); }
  // Looked up afresh on each call, because the view appears and disappears during a test and a
  // kept pointer could outlive its node. Null means that no ad is on screen.
  Node* View() { return runtime.Runtime().FindNode(AdPlaceholderView::RootName); }
  Node* Child(const char* path) { return View() ? View()->Find(path) : nullptr; }
  // Call this only while the view is up: the child is used without a null check.
  std::string Countdown() { return Child("root/countdown")->GetComponent<Text>()->GetText(); }

  std::unique_ptr<Display> display = Display::Open({.offscreen = true, .width = 1080, .height = 1920});
  // Declared after the display it points to, so it is destroyed first.
  std::unique_ptr<UiSystem> ui = std::make_unique<UiSystem>(display.get());
  std::vector<std::string> heard;
};

TEST_F(AdPlaceholderViewTest, AShownRewardedAdCoversTheScreenCountsDownAndClosesOnItsButton) {
  Orrin::LoadRewardedAd("unit");
  runtime.StepSeconds(1.1);
  Orrin::ShowRewardedAd("unit");
  runtime.StepSeconds(0.2);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetComponent<Canvas>()->SortingLayerName(), "TopLayer");
  // At most 0.2 of the 3 seconds have passed, and the remaining 2.8 or so must still read as 3.
  EXPECT_EQ(Countdown(), "Reward in 3");

  // A tap on the ad reports a click but leaves the view open, as the steps that follow rely on it.
  Child("root/btn_ad")->GetComponent<Button>()->Press();
  runtime.StepSeconds(3.0);
  EXPECT_EQ(Countdown(), "Reward earned");
  Child("root/btn_close")->GetComponent<Button>()->Press();
  runtime.Step(2);
  EXPECT_EQ(View(), nullptr);
  // The reward comes before the hiding, so a listener for the hidden event can already know
  // whether a reward was earned.
  EXPECT_EQ(heard, (std::vector<std::string>{"clicked", "reward", "hidden"}));
}

TEST_F(AdPlaceholderViewTest, ClosingBeforeTheCountdownEndsForfeitsTheReward) {
  Orrin::LoadRewardedAd("unit");
  runtime.StepSeconds(1.1);
  Orrin::ShowRewardedAd("unit");
  // Only about one of the three seconds has run when the ad is closed, so "reward" must be missing
  // from the list.
  runtime.StepSeconds(1.0);
  Child("root/btn_close")->GetComponent<Button>()->Press();
  runtime.Step(2);
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(heard, std::vector<std::string>{"hidden"});
}

TEST_F(AdPlaceholderViewTest, EveryPartOfThePlaceholderIsDrawnWithAKitSprite) {
  Orrin::LoadRewardedAd("unit");
  runtime.StepSeconds(1.1);
  Orrin::ShowRewardedAd("unit");
  runtime.StepSeconds(0.2);
  ASSERT_NE(View(), nullptr);
  auto images = View()->GetComponentsInChildren<Image>();
  // Stops here if few images are found; the loop below would pass on an empty list.
  ASSERT_GE(images.size(), 5u);  // backdrop, panel, ribbon, picture, countdown pill, close button
  for (Image* image : images) EXPECT_NE(image->GetSprite(), nullptr) << image->GetNode()->Name();
  // Only the ad itself and its close button take taps.
  std::vector<std::string> tappable;
  for (Image* image : images)
    if (image->RaycastTarget()) tappable.push_back(image->GetNode()->Name());
  // Taps elsewhere must not count, and the order follows the order in which the images are
  // returned.
  EXPECT_EQ(tappable, (std::vector<std::string>{"btn_ad", "btn_close"}));

  runtime.Step(2);
  auto shots = TestSupport::BuildDir() / "screenshots";
  // Succeeds as well when the folder is already there from an earlier run. The picture is left in
  // the build folder.
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(display->SaveScreenshot((shots / "ad-placeholder-rewarded.png").string()));
}

}  // namespace
