#pragma once
// The application object with the resource kit (the default package in editor-simulate mode, so
// the committed term tables) and the localisation kit as start-up makes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/core/App.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/LingoPackage.h"
#include "platform/core/Node.h"
#include "tests/framework/core/LogCapture.h"
#include "tests/support/TestRuntime.h"

namespace LingoTest {

struct Idle : Loom::FsmState<Loom::App> {};

class AppFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Loom::App::SetKitMakers({.res = &Loom::ResKit::Maker(), .lingo = &Loom::LingoKit::Maker()});
  }

  void SetUp() override {
    ::setenv("MARIGOLD_LANGUAGE", "en-US", 1);
    Loom::App::SetStartUpLogger(logs.Get());
    Loom::App::SetLaunchProcedure(Loom::App::Procedures::StateType::Of<Idle>());
    Start();
  }
  void TearDown() override {
    ::unsetenv("MARIGOLD_LANGUAGE");
    Loom::LingoPackage::SetTableSource(nullptr);
    Loom::LingoPackage::SetCurrentLanguage("en");
    Loom::App::SetStartUpLogger(nullptr);
    Loom::App::SetLaunchProcedure(std::nullopt);
  }

  // Makes the application object and gives the resource kit its default package.
  void Start() {
    Engine::Node::Create("App")->AddComponent<Loom::App>("Marigold");
    auto* res = Loom::App::Res();
    ASSERT_NE(res, nullptr);
    auto init = res->InitSimulatePackage("DefaultPackage");
    ASSERT_NE(init, nullptr);
    for (int i = 0; i < 600 && !init->IsDone(); ++i) runtime.Step();
    ASSERT_TRUE(init->IsDone());
    res->SetDefaultPackage(res->TryGetPackage("DefaultPackage"));
    ASSERT_NE(res->DefaultPackage(), nullptr);
  }
  // A new process on the same data folder, on a device that reports this language.
  void RestartOnDevice(const char* languageTag) {
    ::setenv("MARIGOLD_LANGUAGE", languageTag, 1);
    runtime.Restart();
    Start();
  }
  Loom::LingoKit& Lingo() { return *Loom::App::Lingo(); }

  TestSupport::LogCapture logs;
  TestSupport::TestRuntime runtime;
};

}  // namespace LingoTest
