#pragma once
// The application object ("Marigold") on the test runtime, with the resource kit on the default
// package in editor-simulate mode (the committed and the generated assets) and a launch procedure
// that does nothing, so that a test meets the kits as start-up leaves them.
#include <gtest/gtest.h>

#include "framework/core/KitMaker.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRuntime.h"

namespace TestSupport {

class DefaultPackageApp : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The kits the application object makes: the resource kit alone unless a fixture wants more.
  virtual Loom::KitMakers Kits() const;

  // Makes the application object and gives the resource kit its default package.
  void Start();
  // A new process on the same data folder.
  void Restart();

  LogCapture logs;
  TestRuntime runtime;
};

}  // namespace TestSupport
