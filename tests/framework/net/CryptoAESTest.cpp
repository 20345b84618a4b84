// The envelope cipher on a key and IV of the test's own.
#include "framework/net/CryptoAES.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/Define.h"
#include "platform/core/Settings.h"

namespace NetTest {
namespace {

using Loom::CryptoAES;

class CryptoAESTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Settings::OverrideForTests({{"crypto", {{"aesKey", "0123456789abcdef"}, {"aesIv", "fedcba9876543210"}}}});
    Loom::Define::Crypto::Reload();
  }
  void TearDown() override {
    Engine::Settings::Reload();
    Loom::Define::Crypto::Reload();
  }
};

// Made with: openssl enc -aes-128-cbc -K <hex of the key> -iv <hex of the IV> -base64 -A
TEST_F(CryptoAESTest, MatchesTheStandardCipher) {
  EXPECT_EQ(CryptoAES::Encrypt(R"({"jwt_token":"abc"})"), "/+jQKp/eMdnDXLYudkE2Er557phwxvg0urh7ovXPVQE=");
  EXPECT_EQ(CryptoAES::Encrypt(""), "PEks7dlUzDg/PT7pPnKEhA==");
  EXPECT_EQ(CryptoAES::Decrypt("/+jQKp/eMdnDXLYudkE2Er557phwxvg0urh7ovXPVQE="), R"({"jwt_token":"abc"})");
}

TEST_F(CryptoAESTest, RoundTripsAnyTextAndDropsALeadingByteOrderMark) {
  for (const std::string& text :
       std::vector<std::string>{"", "a", "exactly sixteen!", "自动化测试 ✓ عربى", std::string(1000, 'x')}) {
    const std::string cipher = CryptoAES::Encrypt(text);
    EXPECT_EQ(cipher.size(), 4 * ((16 * (text.size() / 16 + 1) + 2) / 3)) << text;
    EXPECT_EQ(CryptoAES::Decrypt(cipher), text);
  }
  EXPECT_EQ(CryptoAES::Decrypt(CryptoAES::Encrypt("\xEF\xBB\xBF{}")), "{}");
}

TEST_F(CryptoAESTest, RefusesCipherTextThatIsNotWhole) {
  const std::string good = CryptoAES::Encrypt("some payload that spans blocks");
  std::string flipped = good;
  flipped[good.size() - 6] = flipped[good.size() - 6] == 'A' ? 'B' : 'A';  // breaks the padding
  for (const std::string& bad :
       std::vector<std::string>{std::string(""), std::string("not base64!"), good.substr(0, good.size() - 4),
                                CryptoAES::ToBase64("fifteen bytes!!"), std::string("AB=C"), flipped}) {
    EXPECT_THROW(CryptoAES::Decrypt(bad), std::runtime_error) << bad;
  }
}

TEST_F(CryptoAESTest, Base64IsStrict) {
  EXPECT_EQ(CryptoAES::ToBase64("f"), "Zg==");
  EXPECT_EQ(CryptoAES::ToBase64("fo"), "Zm8=");
  EXPECT_EQ(CryptoAES::ToBase64("foo"), "Zm9v");
  EXPECT_EQ(CryptoAES::FromBase64("Zm8="), "fo");
  for (const char* bad : {"Zm8", "Zm 8=", "Z===", "=Zm8", "Zg==Zg==", "Zm8\n"}) {
    EXPECT_THROW(CryptoAES::FromBase64(bad), std::runtime_error) << bad;
  }
}

TEST_F(CryptoAESTest, AKeySettingOfTheWrongSizeRefusesWithoutNamingTheKey) {
  Engine::Settings::OverrideForTests({{"crypto", {{"aesKey", "short-key"}, {"aesIv", "fedcba9876543210"}}}});
  Loom::Define::Crypto::Reload();
  try {
    CryptoAES::Encrypt("x");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).find("short-key"), std::string::npos);
  }
}

}  // namespace
}  // namespace NetTest
