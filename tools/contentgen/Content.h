#pragma once
// The whole sample content set: levels, thumbnails, catalogue, UI sprites, sounds, fonts and the
// package definitions, generated from one seed into an asset root.
#include <cstdint>
#include <filesystem>
#include <string>

namespace ContentGen {

struct Options {
  std::filesystem::path out;  // the asset root to (re)create
  std::uint64_t seed = 1;
  int levels = 24;
  std::filesystem::path contactSheet;  // when set, a sheet of every level for a person to look at
  std::string lame = "lame";           // the MP3 encoder program
  int threads = 0;                     // 0: one per core, at most 8
};

// Folder marker that allows the generator to clear a folder it made before.
constexpr const char* OutputMarker = ".marigold-contentgen";

// Returns the process exit code; problems are reported on stderr.
int Generate(const Options& options);

}  // namespace ContentGen
