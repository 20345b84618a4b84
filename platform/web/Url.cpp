/*
 * Checks the text of an address in one pass from left to right: scheme, host, optional port, then
 * the rest. Nothing is resolved or decoded.
 */
#include "platform/web/Url.h"

#include <cctype>

namespace Engine::Web {

bool IsHttpsUrl(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.substr(0, kScheme.size()) != kScheme) return false;
  auto rest = url.substr(kScheme.size());
  auto hostEnd = rest.find_first_of(":/?#");
  // The host ends at the first of ":/?#", so "host:8443/x" gives "host" and leaves ":8443/x" as
  // the tail. User names and bracketed IPv6 hosts fail the character check below.
  auto host = rest.substr(0, hostEnd);
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  auto tail = hostEnd == std::string_view::npos ? std::string_view{} : rest.substr(hostEnd);
  if (!tail.empty() && tail.front() == ':') {
    auto portEnd = tail.find_first_of("/?#", 1);
    auto port = tail.substr(1, portEnd == std::string_view::npos ? std::string_view::npos : portEnd - 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    tail = portEnd == std::string_view::npos ? std::string_view{} : tail.substr(portEnd);
  }
  // Bytes from 0x80 up are refused whether char is signed (negative, so <= 0x20) or unsigned (>=
  // 0x7f).
  for (char c : tail)
    if (c <= 0x20 || c >= 0x7f || c == '\\') return false;
  return true;
}

}  // namespace Engine::Web
