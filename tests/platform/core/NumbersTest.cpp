/*
 * Checks the conversions between numbers and text in both directions. The parsers take a text as a
 * whole or answer nullopt, with no partial result and no clamping, and the formatters write the
 * shortest text that reads back to the same value. The tests for reading back join the two halves,
 * so a change to one side must still suit the other.
 */
#include "platform/core/Numbers.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace {

using namespace Engine;

// Space around the number and a single sign are accepted. The last value that fits is
// 9223372036854775807, and one more gives nullopt instead of the maximum.
TEST(NumbersTest, ParseIntTakesWholeNumbersOnly) {
  struct Case {
    const char* text;
    std::optional<long long> value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {" \t42\n", 42},
      {"-7", -7},
      {"+5", 5},
      {"007", 7},
      {"9223372036854775807", std::numeric_limits<long long>::max()},
      {"-9223372036854775808", std::numeric_limits<long long>::min()},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1.5", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"abc", std::nullopt},
      {"0x10", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {"+", std::nullopt},
      {"- 1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(ParseInt(c.text), c.value);
  }
  // The literal is split because "\03" would be read as one octal escape. The explicit length of 4
  // carries the NUL and the 3 behind it into the view.
  EXPECT_EQ(ParseInt(std::string_view("12\0"
                                      "3",
                                      4)),
            std::nullopt)
      << "an embedded NUL ends nothing";
}

TEST(NumbersTest, ParseDoubleTakesWholeNumbersOnly) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"1.5", 1.5},
      {" -2.25 ", -2.25},
      {"+0.5", 0.5},
      {"1e3", 1000.0},
      {"1E-2", 0.01},
      {".5", 0.5},
      {"10", 10.0},
      {"1e400", std::nullopt},
      {"1,5", std::nullopt},
      {"1.5.2", std::nullopt},
      {"", std::nullopt},
      {"e5", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1.5f", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(ParseDouble(c.text), c.value);
  }
}

TEST(NumbersTest, FormattedNumbersReadBackExactly) {
  // 5e-324 is the smallest positive double. 9007199254740993 is 2^53 + 1, which a double cannot
  // hold, so the literal itself is already rounded to an even neighbour.
  const double doubles[] = {0.0,
                            -0.0,
                            0.1,
                            1.0 / 3.0,
                            -123456789.125,
                            1e-300,
                            5e-324,
                            std::numeric_limits<double>::max(),
                            9007199254740993.0};
  for (double value : doubles) {
    auto text = FormatDouble(value);
    SCOPED_TRACE(text);
    auto back = ParseDouble(text);
    ASSERT_TRUE(back.has_value());
    // Compared as bytes, because == treats -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&*back, &value, sizeof value), 0) << "same bits, sign of zero included";
  }
  for (long long value : {0LL, -1LL, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()})
    EXPECT_EQ(ParseInt(FormatInt(value)), value);
  // The text is read as a double and narrowed, which must give back the very float that was
  // written.
  for (float value : {0.1f, 666.666f, 1e-45f, std::numeric_limits<float>::max()})
    EXPECT_EQ(static_cast<float>(*ParseDouble(FormatFloat(value))), value);
}

TEST(NumbersTest, FormatsAreShortestWithADecimalPoint) {
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  EXPECT_EQ(FormatDouble(2.0), "2");
  EXPECT_EQ(FormatDouble(-1.5), "-1.5");
  EXPECT_EQ(FormatFloat(666.666f), "666.666") << "not the widened double 666.666015625";
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  EXPECT_EQ(FormatInt(-42), "-42");
  EXPECT_EQ(FormatDouble(std::numeric_limits<double>::infinity()), "inf");
}

}  // namespace
