#pragma once
// Where SDL keeps its big blocks: the pixels of pictures and of their scaled copies, and decoded
// sounds. Each lies in a mapping of its own, so a freed picture goes back to the system at once and
// the process does not grow level after level; and it starts on a large page (and ends on one
// when it nearly fills it) and asks for large pages, so a new picture's memory comes in a few
// faults instead of one for every 4 KiB (each level decodes tens of megabytes of pictures) and
// goes back as quickly. Smaller blocks are left to SDL's own allocator.
//
//   PictureMemory::Install();  // once, before SDL starts
#include <cstddef>

namespace Engine::PictureMemory {

// Blocks from this size on have mappings of their own.
inline constexpr std::size_t BigBytes = 2 * 1024 * 1024;

// Makes these SDL's memory functions (once; safe while SDL holds blocks of its own allocator's).
void Install();

// SDL's allocator once installed; callable on any thread. A block that grows out of the ordinary
// heap stays there.
void* Allocate(std::size_t bytes);
void* AllocateZeroed(std::size_t count, std::size_t size);
void* Reallocate(void* block, std::size_t bytes);
void Free(void* block);

// Whether the block is a big block of a mapping of its own.
bool OwnMapping(const void* block);

}  // namespace Engine::PictureMemory
