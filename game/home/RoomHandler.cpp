/*
 * Connects the room feature to the player's data and supplies its tutorial script one step at a
 * time. GetTutorialConfig builds a new config on each call from the small builders above it, so
 * dialog texts and the home layout are looked up when the step is requested. Coins, level and
 * hints are read from and written to the game's shared singletons and rules; the handler itself
 * keeps no state.
 */
#include "game/home/RoomHandler.h"

#include <any>
#include <memory>

#include "features/room/RoomDefine.h"
#include "framework/core/App.h"
#include "framework/ui/LingoKit.h"
#include "game/data/GameFlow.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/PlayRules.h"
#include "game/tools/CheatManager.h"
#include "services/remote/GameConfigs.h"
#include "services/remote/RemoteConfigManager.h"

namespace Marigold {

namespace Room = RevadadIvi::Room;
namespace Constant = RevadadIvi::Room::Define::Constant;

namespace {

constexpr const char* RoomPath = "root/m_item_obj_room/room_root/room_body/";

// Without a language service the term key itself is shown.
std::string Translate(const char* term) { return Loom::App::Lingo() ? Loom::App::Lingo()->Translate(term) : term; }

Room::RoomTutorialConfigPtr Step(int step, const char* type, std::string viewType = {}) {
  auto config = std::make_shared<Room::RoomTutorialConfig>();
  config->step = step;
  config->type = type;
  config->viewType = std::move(viewType);
  return config;
}

Room::RoomTutorialConfigPtr Dialog(int step, const char* term, float bodyY) {
  auto config = Step(step, Constant::TutorialDialog);
  // The text is translated here, so the config carries finished words, not a key.
  config->paramString[0] = Translate(term);
  config->paramFloat = bodyY;
  return config;
}

Room::RoomTutorialConfigPtr Target(int step, const char* type, const char* viewType, std::string path) {
  auto config = Step(step, type, viewType);
  // The path is relative to the view named by viewType. A drag step adds its destination in the
  // second string slot.
  config->paramString[0] = std::move(path);
  config->cleanBefore = false;
  return config;
}

Room::RoomTutorialConfigPtr Wait(int step, int milliseconds) {
  auto config = Step(step, Constant::TutorialWait);
  config->paramInt = milliseconds;
  return config;
}

// Records the guide as done, so the room-unlock check does not offer it again.
const std::shared_ptr<std::function<void()>>& GuideCompletedAction() {
  // One shared action serves every request for the last step. The storage service is looked up
  // when the action runs, not when it is created.
  static const auto action = std::make_shared<std::function<void()>>([] {
    if (auto* storage = Loom::App::LocalStorage())
      storage->SetData(Room::Define::LocalStorage::FIRST_UNLOCK_ROOM_GUIDE_COMPLETED, 1);
  });
  return action;
}

int MainViewType() {
  auto config = Third::RemoteConfigManager::GetConfig<MainViewConfig>("mian_view_config");
  // With no remote record, a default-constructed config decides the layout, so step 5 still gets a
  // definite type.
  return config ? config->GetMainViewType() : MainViewConfig().GetMainViewType();
}

}  // namespace

void RoomHandler::CloseRoom(bool isToRoomList) {
  if (isToRoomList)
    GoHome({std::any(0)});
  else
    GoHome();
}

RevadadIvi::Common::GatewayMode RoomHandler::GetGatewayMode() { return CheatManager::Instance().RequestGatewayMode(); }

int RoomHandler::GetRoomPatchToken() { return PlayerDataManager::Instance().Coin(); }

void RoomHandler::CostRoomPatchToken(int cost) {
  auto& player = PlayerDataManager::Instance();
  // With 100 coins, a cost of 30 passes 70 to SetCoin. GetRoomPatchToken reads the same balance.
  player.SetCoin(player.Coin() - cost);
}

int RoomHandler::GetMainlineLevel() { return PlayerDataManager::Instance().CurrMainlineLevel(); }

const char* RoomHandler::RoomButtonPath(int mainViewType) {
  switch (mainViewType) {
    case 1: return "root/obj_play_page/obj_btn_group/btn_room";
    case 2: return "root/obj_simple_B_play_page/GridView/Viewport/obj_topview/btn_room_B";
    // An empty string rather than null, because step 5 turns the result into a std::string, which
    // must not be built from a null pointer.
    default: return "";
  }
}

Room::RoomTutorialConfigPtr RoomHandler::GetTutorialConfig(int step) {
  // Each case repeats its number as the first argument, so moving a step means changing both. A
  // wait follows each click (steps 3, 6 and 9 after 2, 5 and 8) before the next dialog. Any number
  // outside 1 to 12 answers null.
  switch (step) {
    case 1: return Dialog(1, "room_guide_des_1", 0);
    case 2: return Target(2, Constant::TutorialClickBtn, "GameSuccessView", "obj_bottom/btn_home");
    case 3: return Wait(3, 800);
    case 4: return Dialog(4, "room_guide_des_2", 0);
    // The target follows the home layout: type 2 points at btn_room_B in the level grid, type 1 at
    // btn_room on the play page.
    case 5: return Target(5, Constant::TutorialClickBtn, "MainView", RoomButtonPath(MainViewType()));
    case 6: return Wait(6, 100);
    case 7: return Dialog(7, "room_guide_des_3", 0);
    case 8: return Target(8, Constant::TutorialClickBtn, "RoomView", "root/btn_pop");
    case 9: return Wait(9, 500);
    case 10: return Dialog(10, "room_guide_des_4", -500);
    case 11:
      return Target(11, Constant::TutorialHighLight, "RoomView", std::string(RoomPath) + "obj_room_body/img_base");
    case 12: {
      auto config = Target(12, Constant::TutorialDragTo, "RoomView", std::string(RoomPath) + "obj_room_wait/patch_1_1");
      config->paramString[1] = std::string(RoomPath) + "obj_room_line/line_1_1";
      // The drag step is the one that carries the completion action, so being handed an earlier
      // step does not mark the guide as done.
      config->afterAction = GuideCompletedAction();
      return config;
    }
    default: return nullptr;
  }
}

void RoomHandler::EarnRoomCompleteReward(int num) { PlayRules::GrantHints(num); }

int RoomHandler::GetRoomCompleteRewardNum() { return PlayRules::Hints(); }

}  // namespace Marigold
