#pragma once
// The main thread's work queue. Worker threads (HTTP, sockets) post completions here;
// the frame loop drains it once per frame. Post is safe from any thread.
#include <cstddef>
#include <functional>

namespace Engine::MainThread {

void Post(std::function<void()> work);
// Runs everything queued before the call, on the calling thread; work queued meanwhile waits for the next drain.
std::size_t Drain();
std::size_t Pending();
// The thread that runs the frame loop; set by the runtime.
void MarkCurrentAsMain();
bool IsMain();

}  // namespace Engine::MainThread
