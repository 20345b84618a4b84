/*
 * Calls ParseOptions directly, without starting the game, on lists that leave out the program
 * name. An accepted list gives a value whose fields are checked; a refused one gives none and
 * leaves a message in error.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(OptionsTest, ParsesEveryFlag) {
  std::string error;
  auto o = ParseOptions({"--offscreen", "--frames", "120", "--size", "540x960", "--screenshot", "out.png", "--data-dir",
                         "/tmp/d", "--log", "--sample", "config", "--content-host", "http://127.0.0.1:8000/"},
                        error);
  // ASSERT ends the test here on a refusal, because the lines below dereference o.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->offscreen);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->width, 540);
  EXPECT_EQ(o->height, 960);
  EXPECT_EQ(o->screenshot, "out.png");
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_TRUE(o->log);
  EXPECT_EQ(o->sample, "config");
  EXPECT_EQ(o->contentHost, "http://127.0.0.1:8000") << "no trailing slash";
}

TEST(OptionsTest, TheContentHostIsAnAbsoluteHttpOrHttpsAddress) {
  // The port may be left out, and an address without a trailing slash comes back unchanged.
  for (const char* ok : {"http://127.0.0.1:8000", "https://cdn.example/game", "http://localhost"}) {
    std::string error;
    auto o = ParseOptions({"--content-host", ok}, error);
    ASSERT_TRUE(o) << ok << ": " << error;
    EXPECT_EQ(o->contentHost, ok);
  }
  // Among these are a missing or foreign scheme, an empty host, a port that is no number, a space
  // and a backslash.
  for (const char* bad : {"", "127.0.0.1:8000", "ftp://host", "file:///tmp/cdn", "http://", "http://:80",
                          "http://host:port", "http://a b", "/work/cdn", "https://host\\x"}) {
    std::string error;
    EXPECT_FALSE(ParseOptions({"--content-host", bad}, error)) << bad;
    EXPECT_NE(error.find("--content-host"), std::string::npos) << bad;
  }
}

TEST(OptionsTest, RefusesBadInput) {
  // Covers missing values, malformed or out-of-range ones, and an unknown flag.
  const std::vector<std::vector<std::string>> bad = {{"--frames"},      {"--frames", "-3"}, {"--frames", "ten"},
                                                     {"--size", "540"}, {"--size", "0x0"},  {"--bogus"},
                                                     {"--sample"},      {"--sample", ""},   {"--content-host"}};
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(ParseOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
