/*
 * Checks that control bytes in a message come out as visible escapes, so text that holds a newline
 * or a terminal sequence can neither start a log line of its own nor drive the terminal.
 */
#include "platform/core/Log.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(LogEscape, ControlBytesBecomeVisibleEscapes) {
  struct Case {
    std::string raw;
    std::string shown;
  } cases[] = {
      {"level_1", "level_1"},          {"a\nforged line", "a\\nforged line"},       {"\r\t", "\\r\\t"},
      {"\x1b[31mred", "\\x1b[31mred"}, {std::string("nul\0end", 7), "nul\\x00end"}, {"del\x7f", "del\\x7f"},
      {"中文 ok", "中文 ok"},  // UTF-8 passes unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(Engine::EscapeControl(c.raw), c.shown);
}

TEST(LogEscape, TheStderrLogWritesOneLinePerMessage) {
  testing::internal::CaptureStderr();
  Engine::LogError("asset \"x\nlevel_2\x1b[2J\"");
  std::string out = testing::internal::GetCapturedStderr();
  // The single real newline is the one that ends the entry.
  EXPECT_EQ(out, "[engine error] asset \"x\\nlevel_2\\x1b[2J\"\n");
}

}  // namespace
