/*
 * Checks what the game learns from its device and asks of it: the language, a lasting id, the
 * screen with its safe area, and the opening of links. Device keeps its state in static functions
 * shared by all tests, so the screen and link tests reset it first, and changes to the environment
 * live in ScopedEnv objects. Links go to a small script that takes the place of xdg-open and logs
 * its arguments, so no real browser starts. The script runs apart from the test, which is why its
 * log is polled.
 */
#include "platform/core/Device.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/Settings.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using Engine::Device;
using Engine::Prefs;

using TestSupport::ScopedEnv;

TEST(DeviceTest, LanguageComesFromTheEnvironment) {
  // The four variables stand in order of precedence. An empty value or "C" is passed over, so
  // LC_ALL "C" with LANG "ja_JP.UTF-8" gives ja-JP. Encoding and modifier are cut off and the case
  // is made regular: zh_hant_tw becomes zh-Hant-TW. A malformed value is dropped whole, so
  // "de__DE" gives the default en-US and not "de".
  struct Case {
    const char* marigold;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en-US"},
      {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "zh-TW"},
      {nullptr, nullptr, nullptr, "pt_BR.utf8@euro", "pt-BR"},
      {nullptr, nullptr, nullptr, "zh_hant_tw", "zh-Hant-TW"},
      {nullptr, nullptr, nullptr, "de", "de"},
      {"fr_FR", "es_ES.UTF-8", nullptr, "de_DE", "fr-FR"},
      {"EN-us", nullptr, nullptr, nullptr, "en-US"},
      {nullptr, "es_ES.UTF-8", "it_IT", "de_DE", "es-ES"},
      {nullptr, "", "it_IT", "de_DE", "it-IT"},
      {nullptr, "C", nullptr, "ja_JP.UTF-8", "ja-JP"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "en-US"},
      {nullptr, nullptr, nullptr, "POSIX", "en-US"},
      {nullptr, nullptr, nullptr, "x", "en-US"},
      {nullptr, nullptr, nullptr, "en_US;rm -rf", "en-US"},
      {nullptr, nullptr, nullptr, "de__DE", "en-US"},
      {nullptr, nullptr, nullptr, nullptr, "en-US"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("expecting ") + c.expected);
    // All four are set or cleared in each pass, so the locale of the machine running the test
    // can't leak into a case.
    ScopedEnv marigold("MARIGOLD_LANGUAGE", c.marigold);
    ScopedEnv lcAll("LC_ALL", c.lcAll);
    ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
    ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(Device::Language(), c.expected);
  }
}

TEST(DeviceTest, TheDeviceIdIsMadeOnceAndKept) {
  TestSupport::TempDir data;
  Engine::Paths::SetPersistentDataPath(data.Path());
  // Drops preferences still in memory from another data folder, which could already hold an id.
  Prefs::Reload();

  const auto id = Device::DeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_EQ(Device::DeviceId(), id);

  Prefs::Reload();  // a restart, even one without a save of its own
  EXPECT_EQ(Device::DeviceId(), id);
  // The key is part of the stored data: under another name, an id saved earlier would no longer be
  // found.
  EXPECT_EQ(Prefs::GetString("engine.device_id"), id);

  TestSupport::TempDir otherDevice;
  // No Reload follows, so the new data folder alone must be enough to lead to a new id.
  Engine::Paths::SetPersistentDataPath(otherDevice.Path());
  EXPECT_NE(Device::DeviceId(), id);
}

TEST(DeviceTest, ScreenAndSafeArea) {
  Device::ResetForTests();
  EXPECT_EQ(Device::ScreenSize().width, 1080);
  EXPECT_EQ(Device::ScreenSize().height, 1920);

  Device::SetScreenSize(720, 1280);
  auto full = Device::SafeArea();
  EXPECT_EQ(full.x, 0.0f);
  EXPECT_EQ(full.y, 0.0f);
  EXPECT_EQ(full.width, 720.0f) << "the safe area follows the screen until it is set";
  EXPECT_EQ(full.height, 1280.0f);

  Device::SetSafeArea({0, 40, 720, 1180});
  EXPECT_EQ(Device::SafeArea().y, 40.0f);
  EXPECT_EQ(Device::SafeArea().height, 1180.0f);
  Device::SetScreenSize(1080, 1920);
  EXPECT_EQ(Device::SafeArea().width, 720.0f) << "a set safe area stays";

  // The reset also forgets the area that was set, so it follows the default screen width of 1080
  // again.
  Device::ResetForTests();
  EXPECT_EQ(Device::SafeArea().width, 1080.0f);
}

