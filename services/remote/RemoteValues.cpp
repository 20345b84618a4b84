/*
 * Judges a remote generation string by the engine's file-name rule.
 */
#include "services/remote/RemoteValues.h"

#include "platform/core/Paths.h"
#include "platform/web/Url.h"

namespace Third {

bool IsSafeGeneration(std::string_view generation) { return Engine::Files::IsSafeName(generation); }

}  // namespace Third
