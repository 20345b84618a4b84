#include "game/tools/ToolToast.h"

#include "framework/core/LogKit.h"

namespace Marigold {

void ToolToast::Show(const std::string& text) {
  if (Sink) {
    Sink(text);
  } else {
    Loom::LogKit::I("[Toast] " + text);
  }
}

}  // namespace Marigold
