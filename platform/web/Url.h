#pragma once
// Rules for addresses that come from outside (a remote record, a stored copy of one).
#include <string_view>

namespace Engine::Web {

// "https://" + host [+ ":" port] [+ path], printable ASCII without spaces or backslashes.
bool IsHttpsUrl(std::string_view url);

}  // namespace Engine::Web
