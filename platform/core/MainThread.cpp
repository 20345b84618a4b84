#include "platform/core/MainThread.h"

#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include <cstdlib>
#include <exception>
#include <string>

namespace Engine::MainThread {
namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_queue;
std::thread::id g_mainId = std::this_thread::get_id();
}  // namespace

void Post(std::function<void()> work) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(work));
}

std::size_t Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    batch.swap(g_queue);
  }
  std::size_t ran = 0;
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      LogError(std::string("main-thread work threw: ") + e.what());
    } catch (...) {
      LogError("main-thread work threw an unknown exception");
    }
    ++ran;
  }
  return ran;
}

std::size_t Pending() {
  std::lock_guard lock(g_mutex);
  return g_queue.size();
}

void MarkCurrentAsMain() { g_mainId = std::this_thread::get_id(); }
bool IsMain() { return std::this_thread::get_id() == g_mainId; }

void AssertMain(const char* what) {
  if (IsMain()) return;
  LogError(std::string(what) + " used off the main thread");
  std::abort();
}

}  // namespace Engine::MainThread
