#pragma once
// The fixed-text messages of the internal tools, shown in black at the middle of the screen. The
// toast module installs the sink; without one the text goes to the log.
#include <functional>
#include <string>

namespace Marigold {

class ToolToast {
 public:
  static inline std::function<void(const std::string& text)> Sink;
  static void Show(const std::string& text);
};

}  // namespace Marigold
