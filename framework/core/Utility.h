#pragma once
// Small utilities: the platform word of download paths, URL query escaping and byte helpers.
// Json, Files, Time and Timer have headers of their own (UtilityJson.h, ...).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Loom::Utility {

namespace Path {
// The platform word inside content paths: "Android".
const char* Platform();
}  // namespace Path

namespace Url {
// Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~ (for query values).
std::string Escape(std::string_view value);
}  // namespace Url

namespace Encrypt {
std::vector<std::uint8_t> ConcatenateBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
// XORs every byte with the key, in place; returns `data`.
std::vector<std::uint8_t>& XOR(std::vector<std::uint8_t>& data, std::uint8_t key);
}  // namespace Encrypt

}  // namespace Loom::Utility
