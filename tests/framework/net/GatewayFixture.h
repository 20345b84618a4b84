#pragma once
// A started App whose gateway host is a LoopbackServer on 127.0.0.1 that speaks the envelope with
// the test key; "GateTokenInvalid" dispatches are counted.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/net/CryptoAES.h"
#include "framework/net/Gateway.h"
#include "framework/net/HttpKit.h"
#include "framework/res/GameSetting.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace NetTest {

// A gateway reply: the code and the data encrypted with the test key.
inline std::string Envelope(const std::string& code, const nlohmann::json& data) {
  return nlohmann::json{{"err_code", code}, {"data", Loom::CryptoAES::Encrypt(data.dump())}}.dump();
}

class GatewayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Settings::OverrideForTests({{"crypto", {{"aesKey", "0123456789abcdef"}, {"aesIv", "fedcba9876543210"}}}});
    Loom::Define::Crypto::Reload();
    Engine::Paths::SetBuiltinPath(builtin.Path());
    builtin.Write("Resources/GameSetting.json", nlohmann::json{{"hostUrl", server.BaseUrl()}}.dump());
    Loom::GameSettingData::Reload();
    Loom::Gateway::gateway = nullptr;
    Loom::App::SetKitMakers({.http = &Loom::HttpKit::Maker()});
    Loom::App::SetStartUpLogger(log.Get());
    Engine::Node::Create("App")->AddComponent<Loom::App>("Marigold");
    Loom::App::Event()->AddEvent(Loom::BuiltinEventDefine::Gateway::TokenInvalid,
                                 Loom::EventDelegate<>([this] { ++tokenInvalid; }));
  }
  // Stops the server first: its handlers may read members of the test class.
  void TearDown() override {
    server.Stop();
    Loom::Gateway::SetClock(nullptr);
    Loom::Gateway::gateway = nullptr;
    Loom::App::SetStartUpLogger(nullptr);
    Loom::App::SetKitMakers({});
    Engine::Paths::SetBuiltinPath({});
    Loom::GameSettingData::Reload();
    Engine::Settings::Reload();
    Loom::Define::Crypto::Reload();
  }

  SharedLog log;
  TestSupport::TempDir builtin;
  TestSupport::TestRuntime runtime;
  TestSupport::LoopbackServer server;
  int tokenInvalid = 0;
};

}  // namespace NetTest
