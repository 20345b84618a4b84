#pragma once
// Splitting one piece of pixel work over a few threads: the caller's thread takes part and the
// call returns when every item is done. The helper threads are started once and wait for work,
// so a small piece of work does not pay for starting threads. For work on plain buffers only
// (decoding, scaling), never on game state.
//
//   Parallel::For(bands, Parallel::Threads(), [&](std::size_t band) { DecodeBand(band); });
#include <cstddef>
#include <functional>
#include <type_traits>

namespace Engine::Parallel {

// The threads worth using for one piece of work on this machine (at most 8).
int Threads();

// The threads worth using for work on `pixels` pixels: one more for each 65,536 or so, since
// handing a share to a helper costs about as much as that much work.
int ThreadsFor(std::size_t pixels);

// Runs `work` on a helper thread while the caller goes on (a picture decoded ahead of its use);
// the work hands its results over itself. A helper takes the shares of For first, and there are
// helpers enough for For beside the work started.
void Start(std::function<void()> work);

namespace Detail {
void Run(std::size_t count, int threads, void (*body)(void* context, std::size_t item), void* context);
}

// Runs body(i) for every i in [0, count) on up to `threads` threads.
template <class Body>
void For(std::size_t count, int threads, Body&& body) {
  using Callable = std::remove_reference_t<Body>;
  Detail::Run(
      count, threads, [](void* context, std::size_t item) { (*static_cast<Callable*>(context))(item); },
      const_cast<void*>(static_cast<const void*>(&body)));
}

// Runs body(first, end) over the rows [0, rows) in bands of `rowsPerBand` rows, with the threads
// worth using for rows of `width` pixels, and at most `maxThreads` when it is given.
template <class Body>
void ForRowBands(int rows, int width, int rowsPerBand, Body&& body, int maxThreads = 0) {
  if (rows <= 0 || width <= 0) return;
  int threads = ThreadsFor(static_cast<std::size_t>(width) * rows);
  if (maxThreads > 0 && threads > maxThreads) threads = maxThreads;
  For(static_cast<std::size_t>((rows + rowsPerBand - 1) / rowsPerBand), threads, [&](std::size_t band) {
    const int first = static_cast<int>(band) * rowsPerBand;
    body(first, first + rowsPerBand < rows ? first + rowsPerBand : rows);
  });
}

}  // namespace Engine::Parallel
