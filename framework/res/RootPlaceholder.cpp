#include "framework/res/RootPlaceholder.h"

#include "framework/core/LogKit.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"

namespace Loom {

void RootPlaceholder::RegisterComponentType() { Engine::ComponentRegistry::Register<RootPlaceholder>("RootPlaceholder"); }

void RootPlaceholder::Awake() { LogKit::I(std::string(kStartedLog) + " (" + Owner().Name() + ")"); }

}  // namespace Loom
