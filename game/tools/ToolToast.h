#pragma once
// The fixed-text messages of the internal tools: the toast, black, at the middle of the screen.
// Tests may catch the texts with Sink instead.
#include <functional>
#include <string>

namespace Marigold {

class ToolToast {
 public:
  static inline std::function<void(const std::string& text)> Sink;
  static void Show(const std::string& text);
};

}  // namespace Marigold
