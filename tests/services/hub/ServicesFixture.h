#pragma once
// The outside services on their stand-ins: a runtime on the virtual clock in a fresh data folder,
// the application object's kits, quick stand-in knobs, a built-in folder with a settings asset,
// and every log line of LogKit. Restart() is a new process on the same data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/GameSetting.h"
#include "game/data/PlayerDataManager.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "platform/sdk/StandIn.h"
#include "services/analytics/GannetObjectScript.h"
#include "services/hub/ThirdSDK.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

class ServicesFixture : public ::testing::Test {
 public:
  struct Logger : Loom::ILogger {
    std::vector<std::string> lines;
    void Log(std::string_view m) override { lines.push_back("I " + std::string(m)); }
    void Warning(std::string_view m) override { lines.push_back("W " + std::string(m)); }
    void Error(std::string_view m) override { lines.push_back("E " + std::string(m)); }
    void Exception(const std::exception& e) override { lines.push_back(std::string("X ") + e.what()); }
  };

 protected:
  ServicesFixture() {
    builtin.Write("Resources/GameSetting.json",
                  R"({"cdnUrl": "https://cdn.example", "cdnUrlFallback": "https://cdn2.example",
                      "builtinInfo": [{"key": "MainlineGeneration", "value": "7"}]})");
    Engine::Paths::SetBuiltinPath(builtin.Path());
    Engine::Settings::OverrideForTests(BaseSettings());
    Boot();
  }
  ~ServicesFixture() override {
    Third::ThirdSDK::ResetForTests();
    Loom::App::SetStartUpLogger(nullptr);
    Loom::LogKit::SetLogger(nullptr);
    Engine::Settings::Reload();
    Engine::Paths::SetBuiltinPath({});
  }

  // Identifiers and quick knobs: every stand-in answers within a second.
  static nlohmann::json BaseSettings() {
    return nlohmann::json::parse(R"({
      "sdk": {
        "orrin": {"banner_unit": "b0b0b0b0b0b0b0b0", "interstitial_unit": "i1i1i1i1i1i1i1i1",
                  "rewarded_unit": "r2r2r2r2r2r2r2r2"},
        "corvane": {"app_id": "c0c0c0c0-0000-4000-8000-000000000000",
                    "banner_320x50": "c1c1c1c1-0000-4000-8000-000000000000",
                    "interstitial_video": "c2c2c2c2-0000-4000-8000-000000000000",
                    "rewarded_video": "c3c3c3c3-0000-4000-8000-000000000000"},
        "gannet": {"dev_key": "DEVKEY-secret-1", "app_id": "com.example.game"},
        "lumo": {"app_id": 77, "upload_url": "https://events.example/c/e/"}
      },
      "stand_ins": {
        "pellard": {"dependency_delay": 0.2},
        "orrin": {"init_delay": 0.5, "load_latency": 1.0, "show_delay": 0.1, "banner_refresh": 1000},
        "corvane": {"bid_delay": 0.3},
        "quill": {"init_delay": 0.1}
      }
    })");
  }
  static void Settings(const nlohmann::json& patch) {
    auto root = Engine::Settings::Root();
    root.merge_patch(patch);
    Engine::Settings::OverrideForTests(root);
  }

  // The application object with its kits, and the scene's attribution component.
  void Boot() {
    Third::ThirdSDK::ResetForTests();
    Loom::GameSettingData::Reload();
    logger = std::make_shared<Logger>();
    Loom::App::SetStartUpLogger(logger);
    Loom::App::SetLaunchProcedure(std::nullopt);
    app = Engine::Node::Create("App");
    app->AddComponent<Loom::App>("Marigold");
    Marigold::PlayerDataManager::Instance().Initialize();
  }
  void AddAttribution() {
    attribution = Engine::Node::Create("GannetObject");
    attribution->AddComponent<Third::GannetObjectScript>();
  }
  // A new process on the same data folder.
  void Restart() {
    runtime.Restart();
    Boot();
  }

  int CountLogs(std::string_view text) const {
    return static_cast<int>(std::count_if(logger->lines.begin(), logger->lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  // Lines of a channel log whose "event" is the name.
  static int CountEvents(std::string_view channel, std::string_view name) {
    int count = 0;
    for (const auto& line : Engine::Sdk::ReadChannel(channel))
      if (line.value("event", "") == name) ++count;
    return count;
  }

  TestSupport::TempDir builtin;
  TestSupport::TestRuntime runtime;
  std::shared_ptr<Logger> logger;
  Engine::NodePtr app;
  Engine::NodePtr attribution;
};
