#include "services/remote/RemoteValues.h"

#include "platform/core/Paths.h"
#include "platform/web/Url.h"

namespace Third {

bool IsSafeGeneration(std::string_view generation) { return Engine::Files::IsSafeName(generation); }

bool IsHttpsUrl(std::string_view url) { return Engine::Web::IsAbsoluteUrl(url); }

}  // namespace Third
