// Head/tail XOR scrambling of bundle files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/core/Define.h"
#include "framework/core/LogKit.h"
#include "framework/res/HTXOR.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "tests/support/TempDir.h"

namespace {

using Loom::DecryptoHTXOR;
using Loom::EncryptoHTXOR;
using Loom::HTXORKeys;

constexpr std::uint8_t kHead = 0x5a;
constexpr std::uint8_t kTail = 0xc3;

std::string Sample(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
  return bytes;
}

// Keeps the framework's log lines.
class CaptureLogger : public Loom::ILogger {
 public:
  void Log(std::string_view m) override { text += std::string(m) + "\n"; }
  void Warning(std::string_view m) override { text += std::string(m) + "\n"; }
  void Error(std::string_view m) override { text += std::string(m) + "\n"; }
  void Exception(const std::exception& e) override { text += std::string(e.what()) + "\n"; }
  std::string text;
};

class HTXORTest : public ::testing::Test {
 protected:
  void SetUp() override { Loom::LogKit::SetLogger(logger); }
  void TearDown() override {
    Engine::Settings::Reload();
    Loom::Define::Crypto::Reload();
    Loom::LogKit::SetLogger(nullptr);
    Engine::SetLogLevel(Engine::LogLevel::Warning);
  }
  void UseSettings(nlohmann::json settings) {
    Engine::Settings::OverrideForTests(std::move(settings));
    Loom::Define::Crypto::Reload();
  }
  std::shared_ptr<CaptureLogger> logger = std::make_shared<CaptureLogger>();
  TestSupport::TempDir dir;
};

TEST_F(HTXORTest, RoundTripsEveryShortLength) {
  for (std::size_t length : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 63, 64, 65, 300, 4099}) {
    const std::string plain = Sample(length);
    std::string bytes = plain;
    EncryptoHTXOR::XORBytes(bytes, kHead, kTail);
    ASSERT_EQ(bytes.size(), length);
    if (length > 0) {
      EXPECT_NE(bytes, plain) << length;
    }
    EXPECT_EQ(&DecryptoHTXOR::XORBytes(bytes, kHead, kTail), &bytes);  // in place
    EXPECT_EQ(bytes, plain) << length;
  }
}

TEST_F(HTXORTest, TheFirstThirdTakesTheHeadKeyAndTheRestTheTailKey) {
  struct Row {
    std::size_t n;
    std::size_t headBytes;  // n / 3, rounded toward zero
  };
  for (const Row row : {Row{0, 0}, Row{1, 0}, Row{2, 0}, Row{3, 1}, Row{10, 3}, Row{300, 100}}) {
    std::string zeros(row.n, '\0');
    EncryptoHTXOR::XORBytes(zeros, kHead, kTail);
    for (std::size_t i = 0; i < row.n; ++i)
      ASSERT_EQ(static_cast<std::uint8_t>(zeros[i]), i < row.headBytes ? kHead : kTail) << "n " << row.n << " i " << i;
  }
}

TEST_F(HTXORTest, TheHooksUseTheirKeysAndReadFiles) {
  const std::string plain = Sample(100);
  const auto file = dir.Write("bundle.plain", plain);
  EncryptoHTXOR encrypto(HTXORKeys{kHead, kTail});
  auto result = encrypto.Encrypt(Engine::Assets::EncryptFileInfo{"bundle", file});
  EXPECT_TRUE(result.encrypted);
  ASSERT_TRUE(result.encryptedData);
  DecryptoHTXOR decrypto(HTXORKeys{kHead, kTail});
  EXPECT_EQ(decrypto.Decrypt(*result.encryptedData), plain);

  const auto scrambled = dir.Write("bundle.scrambled", *result.encryptedData);
  EXPECT_EQ(decrypto.LoadAssetBundle(scrambled), plain);
  EXPECT_THROW(decrypto.LoadAssetBundle(dir / "missing"), std::runtime_error);
  EXPECT_EQ(DecryptoHTXOR::GetManagedReadBufferSize(), 1024);
}

TEST_F(HTXORTest, KeysAreTheCryptoConstantsFromTheSettings) {
  UseSettings({{"crypto", {{"htxor_head_key", 17}, {"htxor_tail_key", 250}}}});
  auto keys = HTXORKeys::FromSettings();
  EXPECT_EQ(keys.head, 17);
  EXPECT_EQ(keys.tail, 250);
  const std::string plain = Sample(30);
  std::string scrambled = plain;
  EncryptoHTXOR::XORBytes(scrambled, 17, 250);
  const auto file = dir.Write("b", scrambled);
  EXPECT_EQ(DecryptoHTXOR::DecryptStream(file).value_or(""), plain);

  UseSettings({{"crypto", {{"htxor_head_key", 300}}}});
  keys = HTXORKeys::FromSettings();
  EXPECT_EQ(keys.head, 0);
  EXPECT_EQ(keys.tail, 0);
  EXPECT_NE(logger->text.find("crypto.htxor_head_key"), std::string::npos) << logger->text;
  EXPECT_EQ(logger->text.find("300"), std::string::npos);  // key values are never logged
}

TEST_F(HTXORTest, TheShippedSettingsHoldBothKeyBytes) {
  auto text = Engine::Files::ReadAll(MARIGOLD_SOURCE_DIR "/assets/Resources/Settings.json");
  ASSERT_TRUE(text);
  auto crypto = nlohmann::json::parse(*text)["crypto"];
  for (const char* key : {"htxor_head_key", "htxor_tail_key"}) {
    ASSERT_TRUE(crypto[key].is_number_integer()) << key;
    EXPECT_GE(crypto[key].get<int>(), 0);
    EXPECT_LE(crypto[key].get<int>(), 255);
  }
}

TEST_F(HTXORTest, MissingFilesGiveNullAndTheirLogLines) {
  Engine::SetLogLevel(Engine::LogLevel::Debug);
  const auto missing = dir / "no-such-bundle";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(DecryptoHTXOR::DecryptStream(missing));
  EXPECT_FALSE(EncryptoHTXOR::Encrypt(missing, kHead, kTail));
  std::string bytes = Sample(9);
  DecryptoHTXOR::XORBytes(bytes, kHead, kTail);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(logger->text.find("DecryptStream " + missing.string() + " failed, "), std::string::npos) << logger->text;
  EXPECT_NE(log.find("Encrypt " + missing.string() + " failed"), std::string::npos) << log;
  EXPECT_NE(log.find("解密耗时 = "), std::string::npos) << log;
  EncryptoHTXOR encrypto(HTXORKeys{kHead, kTail});
  auto result = encrypto.Encrypt(Engine::Assets::EncryptFileInfo{"none", missing});
  EXPECT_TRUE(result.encrypted);
  EXPECT_FALSE(result.encryptedData);
}

}  // namespace
