#pragma once
// Parameter values of analytics events. Each channel converts a value by its type, so the types
// stay apart: null, bool, 32- and 64-bit integers, float, double, decimal, text, and lists and
// maps of values. Params keeps its entries in insertion order; setting an existing key replaces
// its value in place.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace Third {

// An exact decimal amount, in units of 10^-12 (US dollars of ad revenue in practice).
class Decimal {
 public:
  static constexpr std::int64_t kUnitsPerOne = 1'000'000'000'000;

  Decimal() = default;
  // Rounded to the nearest unit; out-of-range values saturate.
  static Decimal FromDouble(double value);
  double ToDouble() const { return static_cast<double>(_units) / static_cast<double>(kUnitsPerOne); }
  std::int64_t Units() const { return _units; }
  Decimal operator+(Decimal other) const;
  bool operator==(const Decimal&) const = default;
  auto operator<=>(const Decimal&) const = default;
  // Plain decimal text without trailing zeros ("0.00012", "5").
  std::string ToString() const;

 private:
  explicit Decimal(std::int64_t units) : _units(units) {}
  std::int64_t _units = 0;
};

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::vector<std::pair<std::string, Value>>;

class Value {
 public:
  using Data =
      std::variant<std::nullptr_t, bool, int, std::int64_t, float, double, Decimal, std::string, ValueList, ValueMap>;

  Value() : _data(nullptr) {}
  Value(std::nullptr_t) : _data(nullptr) {}
  Value(bool v) : _data(v) {}
  Value(int v) : _data(v) {}
  Value(long v) : _data(static_cast<std::int64_t>(v)) {}
  Value(long long v) : _data(static_cast<std::int64_t>(v)) {}
  Value(float v) : _data(v) {}
  Value(double v) : _data(v) {}
  Value(Decimal v) : _data(v) {}
  Value(std::string v) : _data(std::move(v)) {}
  Value(std::string_view v) : _data(std::string(v)) {}
  Value(const char* v) : _data(std::string(v)) {}
  Value(ValueList v) : _data(std::move(v)) {}
  Value(ValueMap v) : _data(std::move(v)) {}

  const Data& Get() const { return _data; }
  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(_data);
  }
  template <class T>
  const T* As() const {
    return std::get_if<T>(&_data);
  }
  bool IsNull() const { return Is<std::nullptr_t>(); }

  // The value's text: strings as they are, "True"/"False", numbers in their shortest form,
  // decimals in plain notation, lists and maps as compact JSON, "" for null.
  std::string ToText() const;
  // As JSON, every value by its own type (floats by their shortest text, decimals as numbers).
  nlohmann::ordered_json ToJson() const;
  // A parsed JSON value: texts, booleans, integers (64-bit), doubles, lists and maps.
  static Value FromJson(const nlohmann::ordered_json& json);

 private:
  Data _data;
};

class Params {
 public:
  using Entry = std::pair<std::string, Value>;

  Params() = default;
  Params(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) Set(key, value);
  }

  void Set(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  bool Empty() const { return _entries.empty(); }
  std::size_t Size() const { return _entries.size(); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }
  nlohmann::ordered_json ToJson() const;

 private:
  std::vector<Entry> _entries;
};

}  // namespace Third
