#include "framework/ui/BaseLogic.h"

#include "framework/core/App.h"

namespace Loom {

void BaseLogic::OnDestroy() {
  if (auto* events = App::Event()) events->RemoveEventTarget(this);
}

}  // namespace Loom
