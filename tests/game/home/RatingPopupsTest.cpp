// The game's own rating prompt, offscreen with its templates from the asset folder: each path
// through the popups appends its records to the rating history, and only a confirmed written
// feedback opens the feedback mail.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/App.h"
#include "framework/net/MailKit.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "game/data/PlayerDataManager.h"
#include "game/home/RateModel.h"
#include "game/home/RatingPopups.h"
#include "platform/core/Device.h"
#include "platform/core/Template.h"
#include "platform/render/Display.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/AssetTemplates.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/UiRoot.h"

namespace {

using Loom::App;
using Marigold::GoodThanksPopup;
using Marigold::RateModel;
using Marigold::RatingUsLowScorePopup;
using Marigold::RatingUsPopup;

// Runs the popups with only a UI kit and a mail kit made for the app. The player stands at level 3
// with a freshly initialized rating history, so answers are recorded at level 2, the last level
// won.
class RatingPopupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loom::RegisterUiComponents();
    display = Engine::Display::Open({.offscreen = true, .width = 1080, .height = 1920});
    ASSERT_NE(display, nullptr);
    ui = std::make_unique<Engine::UiSystem>(display.get());
    TestSupport::MakeUiRoot();
    // The mail kit is needed because confirmed written feedback is sent by opening a mail address.
    App::SetKitMakers({.ui = &Loom::UIKit::Maker(), .mail = &Loom::MailKit::Maker()});
    App::SetLaunchProcedure(std::nullopt);
    App::SetStartUpLogger(logs.Get());
    appNode = Engine::Node::Create("App");
    appNode->AddComponent<App>("Marigold");
    App::UI()->SetTemplateSource(std::make_shared<TestSupport::AssetTemplates>());
    rt.Step();
    Marigold::PlayerDataManager::Instance().Initialize();
    Marigold::PlayerDataManager::Instance().SetCurrMainlineLevel(3);
    // Comes after the player data is ready, and leaves the seed record at index 0 that Recorded
    // skips.
    RateModel::Instance().Initialize();
    Engine::Device::ClearOpenedUrls();
  }
  // The views go first, then the app, with a frame after each so that the removal is carried out.
  // The UI system is released before the display it was built on, and the logger pointer is
  // cleared before the fixture's log goes away.
  void TearDown() override {
    App::UI()->CloseAll();
    rt.Step();
    Engine::Destroy(appNode.get());
    rt.Step();
    ui.reset();
    App::SetKitMakers({});
    App::SetStartUpLogger(nullptr);
  }
  // The stars of every record after the seed.
  static std::vector<int> Recorded() {
    std::vector<int> stars;
    const auto& history = RateModel::Instance().rateLocalDatas;
    for (std::size_t i = 1; i < history.size(); ++i) stars.push_back(history[i].starCount);
    return stars;
  }
  template <class T>
  static T* Open() {
    // Only looks the view up and opens nothing; null means that no T is open.
    return App::UI()->GetUI<T>();
  }
  static void Press(Loom::UIBase* view, const std::string& path) {
    auto* button = view->FindChildComponent<Engine::Button>(path);
    ASSERT_NE(button, nullptr) << path;
    // Presses the button directly, with no pointer and no frame, so the caller has to step time
    // before looking at the result.
    button->Press();
  }
  // Opens the first popup and runs two frames before handing it out. The result can be null, so
  // callers assert on it.
  RatingUsPopup* Prompt() {
    App::UI()->OpenSync<RatingUsPopup>();
    rt.Step(2);
    return Open<RatingUsPopup>();
  }

  std::unique_ptr<Engine::Display> display;
  std::unique_ptr<Engine::UiSystem> ui;
  TestSupport::TestRuntime rt;
  TestSupport::LogCapture logs;
  Engine::NodePtr appNode;
};

