/*
 * Starts an application object on the test runtime and waits until its default package is ready.
 * The kit makers, logger and launch procedure are static settings of the application, so SetUp
 * must make them before Start creates the component.
 */
#include "tests/support/DefaultPackageApp.h"

#include "framework/core/App.h"
#include "framework/res/ResKit.h"
#include "platform/core/Node.h"

namespace TestSupport {
namespace {

// The launch procedure: nothing to do.
struct Idle : Loom::FsmState<Loom::App> {};

}  // namespace

Loom::KitMakers DefaultPackageApp::Kits() const { return {.res = &Loom::ResKit::Maker()}; }

void DefaultPackageApp::SetUp() {
  Loom::App::SetKitMakers(Kits());
  Loom::App::SetStartUpLogger(logs.Get());
  Loom::App::SetLaunchProcedure(Loom::App::Procedures::StateType::Of<Idle>());
  Start();
}

void DefaultPackageApp::TearDown() {
  Loom::App::SetStartUpLogger(nullptr);
  Loom::App::SetLaunchProcedure(std::nullopt);
}

void DefaultPackageApp::Start() {
  Engine::Node::Create("App")->AddComponent<Loom::App>("Marigold");
  auto* res = Loom::App::Res();
  ASSERT_NE(res, nullptr);
  auto init = res->InitSimulatePackage("DefaultPackage");
  ASSERT_NE(init, nullptr);
  // The step limit turns an initialisation that does not finish into a test failure.
  ASSERT_TRUE(runtime.StepUntil([&] { return init->IsDone(); }, 600));
  res->SetDefaultPackage(res->TryGetPackage("DefaultPackage"));
  ASSERT_NE(res->DefaultPackage(), nullptr);
}

// Relies on the static settings from SetUp, which it does not make again.
void DefaultPackageApp::Restart() {
  runtime.Restart();
  Start();
}

}  // namespace TestSupport
