#include "tests/support/TestRuntime.h"

#include <cmath>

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

void TestRuntime::Restart() {
  _runtime.reset();
  Engine::Prefs::Reload();
  _runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{.virtualClock = true});
}

}  // namespace TestSupport
