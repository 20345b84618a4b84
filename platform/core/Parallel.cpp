#include "platform/core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace Engine::Parallel {
namespace {

// One call of For: its items, the next one to take and how many are done.
struct Job {
  std::size_t count;
  void (*body)(void*, std::size_t);
  void* context;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};

  void Work() {
    for (std::size_t i = next++; i < count; i = next++) {
      body(context, i);
      if (++done == count) done.notify_all();
    }
  }
};

// Helper threads, started as work first asks for them. A helper takes a share of a job offered
// to it; a share taken after its job ran out finds no item and touches nothing of the caller's.
// The pool lives until the process ends, its threads waiting for work, so exit never waits.
class Pool {
 public:
  void Offer(const std::shared_ptr<Job>& job, int helpers) {
    {
      std::lock_guard lock(_mutex);
      StartHelpers(static_cast<std::size_t>(helpers) + _tasksOut);
      for (int i = 0; i < helpers; ++i) _shares.push_back(job);
    }
    // One helper a share: waking every helper for a share or two costs more than the share.
    for (int i = 0; i < helpers; ++i) _wake.notify_one();
  }
  void Start(std::function<void()> work) {
    {
      std::lock_guard lock(_mutex);
      _tasks.push_back(std::move(work));
      ++_tasksOut;
      // As many helpers as For may ask for stay free of the tasks.
      StartHelpers(static_cast<std::size_t>(std::max(1, Threads() - 1)) + _tasksOut);
    }
    _wake.notify_one();
  }

 private:
  void StartHelpers(std::size_t count) {
    for (; _started < count; ++_started) std::thread([this] { Serve(); }).detach();
  }
  void Serve() {
    for (;;) {
      std::shared_ptr<Job> job;
      std::function<void()> task;
      {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [this] { return !_shares.empty() || !_tasks.empty(); });
        if (!_shares.empty()) {
          job = std::move(_shares.front());
          _shares.pop_front();
        } else {
          task = std::move(_tasks.front());
          _tasks.pop_front();
        }
      }
      if (job) {
        job->Work();
        continue;
      }
      task();
      task = nullptr;
      std::lock_guard lock(_mutex);
      --_tasksOut;
    }
  }

  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::shared_ptr<Job>> _shares;
  std::deque<std::function<void()>> _tasks;
  std::size_t _tasksOut = 0;  // started and not finished
  std::size_t _started = 0;
};

Pool& Helpers() {
  static Pool* pool = new Pool;  // never destroyed: its threads may still wait on it at exit
  return *pool;
}

}  // namespace

int Threads() {
  static const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  return threads;
}

int ThreadsFor(std::size_t pixels) {
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(Threads()), 1 + pixels / (1 << 16)));
}

void Start(std::function<void()> work) { Helpers().Start(std::move(work)); }

namespace Detail {

void Run(std::size_t count, int threads, void (*body)(void*, std::size_t), void* context) {
  if (count == 0) return;
  auto job = std::make_shared<Job>();
  job->count = count;
  job->body = body;
  job->context = context;
  const int helpers = static_cast<int>(std::min(count, static_cast<std::size_t>(std::max(1, threads)))) - 1;
  if (helpers > 0) Helpers().Offer(job, helpers);
  job->Work();
  for (std::size_t done = job->done; done < count; done = job->done) job->done.wait(done);
}

}  // namespace Detail
}  // namespace Engine::Parallel
