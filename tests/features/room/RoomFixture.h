#pragma once
// The application's kits on a fresh data folder, with the room managers forgotten between tests,
// the fixture piece table and catalogue, and a host handler that records what it was asked.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/room/IRoomHandler.h"
#include "features/room/RoomConfigMgr.h"
#include "features/room/RoomGateway.h"
#include "features/room/RoomMgr.h"
#include "features/room/RoomModel.h"
#include "features/room/RoomTutorialMgr.h"
#include "platform/assets/Operation.h"
#include "platform/core/Paths.h"
#include "services/common/Callbacks.h"
#include "services/hub/ThirdSDK.h"
#include "services/remote/RemoteConfigBase.h"
#include "services/remote/RemoteConfigManager.h"
#include "tests/game/data/GameFixture.h"

namespace RoomTests {

inline std::string ReadFixture(const std::string& name) {
  return Engine::Files::ReadAll(std::filesystem::path(ROOM_TEST_DATA) / name).value_or("");
}

struct FakeRoomHandler : RevadadIvi::Room::IRoomHandler {
  RevadadIvi::Common::GatewayMode mode = RevadadIvi::Common::GatewayMode::Release;
  int tokens = 0;
  int level = 1;
  std::vector<bool> closes;
  std::vector<int> askedSteps;
  std::vector<RevadadIvi::Room::RoomTutorialConfigPtr> script;  // step n is script[n - 1]

  void CloseRoom(bool isToRoomList) override { closes.push_back(isToRoomList); }
  RevadadIvi::Common::GatewayMode GetGatewayMode() override { return mode; }
  int GetRoomPatchToken() override { return tokens; }
  void CostRoomPatchToken(int cost) override { tokens -= cost; }
  int GetMainlineLevel() override { return level; }
  RevadadIvi::Room::RoomTutorialConfigPtr GetTutorialConfig(int step) override {
    askedSteps.push_back(step);
    if (step < 1 || step > static_cast<int>(script.size())) return nullptr;
    return script[step - 1];
  }
  void EarnRoomCompleteReward(int) override {}
  int GetRoomCompleteRewardNum() override { return 0; }
};

class RoomFixture : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Stands in for the resource kit, which advances long-running operations every frame.
    runtime.Runtime().AddHook(Engine::FramePhase::Input, [] { Engine::Assets::UpdateOperations(); });
    Reset();
  }
  // Runs frames until `done`; downloads finish on a worker thread, so each frame yields a moment.
  // The bound only guards against a hang.
  void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20000 && !done(); ++i) {
      runtime.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void TearDown() override {
    // A catalogue load still running would finish in the next test.
    StepUntil([] { return !RevadadIvi::Room::RoomConfigMgr::Instance().IsConfigLoading(); });
    Reset();
    GameFixture::TearDown();
  }
  static void Reset() {
    RevadadIvi::Room::RoomMgr::Instance().ResetForTests();
    RevadadIvi::Room::RoomConfigMgr::Instance().ResetForTests();
    RevadadIvi::Room::RoomTutorialMgr::Instance().Dispose();
    RevadadIvi::Room::RoomModel::SetPatchDBSource(nullptr);
    RevadadIvi::Room::RoomGateway::RemoteKey.clear();
    Third::RemoteConfigManager::ResetForTests();
    Third::RecordSubscriptions::ResetForTests();
    Third::Callbacks::ResetForTests();
  }
};

}  // namespace RoomTests
