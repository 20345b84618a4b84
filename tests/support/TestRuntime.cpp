/*
 * Owns a test's engine runtime: the data path is redirected and the preferences reloaded before
 * the runtime is created, and a restart drops the old runtime before making the next.
 */
#include "tests/support/TestRuntime.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"

namespace TestSupport {

TestRuntime::TestRuntime() {
  Engine::Paths::SetPersistentDataPath(_data.Path());
  Engine::Prefs::Reload();
  _runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{.virtualClock = true});
}

TestRuntime::~TestRuntime() { _runtime.reset(); }

void TestRuntime::StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9))); }

bool TestRuntime::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) {
    Step();
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

void TestRuntime::Restart() {
  _runtime.reset();
  Engine::Prefs::Reload();
  _runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{.virtualClock = true});
}

}  // namespace TestSupport