// A stand-in for the desktop opener on PATH that logs the arguments it was given, one call a line.
class OpenURLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // For each call the script appends one line: the number of arguments, then each argument after
    // a bar. A link passed whole gives "1|<link>"; one split at a space would give "2|...".
    auto opener = _dir.Write("bin/xdg-open",
                             "#!/bin/sh\nline=\"$#\"\nfor a in \"$@\"; do line=\"$line|$a\"; done\n"
                             "printf '%s\\n' \"$line\" >> \"$OPENER_LOG\"\n");
    // The script can only be run through PATH once it has the execute permission.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    Device::ResetForTests();
    // Opening links has to be allowed by this setting; without it OpenURL refuses even a good
    // link.
    Engine::Settings::OverrideForTests({{"device", {{"allow_open_url", true}}}});
  }
  void TearDown() override { Engine::Settings::OverrideForTests(nlohmann::json::object()); }

  // The calls seen by the opener ("<argument count>|<arguments>"), sorted: openers run side by
  // side and apart from the game, so this waits (a few seconds at most) for `expected` of them,
  // then a moment for any further one.
  std::vector<std::string> OpenerCalls(std::size_t expected) {
    // The log file appears with the first call, so a missing file is read as no calls.
    auto read = [&] {
      std::istringstream log(std::filesystem::exists(_dir / "opener.log") ? TestSupport::ReadFile(_dir / "opener.log")
                                                                          : "");
      std::vector<std::string> calls;
      for (std::string line; std::getline(log, line);) calls.push_back(line);
      return calls;
    };
    // At most 500 rounds of 10 ms, about five seconds, and it ends as soon as enough lines are
    // there.
    for (int i = 0; i < 500 && read().size() < expected; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Gives an unwanted extra call time to show up; with `expected` at 0 this is the only wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto calls = read();
    std::sort(calls.begin(), calls.end());
    return calls;
  }

  // Must stay declared before the two variables below, whose initialisers use it. Members are
  // destroyed in reverse order, so the environment is put back before the folder goes.
  TestSupport::TempDir _dir;
  // The script's folder comes first, so it is found before an xdg-open installed on the machine.
  ScopedEnv _path{"PATH", ((_dir / "bin").string() + ":" + std::getenv("PATH")).c_str()};
  ScopedEnv _log{"OPENER_LOG", (_dir / "opener.log").c_str()};
};

TEST_F(OpenURLTest, ALinkIsOneArgumentAndNeverReachesAShell) {
  // The space, semicolon, $(...) and quotes all mean something to a shell, which would split the
  // link or run `touch` and create the file checked for below.
  const std::string url = "https://example.com/a b?x=1;touch " + (_dir / "pwned").string() + "&y=$(id)'\"";
  EXPECT_TRUE(Device::OpenURL(url));
  EXPECT_EQ(OpenerCalls(1), std::vector<std::string>{"1|" + url});
  EXPECT_FALSE(std::filesystem::exists(_dir / "pwned"));
  EXPECT_EQ(Device::OpenedUrls(), std::vector<std::string>{url});
}

TEST_F(OpenURLTest, OnlyWebAndMailLinksAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"mailto:help@example.com?subject=Hi", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"http://", false},
      {"", false},
  };
  std::vector<std::string> expectedCalls;
  std::vector<std::string> expectedRecord;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Device::OpenURL(c.url), c.opened);
    if (c.opened) expectedCalls.push_back(std::string("1|") + c.url);
    expectedRecord.push_back(c.url);
  }
  // OpenerCalls returns its lines sorted, so the expected ones are sorted as well; the record of
  // links keeps the order of the calls.
  std::sort(expectedCalls.begin(), expectedCalls.end());
  EXPECT_EQ(OpenerCalls(expectedCalls.size()), expectedCalls);
  EXPECT_EQ(Device::OpenedUrls(), expectedRecord) << "every link is recorded";
}

TEST_F(OpenURLTest, TheLogSaysWhatWasOpenedButNoMailAddress) {
  // The log level is global, so it is raised to Info for the two lines checked here and then put
  // back.
  const Engine::LogLevel level = Engine::GetLogLevel();
  Engine::SetLogLevel(Engine::LogLevel::Info);
  ::testing::internal::CaptureStderr();
  Device::OpenURL("https://example.com/help");
  Device::OpenURL("mailto:support@example.com?subject=Hi&body=my%20device");
  const std::string log = ::testing::internal::GetCapturedStderr();
  Engine::SetLogLevel(level);
  EXPECT_NE(log.find("opened https://example.com/help"), std::string::npos) << log;
  EXPECT_NE(log.find("opened a mail link"), std::string::npos) << log;
  EXPECT_EQ(log.find("support@example.com"), std::string::npos) << log;
  // Waits until both openers have written their lines, so neither is still about to write when the
  // folder is removed.
  OpenerCalls(2);
}

TEST_F(OpenURLTest, NothingIsOpenedUnlessTheSettingAllowsIt) {
  // Replaces the settings from SetUp with an empty object: a missing setting means no. The refused
  // link must still be recorded.
  Engine::Settings::OverrideForTests(nlohmann::json::object());
  EXPECT_FALSE(Device::OpenURL("https://example.com"));
  EXPECT_TRUE(OpenerCalls(0).empty());
  EXPECT_EQ(Device::OpenedUrls(), std::vector<std::string>{"https://example.com"});
  Device::ClearOpenedUrls();
  EXPECT_TRUE(Device::OpenedUrls().empty());
}

}  // namespace
