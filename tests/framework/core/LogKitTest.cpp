#include "framework/core/LogKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Loom::LogKit;

TEST(LogKitTest, AnOutsideBodyIsLoggedWholeUpToTheLimitElseCutWithItsLength) {
  const std::string fits(LogKit::kBodyLimit, 'a');
  EXPECT_EQ(LogKit::Body(fits), fits);

  const std::string big = std::string(LogKit::kBodyLimit + 1, 'b');
  EXPECT_EQ(LogKit::Body(big), std::string(LogKit::kBodyLimit, 'b') + "... [cut: 4097 bytes in all]");

  // A cut never splits a character: "é" is two bytes, the limit falls between them.
  const std::string accents = std::string(LogKit::kBodyLimit - 1, 'c') + "éé";
  const std::string cut = LogKit::Body(accents);
  EXPECT_EQ(
      cut, std::string(LogKit::kBodyLimit - 1, 'c') + "... [cut: " + std::to_string(accents.size()) + " bytes in all]");
}

}  // namespace
