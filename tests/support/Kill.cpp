#include "tests/support/Kill.h"

#include "features/room/RoomMgr.h"
#include "framework/core/App.h"
#include "game/data/PlayerDataManager.h"
#include "platform/core/Prefs.h"

namespace TestSupport {

void Kill() {
  Engine::Prefs::Reload();
  if (!Loom::App::LocalStorage()) return;  // no game running: the store was all there was
  Marigold::PlayerDataManager::Instance().Initialize();
  RevadadIvi::Room::RoomMgr::Instance().InitializeLocalStorage();
}

}  // namespace TestSupport
