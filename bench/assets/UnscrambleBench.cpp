// Unscrambling a bundle in place against copying the same buffer with memcpy: the scheme is one
// pass over the bytes, so it should run at memory speed (goal: at least 0.8 of memcpy).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "framework/res/HTXOR.h"

namespace {

std::string Buffer(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + 7);
  return bytes;
}

void BM_Unscramble(benchmark::State& state) {
  std::string bytes = Buffer(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    Loom::DecryptoHTXOR::XORBytes(bytes, 0x5a, 0xc3);
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_Memcpy(benchmark::State& state) {
  const std::string source = Buffer(static_cast<std::size_t>(state.range(0)));
  std::string target(source.size(), '\0');
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// 64 KiB (in cache), 1 MiB (a typical bundle), 32 MiB (beyond the caches).
BENCHMARK(BM_Unscramble)->Arg(64 << 10)->Arg(1 << 20)->Arg(32 << 20);
BENCHMARK(BM_Memcpy)->Arg(64 << 10)->Arg(1 << 20)->Arg(32 << 20);

}  // namespace

BENCHMARK_MAIN();
