#pragma once
// Locale-independent number texts: what is written is what is read back, on any device language.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

std::string FormatInt(long long value);
// Shortest text that reads back as the same value ("0.1", "1e+300", "inf", "nan").
std::string FormatDouble(double value);
std::string FormatFloat(float value);

// The whole text must be the number; spaces around it and one leading '+' are allowed.
// Anything else (an empty text, trailing junk, a value out of range) gives nullopt. Never throws.
std::optional<long long> ParseInt(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace Engine
