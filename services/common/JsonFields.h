#pragma once
// JSON conversions of a plain type from one list of its fields. Each field is the member of its
// own name. Reading takes a member only when it is present and not null, so a missing member
// keeps the field's default; a member of the wrong type throws, as nlohmann's get_to does.
// Writing gives an object with every listed field.
//
//   struct Limits { int max_hp = 5; std::vector<int> steps; };
//   THIRD_JSON_FIELDS(Limits, max_hp, steps)
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace Third {

template <class F>
void ReadField(const nlohmann::json& json, const char* name, F& field) {
  if (auto it = json.find(name); it != json.end() && !it->is_null()) {
    if constexpr (std::is_enum_v<F>) {
      auto raw = static_cast<std::underlying_type_t<F>>(field);
      it->get_to(raw);
      field = static_cast<F>(raw);
    } else {
      it->get_to(field);
    }
  }
}

// An optional text: a string member sets it, any other member present (null included) clears it.
inline void ReadField(const nlohmann::json& json, const char* name, std::optional<std::string>& field) {
  if (auto it = json.find(name); it != json.end())
    field = it->is_string() ? std::optional<std::string>(it->get<std::string>()) : std::nullopt;
}

template <class F>
void WriteField(nlohmann::json& json, const char* name, const F& field) {
  if constexpr (std::is_enum_v<F>)
    json[name] = static_cast<std::underlying_type_t<F>>(field);
  else
    json[name] = field;
}

// An absent optional text is written as null.
inline void WriteField(nlohmann::json& json, const char* name, const std::optional<std::string>& field) {
  json[name] = field ? nlohmann::json(*field) : nlohmann::json();
}

}  // namespace Third

#define THIRD_JSON_WRITE_FIELD(field) ::Third::WriteField(json, #field, value.field);
#define THIRD_JSON_READ_FIELD(field) ::Third::ReadField(json, #field, value.field);

// Defines to_json and from_json of Type (in Type's namespace) from its field list.
#define THIRD_JSON_FIELDS(Type, ...)                                               \
  inline void to_json(nlohmann::json& json, const Type& value) {                   \
    json = nlohmann::json::object();                                               \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(THIRD_JSON_WRITE_FIELD, __VA_ARGS__)) \
  }                                                                                \
  inline void from_json(const nlohmann::json& json, Type& value) {                 \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(THIRD_JSON_READ_FIELD, __VA_ARGS__))  \
  }
