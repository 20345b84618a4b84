#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(OptionsTest, ParsesEveryFlag) {
  std::string error;
  auto o = ParseOptions({"--offscreen", "--frames", "120", "--size", "540x960", "--screenshot", "out.png",
                         "--data-dir", "/tmp/d", "--log", "--sample", "config"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->offscreen);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->width, 540);
  EXPECT_EQ(o->height, 960);
  EXPECT_EQ(o->screenshot, "out.png");
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_TRUE(o->log);
  EXPECT_EQ(o->sample, "config");
}

TEST(OptionsTest, RefusesBadInput) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "-3"}, {"--frames", "ten"}, {"--size", "540"}, {"--size", "0x0"}, {"--bogus"}, {"--sample"}, {"--sample", ""}};
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(ParseOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
