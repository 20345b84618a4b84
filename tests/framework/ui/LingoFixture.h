#pragma once
// The application object with the resource kit (the default package in editor-simulate mode, so
// the committed term tables) and the localisation kit as start-up makes them, on a device that
// reports "en-US" unless a test says otherwise.
#include "framework/core/App.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/LingoPackage.h"
#include "tests/support/DefaultPackageApp.h"
#include "tests/support/ScopedEnv.h"

namespace LingoTest {

class AppFixture : public TestSupport::DefaultPackageApp {
 protected:
  Loom::KitMakers Kits() const override { return {.res = &Loom::ResKit::Maker(), .lingo = &Loom::LingoKit::Maker()}; }

  void TearDown() override {
    Loom::LingoPackage::SetTableSource(nullptr);
    Loom::LingoPackage::SetCurrentLanguage("en");
    DefaultPackageApp::TearDown();
  }

  // A new process on the same data folder, on a device that reports this language.
  void RestartOnDevice(const char* languageTag) {
    deviceLanguage.Set(languageTag);
    Restart();
  }
  Loom::LingoKit& Lingo() { return *Loom::App::Lingo(); }

  TestSupport::ScopedEnv deviceLanguage{"MARIGOLD_LANGUAGE", "en-US"};
};

}  // namespace LingoTest
