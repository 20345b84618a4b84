#pragma once
// A runtime with the application object (local storage, the bus) and a settings asset of our own,
// on a fresh data folder; Restart() is a new process on the same folder.
#include <string>

#include <gtest/gtest.h>

#include "framework/core/App.h"
#include "framework/res/GameSetting.h"
#include "platform/core/Paths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

namespace TestSupport {

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Paths::SetBuiltinPath(builtin.Path());
    WriteSetting("http://127.0.0.1:1");
    Loom::App::SetStartUpLogger(logs.Get());
    StartApp();
  }
  void TearDown() override {
    Loom::App::SetStartUpLogger(nullptr);
    Loom::GameSettingData::Reload();
    Engine::Paths::SetBuiltinPath({});
  }
  // The settings asset: built-in catalogue generation "12", language generation "30".
  void WriteSetting(const std::string& cdnUrl) {
    builtin.Write("Resources/GameSetting.json",
                  R"({"builtinInfo": [{"key": "MainlineGeneration", "value": "12"},
                                      {"key": "LanguageDBGeneration", "value": "30"}],
                      "cdnUrl": ")" +
                      cdnUrl + "\"}");
    Loom::GameSettingData::Reload();
  }
  void StartApp() { Engine::Node::Create("App")->AddComponent<Loom::App>("Marigold"); }
  void Restart() {
    runtime.Restart();
    Loom::GameSettingData::Reload();
    StartApp();
  }
  Loom::LocalStorageKit& Storage() { return *Loom::App::LocalStorage(); }

  TempDir builtin;
  TestRuntime runtime;
  LogCapture logs;
};

}  // namespace TestSupport
