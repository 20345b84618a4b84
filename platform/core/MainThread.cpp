/*
 * Hands work from other threads to the thread that calls Drain, through a queue guarded by one
 * mutex; posting also wakes a thread blocked in WaitForWork. The main-thread checks compare
 * against a stored thread id, which starts as the thread that initialised this code and is
 * replaced by MarkCurrentAsMain.
 */
#include "platform/core/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Log.h"

namespace Engine::MainThread {
namespace {
std::mutex g_mutex;
std::condition_variable g_posted;
std::deque<std::function<void()>> g_queue;
std::thread::id g_mainId = std::this_thread::get_id();
}  // namespace

void Post(std::function<void()> work) {
  {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(work));
  }
  g_posted.notify_one();
}

bool WaitForWork(double seconds) {
  std::unique_lock lock(g_mutex);
  // The predicate covers work queued before the wait as well as spurious wake-ups.
  return g_posted.wait_for(lock, std::chrono::duration<double>(seconds), [] { return !g_queue.empty(); });
}

std::size_t Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    // Taking the whole queue lets the work run unlocked, so it may call Post itself without
    // deadlock.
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
    // Work that threw counts too.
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
