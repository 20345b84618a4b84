#pragma once
// Parsing of JSON text that comes from outside (files, downloads, server answers). Nesting is
// bounded: a document deeper than kMaxJsonDepth is refused with a log line before it is parsed, so
// nothing that later walks it recursively (dump, conversions, copies) can exhaust the stack.
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

inline constexpr int kMaxJsonDepth = 64;

// False when arrays and objects nest deeper than the limit (strings are skipped correctly).
bool JsonDepthWithin(std::string_view text, int limit = kMaxJsonDepth);

// The parsed document, or a discarded value when the text is not JSON or nests too deep (then with
// a warning naming `what`, when given).
template <class Json = nlohmann::json>
Json ParseJson(std::string_view text, std::string_view what = {});

void LogJsonTooDeep(std::string_view what);

template <class Json>
Json ParseJson(std::string_view text, std::string_view what) {
  if (!JsonDepthWithin(text)) {
    LogJsonTooDeep(what);
    return Json(nlohmann::json::value_t::discarded);
  }
  return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace Engine
