#pragma once
// Splitting one piece of pixel work over a few threads: the caller's thread takes part and the
// call returns when every item is done. For work on plain buffers only (decoding, scaling),
// never on game state.
//
//   Parallel::For(bands, Parallel::Threads(), [&](std::size_t band) { DecodeBand(band); });
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace Engine::Parallel {

// The threads worth using for one piece of work on this machine (at most 8).
inline int Threads() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

// The threads worth using for work on `pixels` pixels: one more for each quarter of a million or
// so, since starting a thread costs about as much as a small picture's whole work.
inline int ThreadsFor(std::size_t pixels) {
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(Threads()), 1 + pixels / (1 << 18)));
}

// Runs body(i) for every i in [0, count) on up to `threads` threads.
template <class Body>
void For(std::size_t count, int threads, Body&& body) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) body(i);
  };
  std::vector<std::thread> helpers;
  const std::size_t extra = std::min(count, static_cast<std::size_t>(std::max(1, threads))) - (count > 0 ? 1 : 0);
  for (std::size_t i = 0; i < extra; ++i) helpers.emplace_back(work);
  work();
  for (auto& t : helpers) t.join();
}

}  // namespace Engine::Parallel
