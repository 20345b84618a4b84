#include "platform/render/PictureMemory.h"

#include <SDL.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace Engine::PictureMemory {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kLargePage = 2 * 1024 * 1024;

// Never destroyed: SDL frees blocks up to the process's very end.
struct State {
  State() { SDL_GetOriginalMemoryFunctions(&malloc, &calloc, &realloc, &free); }
  SDL_malloc_func malloc = nullptr;
  SDL_calloc_func calloc = nullptr;
  SDL_realloc_func realloc = nullptr;
  SDL_free_func free = nullptr;
  std::mutex mutex;
  std::unordered_map<const void*, std::size_t> mapped;  // every big block, by its length
};

State& S() {
  static State* state = new State();
  return *state;
}

constexpr std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// A mapping of at least `bytes` that starts on a large page, with large pages asked for; null
// when the system has no memory to give.
void* Map(std::size_t bytes, std::size_t& length) {
  length = RoundUp(bytes, kPage);
  // A tail that nearly fills a large page gets the whole page: at most 256 KiB more
  // memory, one fault instead of hundreds and a far quicker unmapping (a full-screen picture's
  // last 1.9 MB is such a tail).
  if (RoundUp(length, kLargePage) - length <= kLargePage / 8) length = RoundUp(length, kLargePage);
  void* area = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(area);
  const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
  if (aligned > start) munmap(area, aligned - start);
  if (const std::size_t tail = start + kLargePage - aligned) munmap(reinterpret_cast<void*>(aligned + length), tail);
  void* block = reinterpret_cast<void*>(aligned);
  madvise(block, length, MADV_HUGEPAGE);  // a hint: without large pages the block works the same
  return block;
}

// The block's length when it is a big block, else 0.
std::size_t LengthOf(const void* block) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.mapped.find(block);
  return it == s.mapped.end() ? 0 : it->second;
}

}  // namespace

void Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    S();
    SDL_SetMemoryFunctions(Allocate, AllocateZeroed, Reallocate, Free);
  });
}

void* Allocate(std::size_t bytes) {
  State& s = S();
  if (bytes < BigBytes) return s.malloc(bytes);
  std::size_t length = 0;
  void* block = Map(bytes, length);
  if (!block) return s.malloc(bytes);  // the ordinary heap, freed there too
  std::lock_guard lock(s.mutex);
  s.mapped[block] = length;
  return block;
}

void* AllocateZeroed(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  if (count * size < BigBytes) return S().calloc(count, size);
  void* block = Allocate(count * size);
  if (block && !OwnMapping(block)) std::memset(block, 0, count * size);  // a new mapping comes zeroed
  return block;
}

void* Reallocate(void* block, std::size_t bytes) {
  if (!block) return Allocate(bytes);
  const std::size_t length = LengthOf(block);
  if (length == 0) return S().realloc(block, bytes);
  if (bytes <= length && bytes >= BigBytes) return block;
  void* moved = Allocate(bytes);
  if (!moved) return nullptr;  // the old block stays, as realloc leaves it
  std::memcpy(moved, block, std::min(bytes, length));
  Free(block);
  return moved;
}

void Free(void* block) {
  if (!block) return;
  State& s = S();
  std::size_t length = 0;
  {
    std::lock_guard lock(s.mutex);
    auto it = s.mapped.find(block);
    if (it != s.mapped.end()) {
      length = it->second;
      s.mapped.erase(it);
    }
  }
  if (length)
    munmap(block, length);
  else
    s.free(block);
}

bool OwnMapping(const void* block) { return LengthOf(block) != 0; }

}  // namespace Engine::PictureMemory
