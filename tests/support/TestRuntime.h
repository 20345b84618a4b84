#pragma once
// A runtime on the virtual clock in a fresh temporary data folder: what every engine-level test
// stands on. Frames advance only through Step().
#include <functional>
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
  // Steps frames until `done` holds, at most `maxFrames`; between frames, worker threads (HTTP
  // transfers, sockets) get a millisecond of real time. False when it never held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 5000);
  // Destroys the runtime and starts a new one on the same data folder, as a restart would.
  void Restart();

 private:
  TempDir _data;
  std::unique_ptr<Engine::Runtime> _runtime;
};

}  // namespace TestSupport
