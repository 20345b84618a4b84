/*
 * Converts event values between their typed form, JSON and display text. Value dispatches on the
 * type it holds and recurses through lists and maps, and Params keeps its entries in insertion
 * order and builds its JSON from them. Decimal is a fixed-point number held as a 64-bit unit count
 * whose addition clamps at the range ends, so a running total doesn't wrap round.
 */
#include "services/analytics/Params.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Numbers.h"

namespace Third {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

}  // namespace

nlohmann::ordered_json Value::ToJson() const {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, ValueList>) {
          auto list = nlohmann::ordered_json::array();
          for (const auto& item : v) list.push_back(item.ToJson());
          return list;
        } else if constexpr (std::is_same_v<T, ValueMap>) {
          auto map = nlohmann::ordered_json::object();
          // Assigning by key means a repeated key keeps its first position and takes the last
          // value.
          for (const auto& [key, item] : v) map[key] = item.ToJson();
          return map;
        } else if constexpr (std::is_same_v<T, Decimal>) {
          return v.ToDouble();
        } else if constexpr (std::is_same_v<T, float>) {
          // The float's own shortest text, not the digits of its widened double.
          return Engine::ParseDouble(Engine::FormatFloat(v)).value_or(static_cast<double>(v));
        } else {
          return v;
        }
      },
      _data);
}

Value Value::FromJson(const nlohmann::ordered_json& json) {
  if (json.is_string()) return json.get<std::string>();
  if (json.is_boolean()) return json.get<bool>();
  // Must precede is_number, which is also true for integers: 1 becomes an int64 and 1.0 a double.
  if (json.is_number_integer()) return json.get<std::int64_t>();
  if (json.is_number()) return json.get<double>();
  if (json.is_array()) {
    ValueList list;
    for (const auto& item : json) list.push_back(FromJson(item));
    return list;
  }
  if (json.is_object()) {
    ValueMap map;
    for (const auto& [key, item] : json.items()) map.emplace_back(key, FromJson(item));
    return map;
  }
  return nullptr;
}

nlohmann::ordered_json Params::ToJson() const {
  auto object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : _entries) object[key] = value.ToJson();
  return object;
}

Decimal Decimal::FromDouble(double value) {
  // NaN would fail both range checks below and has no integer form to cast to, so it becomes 0
  // here.
  if (std::isnan(value)) return Decimal(0);
  double units = std::round(value * static_cast<double>(kUnitsPerOne));
  // kMax as a double rounds up to 2^63, which doesn't fit in a signed 64-bit integer, so >= clamps
  // that value too before the cast.
  if (units >= static_cast<double>(kMax)) return Decimal(kMax);
  if (units <= static_cast<double>(kMin)) return Decimal(kMin);
  return Decimal(static_cast<std::int64_t>(units));
}

Decimal Decimal::operator+(Decimal other) const {
  std::int64_t sum = 0;
  // A sum overflows only when both signs agree, so the sign of the added number picks the end to
  // clamp to.
  if (__builtin_add_overflow(_units, other._units, &sum)) return Decimal(other._units > 0 ? kMax : kMin);
  return Decimal(sum);
}

std::string Decimal::ToString() const {
  bool negative = _units < 0;
  // Digits of the magnitude; the minimum has no positive counterpart in 64 bits.
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(_units) : static_cast<unsigned long long>(_units);
  auto whole = magnitude / static_cast<unsigned long long>(kUnitsPerOne);
  auto fraction = magnitude % static_cast<unsigned long long>(kUnitsPerOne);
  std::string text = (negative ? "-" : "") + std::to_string(whole);
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    // Restores the leading zeros lost by to_string. With 10^12 units per one, 1050000000000 units
    // leave the fraction 50000000000, padded to 050000000000 and trimmed to 05, giving 1.05.
    digits.insert(0, 12 - digits.size(), '0');
    digits.erase(digits.find_last_not_of('0') + 1);
    text += "." + digits;
  }
  return text;
}

// Lists and maps come out as one-line JSON, where invalid UTF-8 is replaced instead of making dump
// throw.
std::string Value::ToText() const {
  return std::visit(
      [this](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>)
          return "";
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "True" : "False";
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>)
          return Engine::FormatInt(v);
        else if constexpr (std::is_same_v<T, float>)
          return Engine::FormatFloat(v);
        else if constexpr (std::is_same_v<T, double>)
          return Engine::FormatDouble(v);
        else if constexpr (std::is_same_v<T, Decimal>)
          return v.ToString();
        else if constexpr (std::is_same_v<T, std::string>)
          return v;
        else
          return ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      },
      _data);
}

// Replaces an existing key in place, so its position in the JSON doesn't change.
void Params::Set(std::string_view key, Value value) {
  for (auto& entry : _entries) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  _entries.emplace_back(std::string(key), std::move(value));
}

// Points into the entries, so a later Set may change or invalidate the result; null when the key
// is absent.
const Value* Params::Find(std::string_view key) const {
  for (const auto& entry : _entries)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

}  // namespace Third
