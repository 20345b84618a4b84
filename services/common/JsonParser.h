#pragma once
// JSON validation and conversion with logged failures. Objects convert through nlohmann::json's
// to_json / from_json; ToObject fills a new object from the members present in the text, so a
// member that the constructor already filled (a list with default items) is replaced, not added to.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/core/LogKit.h"
#include "platform/core/Json.h"

namespace Third {

struct JsonParser {
  // Text in braces or in square brackets (white space around allowed); the contents are not examined.
  static bool IsValidJson(std::string_view json) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    auto first = json.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return false;
    auto last = json.find_last_not_of(kSpace);
    char open = json[first];
    char close = json[last];
    return last > first && ((open == '{' && close == '}') || (open == '[' && close == ']'));
  }

  template <class T>
  static std::string ToJson(const T& object, bool prettyFormat = false) {
    try {
      return nlohmann::json(object).dump(prettyFormat ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
      Loom::LogKit::Exception(e);
      return "";
    }
  }

  // Null without a log for a text that fails IsValidJson; null with the exception logged when
  // the text does not parse into T.
  template <class T>
  static std::shared_ptr<T> ToObject(std::string_view json) {
    if (!IsValidJson(json)) return nullptr;
    try {
      auto document = Engine::ParseJson(json);
      if (document.is_discarded()) throw std::invalid_argument("not a JSON text within the nesting limit");
      auto object = std::make_shared<T>();
      document.get_to(*object);
      return object;
    } catch (const std::exception& e) {
      Loom::LogKit::Exception(e);
      return nullptr;
    }
  }
};

}  // namespace Third
