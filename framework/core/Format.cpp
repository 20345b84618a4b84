/*
 * Builds the output in one pass from left to right, so braces inside an inserted argument are not
 * expanded again.
 */
#include "framework/core/Format.h"

#include <vector>

#include "platform/core/Numbers.h"

namespace Loom {

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(pattern.size());
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '{') {
      auto close = pattern.find('}', i + 1);
      if (close != std::string_view::npos) {
        auto index = Engine::ParseInt(pattern.substr(i + 1, close - i - 1));
        // The digit check admits only indexes that begin with a digit, whatever else ParseInt may
        // accept. With one argument "x", "a{0}b{2}" gives "axb{2}": index 2 is out of range, so
        // its brace is copied as plain text.
        if (index && *index >= 0 && static_cast<std::size_t>(*index) < values.size() && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
          out += values[static_cast<std::size_t>(*index)];
          i = close + 1;
          continue;
        }
      }
    }
    out += pattern[i++];
  }
  return out;
}

}  // namespace Loom
