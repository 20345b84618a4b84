// The kits of the libraries above the core, made by their makers at their places in the
// application object's start-up, frame and teardown orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/App.h"
#include "framework/net/HttpKit.h"
#include "framework/net/MailKit.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIKit.h"
#include "platform/core/Node.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRuntime.h"

namespace {

using Loom::App;
using Log = std::vector<std::string>;

// The kit's own maker, with what App asks of it written down.
template <class Kit>
class RecordingMaker : public Loom::IKitMaker<Kit> {
 public:
  RecordingMaker(std::string name, Loom::IKitMaker<Kit>& real, Kit* (*published)(), Log& log)
      : _name(std::move(name)), _real(real), _published(published), _log(log) {}
  std::shared_ptr<Kit> Make() override {
    _log.push_back("make " + _name);
    return _real.Make();
  }
  void Init(Kit& kit, const std::shared_ptr<Loom::ILogger>& logger) override {
    _log.push_back("init " + _name + (_published() == &kit ? "" : " before it is published"));
    _real.Init(kit, logger);
  }
  void Update(Kit& kit) override {
    ++updates;
    _real.Update(kit);
  }
  void Destroy(Kit& kit) override {
    _log.push_back("destroy " + _name);
    _real.Destroy(kit);
  }
  int updates = 0;

 private:
  std::string _name;
  Loom::IKitMaker<Kit>& _real;
  Kit* (*_published)();
  Log& _log;
};

class KitMakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App::SetStartUpLogger(logs.Get());
    App::SetLaunchProcedure(std::nullopt);
  }
  void TearDown() override {
    if (appNode && !appNode->IsDestroyed()) Engine::Destroy(appNode.get());
    runtime.Step();
    App::SetKitMakers({});
    App::SetStartUpLogger(nullptr);
  }
  void Start() {
    appNode = Engine::Node::Create("App");
    appNode->AddComponent<App>("Marigold");
  }

  Log log;
  RecordingMaker<Loom::ResKit> res{"res", Loom::ResKit::Maker(), &App::Res, log};
  RecordingMaker<Loom::UIKit> ui{"ui", Loom::UIKit::Maker(), &App::UI, log};
  RecordingMaker<Loom::HttpKit> http{"http", Loom::HttpKit::Maker(), &App::Http, log};
  RecordingMaker<Loom::LingoKit> lingo{"lingo", Loom::LingoKit::Maker(), &App::Lingo, log};
  RecordingMaker<Loom::MailKit> mail{"mail", Loom::MailKit::Maker(), &App::Mail, log};
  TestSupport::TestRuntime runtime;
  TestSupport::LogCapture logs;
  Engine::NodePtr appNode;
};

TEST_F(KitMakerTest, KitsAreMadeInTheirOrderPublishedBeforeTheirInitUpdatedAndTornDownWhereTheyBelong) {
  App::SetKitMakers({.res = &res, .ui = &ui, .http = &http, .lingo = &lingo, .mail = &mail});
  Start();
  EXPECT_EQ(log, (Log{"make res", "init res", "make ui", "init ui", "make http", "init http", "make lingo",
                      "init lingo", "make mail", "init mail"}));

  runtime.Step(3);
  EXPECT_EQ(ui.updates, 3);  // the UI kit alone is driven every frame
  EXPECT_EQ(res.updates + http.updates + lingo.updates + mail.updates, 0);

  log.clear();
  Engine::Destroy(appNode.get());
  runtime.Step();
  EXPECT_EQ(log, Log{"destroy res"});  // the resource kit alone gets a teardown
}

TEST_F(KitMakerTest, AKitWithoutAMakerIsAbsentAndTheOthersStillStart) {
  App::SetKitMakers({.res = &res, .lingo = &lingo});
  Start();
  EXPECT_EQ(log, (Log{"make res", "init res", "make lingo", "init lingo"}));
  EXPECT_EQ(App::UI(), nullptr);
  EXPECT_EQ(App::Http(), nullptr);
  EXPECT_EQ(App::Mail(), nullptr);
  EXPECT_NE(App::Lingo(), nullptr);
  runtime.Step();
  EXPECT_EQ(ui.updates, 0);
}

}  // namespace
