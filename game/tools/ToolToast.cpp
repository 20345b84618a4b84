#include "game/tools/ToolToast.h"

#include "features/common/Toast.h"

namespace Marigold {

void ToolToast::Show(const std::string& text) {
  if (Sink) {
    Sink(text);
  } else {
    using namespace RevadadIvi::Common;
    Toast::Show(text, ToastColor::Black, ToastPosition::MiddleCenter);
  }
}

}  // namespace Marigold
