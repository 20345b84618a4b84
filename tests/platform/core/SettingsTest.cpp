/*
 * Checks how settings are found, read by dotted path and replaced by fallbacks, and what is logged
 * when the file can't be used. Most tests write a file into a temporary folder, name it in an
 * environment variable and reload, with stderr captured around the load. The settings are static
 * and outlive a test, so each test ends by replacing them with an empty object. The last test
 * parses the file in the source tree directly, without going through Settings.
 */
#include "platform/core/Settings.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Paths.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using Engine::Settings;

using TestSupport::ScopedEnv;

// Holds a value for each kind of mismatch: a number beside a string, a fraction, an integer above
// the int limit of 2147483647, and a string among numbers.
constexpr const char* kSettings = R"({
  "crypto": {"aesKey": "SECRET-KEY-0123", "HKEY": 7},
  "device": {"allow_open_url": true},
  "ads": {"fill_rate": 0.25, "delay": 2, "big": 5000000000, "name": "x"}
})";

class SettingsTest : public ::testing::Test {
 protected:
  void TearDown() override { Settings::OverrideForTests(nlohmann::json::object()); }

  // Loads the given file text through $MARIGOLD_SETTINGS; returns what the load logged.
  std::string LoadAndCaptureLog(const std::string& text) {
    auto file = _dir.Write("custom/Settings.json", text);
    ScopedEnv env("MARIGOLD_SETTINGS", file.c_str());
    ::testing::internal::CaptureStderr();
    Settings::Reload();
    // The reads happen inside the capture, so a warning that is raised by reading, or repeated by
    // a second read, also ends up in the returned log.
    Settings::GetString("crypto.aesKey");
    Settings::GetBool("device.allow_open_url");
    return ::testing::internal::GetCapturedStderr();
  }

  TestSupport::TempDir _dir;
};

TEST_F(SettingsTest, ReadsTheFileNamedByTheEnvironment) {
  EXPECT_EQ(LoadAndCaptureLog(kSettings), "");
  EXPECT_EQ(Settings::GetString("crypto.aesKey"), "SECRET-KEY-0123");
  EXPECT_EQ(Settings::GetInt("crypto.HKEY"), 7);
  EXPECT_TRUE(Settings::GetBool("device.allow_open_url"));
  EXPECT_EQ(Settings::GetDouble("ads.fill_rate"), 0.25);
  EXPECT_EQ(Settings::GetDouble("ads.delay"), 2.0) << "an integer is a number too";
  EXPECT_TRUE(Settings::Root().contains("ads"));
}

TEST_F(SettingsTest, MissingKeysAndOtherTypesGiveTheFallback) {
  LoadAndCaptureLog(kSettings);
  EXPECT_EQ(Settings::GetString("crypto.aesIv", "none"), "none");
  // The misses differ: a value of another type, a whole section, a path that goes on below a
  // string, an empty path and an empty step within a path.
  EXPECT_EQ(Settings::GetString("crypto.HKEY", "none"), "none");
  EXPECT_EQ(Settings::GetString("crypto", "none"), "none");
  EXPECT_EQ(Settings::GetString("crypto.aesKey.deeper", "none"), "none");
  EXPECT_EQ(Settings::GetString("", "none"), "none");
  EXPECT_EQ(Settings::GetString("crypto..aesKey", "none"), "none");
  // The fraction is refused, not cut down to 0.
  EXPECT_EQ(Settings::GetInt("ads.fill_rate", -1), -1);
  EXPECT_EQ(Settings::GetInt("ads.big", -1), -1) << "out of int range";
  EXPECT_EQ(Settings::GetInt("ads.name", -1), -1);
  // A number does not count as a bool, so 2 is not read as true.
  EXPECT_FALSE(Settings::GetBool("ads.delay", false));
}

TEST_F(SettingsTest, ABrokenOrMissingFileGivesEmptySettingsAndOneWarningWithoutValues) {
  // The first lacks its closing braces, the second is valid JSON whose root is an array, and the
  // last is an empty file.
  const char* broken[] = {R"({"crypto": {"aesKey": "SECRET-KEY-0123")", R"(["SECRET-KEY-0123"])", ""};
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    auto log = LoadAndCaptureLog(text);
    EXPECT_EQ(Settings::GetString("crypto.aesKey", "fallback"), "fallback");
    EXPECT_TRUE(Settings::Root().is_object());
    EXPECT_TRUE(Settings::Root().empty());
    EXPECT_NE(log.find("warning"), std::string::npos) << log;
    // The first and last match are at the same place only if the word occurs once; the check above
    // rules out that both found nothing.
    EXPECT_EQ(log.find("warning"), log.rfind("warning")) << "logged once: " << log;
    EXPECT_EQ(log.find("SECRET"), std::string::npos) << "a value reached the log: " << log;
  }

  ScopedEnv env("MARIGOLD_SETTINGS", (_dir / "nowhere.json").c_str());
  ::testing::internal::CaptureStderr();
  Settings::Reload();
  EXPECT_TRUE(Settings::Root().empty());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("warning"), std::string::npos);
}

TEST_F(SettingsTest, WithoutTheEnvironmentTheBuiltinFileIsRead) {
  ScopedEnv env("MARIGOLD_SETTINGS", nullptr);
  Engine::Paths::SetBuiltinPath(_dir.Path());
  _dir.Write("Resources/Settings.json", R"({"support": {"mail": "help@example.com"}})");
  Settings::Reload();
  EXPECT_EQ(Settings::GetString("support.mail"), "help@example.com");
  // The path is static too and must not keep pointing into this test's folder.
  Engine::Paths::SetBuiltinPath({});
}

TEST_F(SettingsTest, OverrideForTestsLastsUntilReload) {
  LoadAndCaptureLog(kSettings);
  // The override replaces the whole tree and is not merged into it, so the key loaded above is
  // gone. The true fallback below proves that the stored false is what gets read.
  Settings::OverrideForTests({{"device", {{"allow_open_url", false}}}});
  EXPECT_FALSE(Settings::GetBool("device.allow_open_url", true));
  EXPECT_EQ(Settings::GetString("crypto.aesKey"), "");
}

TEST(ShippedSettingsTest, TheShippedFileIsAnObjectWithItsSections) {
  const auto repository = std::filesystem::path(MARIGOLD_SOURCE_DIR);
  auto text = Engine::Files::ReadAll(repository / "assets/Resources/Settings.json");
  ASSERT_TRUE(text.has_value());
  // With exceptions switched off, a parse error gives a discarded value, which fails the is_object
  // check below.
  auto root = nlohmann::json::parse(*text, nullptr, false);
  ASSERT_TRUE(root.is_object());
  // On a non-const object, operator[] adds a null for a missing key, so an absent section fails
  // the check here instead of throwing.
  for (const char* section : {"crypto", "stand_ins", "device"}) EXPECT_TRUE(root[section].is_object()) << section;
  EXPECT_EQ(root["device"]["allow_open_url"], true) << "the game opens Help, Privacy Policy, Terms and mail links";
}

}  // namespace