TEST_F(RatingPopupsTest, FiveStarsThankThePlayerAndTheNextAnswerIsTheStoreReview) {
  auto* prompt = Prompt();
  ASSERT_NE(prompt, nullptr);
  prompt->OnGiveStarNum(5);
  // Sent while the first answer is still being shown. The history must end up with the 5 alone.
  prompt->OnGiveStarNum(2);  // one answer per prompt
  // The next popup comes with a delay: it is not there after 0.2 s but is there after 0.5 s. The
  // other tests' waits of 0.6 s rest on this.
  rt.StepSeconds(0.2);
  EXPECT_EQ(Open<GoodThanksPopup>(), nullptr);
  rt.StepSeconds(0.3);
  EXPECT_NE(Open<GoodThanksPopup>(), nullptr);
  EXPECT_EQ(Open<RatingUsLowScorePopup>(), nullptr);
  EXPECT_EQ(Recorded(), std::vector<int>{5});
  // The current level is 3, so the record holds 3 - 1 = 2, the levels won.
  EXPECT_EQ(RateModel::Instance().rateLocalDatas.back().level, 2);
  EXPECT_EQ(RateModel::Instance().GetRateType(), Marigold::RateType::IAR);
  // A full second after the answer, the first prompt itself must be gone.
  rt.StepSeconds(0.5);
  EXPECT_EQ(Open<RatingUsPopup>(), nullptr);
}

TEST_F(RatingPopupsTest, EveryPathAppendsItsRecords) {
  struct Case {
    const char* name;
    int firstStars;  // 0: the close button of the first popup
    int changedTo;   // 0: unchanged
    bool confirm;
    const char* feedback;
    std::vector<int> records;
    bool mail;
    bool thanks;
  };
  // The first answer is recorded at once, and closing the first popup counts as one star. In the
  // second popup only confirming adds a record, even an unchanged one, hence {3, 3}. A change to
  // five thanks the player and adds nothing, so the history keeps the 2. Mail needs both a confirm
  // and some text.
  const std::vector<Case> cases = {
      {"close", 0, 0, false, "", {1}, false, false},
      {"3 then close", 3, 0, false, "", {3}, false, false},
      {"2 changed to 5", 2, 5, false, "", {2}, false, true},
      {"3 confirmed empty", 3, 0, true, "", {3, 3}, false, false},
      {"4 changed to 2, written", 4, 2, true, "too slow", {4, 2}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cuts the history back to the seed, so that each case compares only its own records.
    RateModel::Instance().rateLocalDatas.resize(1);
    Engine::Device::ClearOpenedUrls();
    auto* prompt = Prompt();
    ASSERT_NE(prompt, nullptr);
    if (c.firstStars == 0) {
      Press(prompt, "root/btn_close");
      rt.StepSeconds(0.6);
    } else {
      Press(prompt, "root/star_content/btn_star_bg_0" + std::to_string(c.firstStars));
      rt.StepSeconds(0.6);
      auto* low = Open<RatingUsLowScorePopup>();
      ASSERT_NE(low, nullptr);
      EXPECT_EQ(low->UserGiveStar(), c.firstStars);
      if (c.changedTo) {
        Press(low, "root/star_content/btn_star_bg_0" + std::to_string(c.changedTo));
        rt.Step(2);
        // A change to five stars closes this popup, so the old pointer may no longer be used. It
        // is looked up again, and null is a proper result here.
        low = Open<RatingUsLowScorePopup>();
        if (low) {
          EXPECT_EQ(low->UserGiveStar(), c.changedTo);
        }
      }
      // The popup has already closed itself, so there is nothing left to confirm or close.
      if (!low) {
      } else if (c.confirm) {
        low->FindChildComponent<Engine::InputField>("root/input_commit_content")->SetText(c.feedback);
        Press(low, "root/btn_confirm");
      } else {
        // Leaves without confirming, which must add no record beyond the first answer.
        App::UI()->Close<RatingUsLowScorePopup>();
      }
      rt.StepSeconds(0.6);
    }
    EXPECT_EQ(Recorded(), c.records);
    // The list is checked for entries first, because back() on an empty vector is undefined.
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    const bool mailed =
        !Engine::Device::OpenedUrls().empty() && Engine::Device::OpenedUrls().back().rfind("mailto:", 0) == 0;
    EXPECT_EQ(mailed, c.mail);
    EXPECT_EQ(Open<GoodThanksPopup>() != nullptr, c.thanks);
    EXPECT_EQ(Open<RatingUsPopup>(), nullptr);
    // Closes the thanks popup or any other that is left and waits it out, so the next case starts
    // with an empty screen.
    App::UI()->CloseAll();
    rt.StepSeconds(0.6);
  }
}

}  // namespace
