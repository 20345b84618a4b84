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
// Blocks until work is queued or `seconds` have passed; whether work is queued. For a thread that
// has nothing to do but wait for completions (the frame loop never waits here).
bool WaitForWork(double seconds);
// The thread that runs the frame loop; set by the runtime.
void MarkCurrentAsMain();
bool IsMain();
// Stops the program, naming `what`, when called on another thread than the main one.
void AssertMain(const char* what);

}  // namespace Engine::MainThread

// Debug builds (NDEBUG not defined) check that main-thread-only code runs on the main thread:
// the node tree, the preference store, the event bus and the UI kit. Release builds skip it.
#ifndef NDEBUG
#define ENGINE_ASSERT_MAIN_THREAD(what) ::Engine::MainThread::AssertMain(what)
#else
#define ENGINE_ASSERT_MAIN_THREAD(what) ((void)0)
#endif
