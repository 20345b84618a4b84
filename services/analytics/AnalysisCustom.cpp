/*
 * Passes analytics calls on to the Lumo bridge and writes the JSON text that event properties
 * cross it as. Serialize turns the properties into one Value, and AppendValue walks that value
 * recursively, appending to a single output string. Texts and map keys alike go through
 * AppendString, which decodes UTF-8 and escapes it again as UTF-16 units, so the result is plain
 * ASCII.
 */
#include "services/analytics/AnalysisCustom.h"

#include <cmath>

#include "platform/core/Numbers.h"
#include "platform/sdk/Lumo.h"

namespace AnalysisCustomSDK {
namespace {

using Third::Value;

// Takes the unit four bits at a time from the top, so 0xE9 is written as 00e9 with its leading
// zeros.
void AppendUnit(std::string& out, unsigned unit) {
  static const char* kHex = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// Decodes one UTF-8 sequence at `i`; U+FFFD for a malformed one.
unsigned NextCodePoint(const std::string& text, std::size_t& i) {
  // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative and
  // fail the range tests below.
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  unsigned first = byte(i++);
  int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
  // A byte from 0x80 to 0xBF can only continue a sequence, so it is malformed as a first byte.
  if (first >= 0x80 && extra == 0) return 0xFFFD;
  // The mask keeps the payload bits of the first byte. For the bytes C3 A9, 0xC3 & 0x1F gives 3,
  // and the loop makes (3 << 6) | 0x29, which is 0xE9.
  unsigned point = extra == 0 ? first : first & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The index stays on the offending byte, which is then read as the start of the next
    // character: C3 41 gives U+FFFD followed by "A". The size test comes first so that a sequence
    // cut off by the end is not read past it.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    point = (point << 6) | (byte(i++) & 0x3F);
  }
  return point;
}

void AppendString(std::string& out, const std::string& text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    unsigned point = NextCodePoint(text, i);
    switch (point) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (point >= 32 && point <= 126) {
          out += static_cast<char>(point);
        } else if (point > 0xFFFF) {
          // Characters above 0xFFFF need a surrogate pair. U+1F600 leaves 0xF600, whose upper bits
          // give D83D and lower ten bits DE00.
          point -= 0x10000;
          AppendUnit(out, 0xD800 + (point >> 10));
          AppendUnit(out, 0xDC00 + (point & 0x3FF));
        } else {
          AppendUnit(out, point);
        }
    }
  }
  out += '"';
}

template <class F>
void AppendNumber(std::string& out, F value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // A float is formatted as a float, since widening 0.1f to double first would bring out digits
  // such as 0.10000000149.
  if constexpr (std::is_same_v<F, float>)
    out += Engine::FormatFloat(value);
  else
    out += Engine::FormatDouble(value);
}

// The last branch takes whatever the earlier ones do not name and treats it as a list of key and
// value pairs, so a new kind of Value needs its own branch before it.
void AppendValue(std::string& out, const Value& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>)
          out += "null";
        else if constexpr (std::is_same_v<T, bool>)
          out += v ? "true" : "false";
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>)
          out += Engine::FormatInt(v);
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
          AppendNumber(out, v);
        else if constexpr (std::is_same_v<T, Third::Decimal>)
          AppendNumber(out, v.ToDouble());
        else if constexpr (std::is_same_v<T, std::string>)
          AppendString(out, v);
        else if constexpr (std::is_same_v<T, Third::ValueList>) {
          out += '[';
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            AppendValue(out, v[i]);
          }
          out += ']';
        } else {
          out += '{';
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            AppendString(out, v[i].first);
            out += ':';
            AppendValue(out, v[i].second);
          }
          out += '}';
        }
      },
      value.Get());
}

// An attribution field: the text when the value is one, "" when absent, null otherwise.
std::optional<std::string> TextField(const Third::Params& properties, const char* key) {
  const Value* value = properties.Find(key);
  if (!value) return std::string();
  // A value that is present but is a number or null falls through to nullopt, which keeps it apart
  // from an absent key.
  if (const auto* text = value->As<std::string>()) return *text;
  return std::nullopt;
}

}  // namespace

std::string Json::Serialize(const Value& value) {
  std::string out;
  AppendValue(out, value);
  return out;
}

std::string Json::Serialize(const Third::Params& properties) {
  Third::ValueMap map(properties.begin(), properties.end());
  return Serialize(Value(std::move(map)));
}

void AnalysisCustom::Init(int appId, const std::string& afId) { Engine::Sdk::Lumo::Init(appId, afId); }
void AnalysisCustom::Start() { Engine::Sdk::Lumo::Start(); }
void AnalysisCustom::SetInstallTime(bool firstInstall, long long installTime) {
  Engine::Sdk::Lumo::SetInstallTime(firstInstall, installTime);
}
void AnalysisCustom::SetNetworkHost(const std::string& url) { Engine::Sdk::Lumo::SetNetworkUrl(url); }
void AnalysisCustom::EnableLog(bool value) { Engine::Sdk::Lumo::EnableLog(value); }

void AnalysisCustom::PushEvent(const std::string& eventName, const Third::Params* properties) {
  // No properties and empty properties differ here: a null pointer stays null, while an empty map
  // becomes "{}".
  Engine::Sdk::Lumo::PushEvent(eventName,
                               properties ? std::optional<std::string>(Serilize(*properties)) : std::nullopt);
}

void AnalysisCustom::PushAttribution(const Third::Params& properties) {
  // The five fields are also part of the last argument, which holds the whole map.
  Engine::Sdk::Lumo::PushAttribution(TextField(properties, "conversion"), TextField(properties, "campaign"),
                                     TextField(properties, "mediaSource"), TextField(properties, "adGroup"),
                                     TextField(properties, "adName"), Serilize(properties));
}

void AnalysisCustom::Flush() { Engine::Sdk::Lumo::Flush(); }
std::string AnalysisCustom::GetVersion() { return Engine::Sdk::Lumo::GetVersion(); }
std::string AnalysisCustom::Serilize(const Third::Params& properties) { return Json::Serialize(properties); }

}  // namespace AnalysisCustomSDK
