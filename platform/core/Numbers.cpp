/*
 * Turns numbers into text and back through to_chars and from_chars, so the locale plays no part.
 * The public functions are thin instances of two templates; parsing trims the text first and then
 * accepts it only when the number fills what is left.
 */
#include "platform/core/Numbers.h"

#include <charconv>
#include <system_error>

namespace Engine {
namespace {

template <typename T>
std::string ToChars(T value) {
  // A long long needs at most 20 characters and a shortest-form double 24, so the conversion
  // cannot run out of room and result.ec is not checked.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Strips surrounding white space and one leading '+', which from_chars does not take.
std::string_view NumberBody(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  if (text.front() == '+') {
    text.remove_prefix(1);
    // Without this, "+-5" would lose its plus and be read as -5.
    if (!text.empty() && text.front() == '-') return {};
  }
  return text;
}

template <typename T>
std::optional<T> FromChars(std::string_view text) {
  text = NumberBody(text);
  if (text.empty()) return std::nullopt;
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatInt(long long value) { return ToChars(value); }
std::string FormatDouble(double value) { return ToChars(value); }
std::string FormatFloat(float value) { return ToChars(value); }

std::optional<long long> ParseInt(std::string_view text) { return FromChars<long long>(text); }
std::optional<double> ParseDouble(std::string_view text) { return FromChars<double>(text); }

}  // namespace Engine
