#pragma once
// The one rule for an address the game is given (a content host, an upload URL).
#include <string_view>

namespace Engine::Web {

// An absolute address: "https://" (or, with allowPlainHttp, "http://") + host [+ ":" port]
// [+ path], printable ASCII without spaces or backslashes.
bool IsAbsoluteUrl(std::string_view url, bool allowPlainHttp = false);

// What an address that comes from outside (a remote record, a stored copy of one) must be.
inline bool IsHttpsUrl(std::string_view url) { return IsAbsoluteUrl(url); }

}  // namespace Engine::Web
