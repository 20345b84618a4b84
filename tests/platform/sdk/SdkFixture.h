#pragma once
// A runtime on the virtual clock with fresh stand-ins; knobs are patched into the settings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Settings.h"
#include "platform/sdk/StandIn.h"
#include "tests/support/TestRuntime.h"

class SdkFixture : public ::testing::Test {
 protected:
  SdkFixture() {
    Engine::Settings::OverrideForTests(nlohmann::json::object());
    Engine::Sdk::ResetForTests();
  }
  ~SdkFixture() override {
    Engine::Sdk::ResetForTests();
    Engine::Settings::Reload();
  }
  // Merges the patch into the settings ({"stand_ins": {"orrin": {"fill_rate": 0}}}).
  static void Settings(const nlohmann::json& patch) {
    auto root = Engine::Settings::Root();
    root.merge_patch(patch);
    Engine::Settings::OverrideForTests(root);
  }

  TestSupport::TestRuntime runtime;
};
