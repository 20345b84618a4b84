#pragma once
// A small deterministic random source (SplitMix64): the same seed gives the same content on
// every machine, unlike the standard distributions whose results differ between libraries.
#include <cstdint>
#include <vector>

namespace ContentGen {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : _state(seed) {}
  // An independent stream for a sub-task, so that tasks can run in any order.
  Rng Fork(std::uint64_t salt) const { return Rng(_state * 0x9E3779B97F4A7C15ULL + salt * 0xBF58476D1CE4E5B9ULL); }

  std::uint64_t Next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  // Uniform integer in [lo, hi].
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
  bool Chance(float p) { return Unit() < p; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Next() % items.size())];
  }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[static_cast<size_t>(Next() % i)]);
  }

 private:
  std::uint64_t _state;
};

}  // namespace ContentGen
