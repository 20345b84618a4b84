#pragma once
// Objects to compact JSON text and back, through nlohmann::json's to_json / from_json
// (NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT and friends name the public fields).
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "framework/core/LogKit.h"
#include "platform/core/Json.h"

namespace Loom::Utility::Json {

namespace detail {
template <class T>
inline constexpr bool IsJsonDocument = nlohmann::detail::is_basic_json<T>::value;
}  // namespace detail

// Compact JSON; text that is not valid UTF-8 is written with replacement characters.
template <class T>
std::string Serialize(const T& value) {
  if constexpr (detail::IsJsonDocument<T>)
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  else
    return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The value read from the text; nullopt after the error log "Json Deserialize Error : " + reason.
template <class T>
std::optional<T> TryDeserialize(std::string_view text) {
  try {
    using Document = std::conditional_t<detail::IsJsonDocument<T>, T, nlohmann::json>;
    auto document = Engine::ParseJson<Document>(text);
    if (document.is_discarded()) throw std::invalid_argument("not a JSON text within the nesting limit");
    if constexpr (detail::IsJsonDocument<T>)
      return document;
    else
      return document.template get<T>();
  } catch (const std::exception& e) {
    LogKit::E(std::string("Json Deserialize Error : ") + e.what());
    return std::nullopt;
  }
}

// As TryDeserialize, with the default of T on failure.
template <class T>
T Deserialize(std::string_view text) {
  auto value = TryDeserialize<T>(text);
  return value ? std::move(*value) : T{};
}

}  // namespace Loom::Utility::Json
