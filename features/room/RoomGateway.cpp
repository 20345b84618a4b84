/*
 * Connects the remote record to the catalogue load: when the registered record's fetch succeeds,
 * FetchComplete calls ReloadConfig, which hands the fetched generation to RoomConfigMgr. GetKey
 * also publishes its result in the shared RemoteKey, and Current reads through that, so Current
 * returns defaults until GetKey has run with a room handler present.
 */
#include "features/room/RoomGateway.h"

#include <nlohmann/json.hpp>

#include "features/room/RoomConfigMgr.h"
#include "features/room/RoomDefine.h"
#include "features/room/RoomMgr.h"
#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "platform/core/Paths.h"
#include "services/remote/RemoteConfigManager.h"

namespace RevadadIvi::Room {

using Loom::LogKit;

RoomGateway::RoomGateway() { ResetData(); }

std::shared_ptr<RoomGateway> RoomGateway::Current() {
  if (!RemoteKey.empty()) {
    if (auto record = Third::RemoteConfigManager::GetConfig<RoomGateway>(RemoteKey)) return record;
  }
  return std::make_shared<RoomGateway>();
}

void RoomGateway::ResetData() {
  room_db_generation = "";
  // The result is not needed here; the call is made for its side effect of recording the player's
  // level the first time a handler is available.
  GetRoomOpenLevel();
}

std::string RoomGateway::GetKey() const {
  std::string key;
  if (auto handler = RoomMgr::Instance().GetRoomHandler()) {
    switch (handler->GetGatewayMode()) {
      case Common::GatewayMode::Release: key = Define::RemoteConfig::RELEASE_ROOM_GATEWAY_CONFIG; break;
      case Common::GatewayMode::Qa: key = Define::RemoteConfig::QA_ROOM_GATEWAY_CONFIG; break;
      case Common::GatewayMode::Debug: key = Define::RemoteConfig::DEBUG_ROOM_GATEWAY_CONFIG; break;
    }
  }
  // Written even when there is no handler, in which case the shared key becomes empty and Current
  // falls back to a default record.
  RemoteKey = key;
  return key;
}

int RoomGateway::GetRoomOpenLevel() const {
  auto* storage = Loom::App::LocalStorage();
  auto handler = RoomMgr::Instance().GetRoomHandler();
  int first = 1;
  if (storage && storage->HasKey(Define::LocalStorage::FIRST_GET_ROOM_OPEN_LEVEL)) {
    first = storage->GetData(Define::LocalStorage::FIRST_GET_ROOM_OPEN_LEVEL, 1);
  } else if (handler) {
    // The level is recorded once and then reused, so the opening level does not move as the player
    // advances. A first level of 12 with room_open_level 5 gives 12 + 5 - 1 = 16. Without a
    // handler or a stored value, first stays 1 and nothing is recorded.
    first = handler->GetMainlineLevel();
    if (storage) storage->SetData(Define::LocalStorage::FIRST_GET_ROOM_OPEN_LEVEL, first);
  }
  return first + room_open_level - 1;
}

void RoomGateway::FetchComplete(bool success) {
  LogKit::I("RoomGateway FetchComplete: " + LogKit::ToText(success));
  if (!success || !reloadOnFetch) return;
  if (auto current = Third::RemoteConfigManager::GetConfig<RoomGateway>(GetKey())) {
    LogKit::I(Loom::Format("RoomGateway FetchSuccess room_db_generation: {0} room_open_level: {1}",
                           {current->room_db_generation, std::to_string(current->room_open_level)}));
  }
  ReloadConfig();
}

void RoomGateway::ReloadConfig() {
  auto* bus = Loom::App::Event();
  // Dropping earlier subscriptions first keeps at most one pending reload, however often this is
  // called during a load, and ends the subscription once the event has brought control back here.
  if (bus) bus->RemoveEventTarget(this);
  auto& configs = RoomConfigMgr::Instance();
  if (configs.IsConfigLoading()) {
    if (bus)
      bus->AddEvent(Define::Event::ROOM_CONFIG_LOAD_COMPLETE, Loom::EventDelegate(this, &RoomGateway::ReloadConfig),
                    this);
    return;
  }
  auto current = Third::RemoteConfigManager::GetConfig<RoomGateway>(GetKey());
  // With no record the generation is empty, and LoadRoomConfig then falls back to the stored or
  // built-in one.
  configs.LoadRoomConfigAsync(current ? current->room_db_generation : std::string()).Forget();
}

void RoomGateway::CheckValues() {
  if (!room_db_generation.empty() && !Engine::Files::IsSafeName(room_db_generation)) {
    LogKit::E("[room] unsafe room_db_generation, default used");
    room_db_generation = "";
  }
}

}  // namespace RevadadIvi::Room
