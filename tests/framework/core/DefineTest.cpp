/*
 * Checks how key material is read from the crypto section of the settings. Each test overrides
 * that section, reloads, and reads the values through the accessors while a log capture collects
 * complaints. Teardown reloads the real settings, since both modules keep global state.
 */
#include "framework/core/Define.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "platform/core/Settings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace Crypto = Loom::Define::Crypto;

class CryptoTest : public ::testing::Test {
 protected:
  // The override has to come before the reload, which would otherwise read the previous settings.
  void Use(nlohmann::json crypto) {
    Engine::Settings::OverrideForTests({{"crypto", std::move(crypto)}});
    Crypto::Reload();
  }
  void TearDown() override {
    Engine::Settings::Reload();
    Crypto::Reload();
  }
  TestSupport::LogCapture logs;
};

TEST_F(CryptoTest, KeyMaterialComesFromTheSettingsFile) {
  Use({{"aesKey", "0123456789abcdef"},
       {"aesIv", "fedcba9876543210"},
       {"htxor_head_key", 167},
       {"htxor_tail_key", "61"}});
  EXPECT_EQ(Crypto::aesKey(), "0123456789abcdef");
  EXPECT_EQ(Crypto::aesIv(), "fedcba9876543210");
  EXPECT_EQ(Crypto::HKEY(), 167);
  // The tail key was given as the string "61", so numeric text is accepted as well as a number.
  EXPECT_EQ(Crypto::TKEY(), 61);
  EXPECT_TRUE(logs.Lines().empty());
}

TEST_F(CryptoTest, BadValuesAreLoggedByNameNeverByValue) {
  Use({{"aesKey", "short-secret"}, {"aesIv", "fedcba9876543210"}, {"htxor_head_key", 300}});
  EXPECT_EQ(Crypto::aesKey(), "short-secret");
  // The head key of 300 is refused and the tail key is absent. Both read as 0, with one error
  // each.
  EXPECT_EQ(Crypto::HKEY(), 0);
  EXPECT_EQ(Crypto::TKEY(), 0);
  EXPECT_EQ(logs.Count('E', "crypto.aesKey"), 1);
  EXPECT_EQ(logs.Count('E', "crypto.htxor_head_key"), 1);
  EXPECT_EQ(logs.Count('E', "crypto.htxor_tail_key"), 1);
  for (const auto& line : logs.Lines()) EXPECT_EQ(line.text.find("short-secret"), std::string::npos);
}

TEST_F(CryptoTest, TheShippedSettingsHoldUsableKeys) {
  const auto repository = std::filesystem::path(MARIGOLD_SOURCE_DIR);
  auto root = nlohmann::json::parse(TestSupport::ReadFile(repository / "assets/Resources/Settings.json"));
  Use(root["crypto"]);
  EXPECT_EQ(Crypto::aesKey().size(), 16u);
  EXPECT_EQ(Crypto::aesIv().size(), 16u);
  // The results are not compared. The calls are made because a bad value would log an error, which
  // the last check would catch.
  Crypto::HKEY();
  Crypto::TKEY();
  EXPECT_TRUE(logs.Lines().empty());
}

}  // namespace
