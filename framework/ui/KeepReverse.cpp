/*
 * Registers the component under the name its TypeName returns.
 */
#include "framework/ui/KeepReverse.h"

#include "platform/core/Template.h"

namespace Loom {

void KeepReverse::RegisterComponentType() { Engine::ComponentRegistry::Register<KeepReverse>("KeepReverse"); }

}  // namespace Loom
