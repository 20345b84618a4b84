#pragma once
// Rules for remote values that become paths or addresses. A value that fails its rule is not used.
#include <string_view>

namespace Third {

// A generation becomes a file name and a query value: a safe name ([A-Za-z0-9._-], 1 to 64
// characters, no "..").
bool IsSafeGeneration(std::string_view generation);
// "https://" + host [+ ":" port] [+ path], printable ASCII without spaces or backslashes.
bool IsHttpsUrl(std::string_view url);

}  // namespace Third
