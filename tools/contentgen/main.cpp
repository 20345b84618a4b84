// marigold-contentgen: writes the sample content set (levels, thumbnails, catalogue, UI sprites,
// sounds, fonts and package definitions) into an asset root.
//
//   marigold-contentgen --out <dir> [--seed N] [--levels N] [--contact-sheet <png>] [--lame <program>]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "tools/contentgen/Content.h"

namespace {

// Succeeds only when the whole text is one number that fits T: from_chars reports empty or
// out-of-range text through ec, and the end check turns down leftovers, so "12" passes and "12x"
// fails. A leading space or plus sign fails too.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: marigold-contentgen --out <dir> [--seed N] [--levels N] [--contact-sheet <png>] [--lame <program>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ContentGen::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Every option takes a value, so a name in last place is refused here before it is even looked
    // at. A repeated option keeps its last value.
    if (i + 1 >= argc) return Usage();
    std::string_view value = argv[++i];
    if (arg == "--out") {
      options.out = std::string(value);
    } else if (arg == "--seed") {
      if (!ParseNumber(value, options.seed)) return Usage();
    } else if (arg == "--levels") {
      if (!ParseNumber(value, options.levels)) return Usage();
    } else if (arg == "--contact-sheet") {
      options.contactSheet = std::string(value);
    } else if (arg == "--lame") {
      options.lame = std::string(value);
    } else {
      return Usage();
    }
  }
  if (options.out.empty()) return Usage();
  // IMG_Init returns the set of formats that are ready, hence the mask, while TTF_Init returns 0
  // on success.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "marigold-contentgen: cannot start SDL2_image / SDL2_ttf: %s\n", SDL_GetError());
    return 1;
  }
  int code = ContentGen::Generate(options);
  TTF_Quit();
  IMG_Quit();
  return code;
}
