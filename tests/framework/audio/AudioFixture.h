#pragma once
// The application object with the resource kit on the default package in editor-simulate mode
// (the committed and the generated assets), and the audio kit loading its clips through it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/App.h"
#include "framework/core/AudioKit.h"
#include "framework/res/ResKit.h"
#include "platform/core/Node.h"
#include "tests/framework/core/LogCapture.h"
#include "tests/support/TestRuntime.h"

namespace AudioTest {

// The launch procedure: nothing to do.
struct Idle : Loom::FsmState<Loom::App> {};

class AppFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Loom::App::SetKitMakers({.res = &Loom::ResKit::Maker()});  // clips load through the resource kit
  }
  static void TearDownTestSuite() { Loom::AudioKit::SetClipLoader(nullptr); }

  void SetUp() override {
    Loom::App::SetStartUpLogger(logs.Get());
    Loom::App::SetLaunchProcedure(Loom::App::Procedures::StateType::Of<Idle>());
    Start();
  }
  void TearDown() override {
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
  // A new process on the same data folder.
  void Restart() {
    runtime.Restart();
    Start();
  }

  TestSupport::LogCapture logs;
  TestSupport::TestRuntime runtime;
};

}  // namespace AudioTest
