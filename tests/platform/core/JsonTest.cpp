/*
 * Checks the nesting limit in front of the JSON parser, first the depth scan alone, then ParseJson
 * with texts beyond and within the limit. Refused and malformed texts both give a discarded
 * document, so callers test is_discarded() for either. A text refused for its depth also leaves a
 * log line that carries the caller's label.
 */
#include "platform/core/Json.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Nested(2) gives "[[1]]": depth counts the brackets, not the value inside them.
std::string Nested(int depth, std::string_view inner = "1") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

TEST(JsonDepth, CountsArraysAndObjectsButNotBracketsInStrings) {
  struct Case {
    std::string text;
    bool within;
  } cases[] = {
      {Nested(Engine::kMaxJsonDepth), true},
      {Nested(Engine::kMaxJsonDepth + 1), false},
      {R"({"a": {"b": [1, {"c": 2}]}})", true},
      {"\"" + std::string(500, '[') + "\"", true},                        // inside a string
      {"[\"\\\"" + std::string(500, '{') + "\"]", true},                  // after an escaped quote
      {"[\"\\\\\"" + std::string(500, '{') + "]", false},                 // an escaped backslash ends no string
      {std::string(10, '[') + std::string(10, ']') + Nested(70), false},  // depth, not count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(Engine::JsonDepthWithin(c.text), c.within);
  }
}

TEST(JsonDepth, ADeepTextIsRefusedWithALogLineAndNeverParsed) {
  // Far deeper than any stack survives when the document is dumped or copied recursively.
  std::string deep = Nested(200000);
  testing::internal::CaptureStderr();
  auto document = Engine::ParseJson(deep, "remote values");
  // The object around the 65 arrays adds a level, which makes 66, and the ordered document type
  // meets the same limit.
  auto ordered = Engine::ParseJson<nlohmann::ordered_json>(R"({"k": )" + Nested(65) + "}");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(document.is_discarded());
  EXPECT_TRUE(ordered.is_discarded());
  EXPECT_NE(log.find("nested deeper than 64 levels: remote values"), std::string::npos) << log;
}

TEST(JsonDepth, TextsWithinTheLimitParseAsBefore) {
  // 64 opening brackets, the digit and 64 closing ones make 129 characters.
  EXPECT_EQ(Engine::ParseJson(Nested(64)).dump().size(), 129u);
  // The default document type would sort "a" first.
  EXPECT_EQ(Engine::ParseJson<nlohmann::ordered_json>(R"({"b":1,"a":2})").begin().key(), "b");
  EXPECT_TRUE(Engine::ParseJson("{broken").is_discarded());
}

}  // namespace
