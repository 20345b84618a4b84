#pragma once
// Rules for remote values that become paths or addresses. A value that fails its rule is not used.
#include <string_view>

#include "platform/web/Url.h"

namespace Third {

// A generation becomes a file name and a query value: a safe name ([A-Za-z0-9._-], 1 to 64
// characters, no "..").
bool IsSafeGeneration(std::string_view generation);
using Engine::Web::IsHttpsUrl;

}  // namespace Third
