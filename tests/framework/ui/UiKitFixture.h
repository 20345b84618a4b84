#pragma once
// The application object with the UI kit on the virtual clock: the scene objects "UIRoot",
// "UIRoot/Root" (a canvas seen through the UI camera) and "UIRoot/UICamera", the UI system (input
// and raycasts, no display), and view templates read from tests/data/framework_ui.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/App.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "platform/core/Device.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/UiRoot.h"

namespace UiKitTest {

// Templates from the test data folder by file name; an async load takes `asyncFrames` frames.
class FileTemplateSource : public Loom::IUITemplateSource {
 public:
  Engine::NodePtr Load(const std::string& path) override {
    ++loads[path];
    std::ifstream in(std::filesystem::path(MARIGOLD_FRAMEWORK_UI_TEST_DATA) / path);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    return Engine::TemplateLoader::LoadText(text.str(), path);
  }
  Engine::Task<Engine::NodePtr> LoadAsync(std::string path) override {
    int frames = asyncFrames;
    for (int i = 0; i < frames; ++i) co_await Engine::NextFrame();
    if (failAsync) throw std::runtime_error("load failed: " + path);
    Engine::NodePtr prefab = Load(path);
    co_return prefab;
  }
  void Release(const std::string& tag) override { ++releases[tag]; }

  int asyncFrames = 2;
  bool failAsync = false;
  std::map<std::string, int> loads;
  std::map<std::string, int> releases;
};

class Fixture {
 public:
  Fixture() {
    Engine::Device::SetScreenSize(1080, 1920);
    Engine::Input::Reset();
    Loom::RegisterUiComponents();
    ui = std::make_unique<Engine::UiSystem>(nullptr);
    TestSupport::UiRoot made = TestSupport::MakeUiRoot();
    uiRoot = made.canvas;
    camera = made.camera;
    Loom::App::SetKitMakers({.ui = &Loom::UIKit::Maker()});
    Loom::App::SetLaunchProcedure(std::nullopt);
    Loom::App::SetStartUpLogger(log.Get());
    Engine::NodePtr appNode = Engine::Node::Create("App");
    appNode->AddComponent<Loom::App>();
    Kit().SetTemplateSource(source);
    rt.Step();
  }
  ~Fixture() {
    if (Loom::App::UI()) Loom::App::UI()->CloseAll();
    rt.Step();
    ui.reset();
    Engine::Input::Reset();
    Loom::App::SetStartUpLogger(nullptr);
  }

  Loom::UIKit& Kit() { return *Loom::App::UI(); }
  void Step(int frames = 1) { rt.Step(frames); }
  // Screen point (pixels, y up) of a canvas point from the screen centre.
  static Engine::Vec2 Screen(Engine::Vec2 canvasPoint) { return Engine::Vec2{540, 960} + canvasPoint; }

  Engine::Node* uiRoot = nullptr;
  Engine::Camera* camera = nullptr;
  std::shared_ptr<FileTemplateSource> source = std::make_shared<FileTemplateSource>();
  TestSupport::TestRuntime rt;
  TestSupport::LogCapture log;
  std::unique_ptr<Engine::UiSystem> ui;
};

}  // namespace UiKitTest
