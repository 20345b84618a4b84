/*
 * Makes one pass over the raw text, counting open brackets, and logs a refusal when they nest too
 * deep.
 */
#include "platform/core/Json.h"

#include <string>

#include "platform/core/Log.h"

namespace Engine {

bool JsonDepthWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // A backslash covers the next byte, so in "a\"[" the escaped quote does not end the string
      // and the bracket is not counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

void LogJsonTooDeep(std::string_view what) {
  LogWarning("refused a JSON text nested deeper than " + std::to_string(kMaxJsonDepth) + " levels" +
             (what.empty() ? std::string() : ": " + std::string(what)));
}

}  // namespace Engine
