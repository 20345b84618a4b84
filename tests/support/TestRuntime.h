#pragma once
// A runtime on the virtual clock in a fresh temporary data folder: what every engine-level test
// stands on. Frames advance only through Step().
#include <memory>

#include "platform/core/Runtime.h"
#include "tests/support/TempDir.h"

namespace TestSupport {

class TestRuntime {
 public:
  TestRuntime();
  ~TestRuntime();

  Engine::Runtime& Runtime() { return *_runtime; }
  const TempDir& DataDir() const { return _data; }
  // Steps frames at 60 per second.
  void Step(int frames = 1) { _runtime->Step(frames, 1.0f / 60.0f); }
  void StepSeconds(double seconds);
  // Destroys the runtime and starts a new one on the same data folder, as a restart would.
  void Restart();

 private:
  TempDir _data;
  std::unique_ptr<Engine::Runtime> _runtime;
};

}  // namespace TestSupport
