/*
 * Starts the room music and opens the room on entry, then undoes both on leaving, with the sound
 * id kept in between so that the right track is paused.
 */
#include "game/flow/ProcedureRoom.h"

#include "features/room/RoomMgr.h"
#include "framework/core/AudioKit.h"

namespace Marigold {

using RevadadIvi::Room::RoomMgr;

void ProcedureRoom::OnEnter(const Loom::ObjectArray& /*args*/) {
  if (auto* audio = Loom::App::Audio())
    _audioBgmId =
        audio->PlaySound("Assets/RevadadIvi/Room/Bundles/Audio/Music/room_bgm.mp3", Loom::SoundType::BGM, false);
  RoomMgr::Instance().Open();
}

void ProcedureRoom::OnLeave(std::function<void()> callback) {
  // The id is -1 until a sound has been started, and negative ids are not passed on.
  if (auto* audio = Loom::App::Audio(); audio && _audioBgmId >= 0) audio->PauseSound(_audioBgmId, Loom::SoundType::BGM);
  if (auto views = RoomMgr::Instance().GetViews()) {
    views->CloseRoomView(std::move(callback));
    return;
  }
  // Without views nobody else would run the callback, and the switch would never complete.
  if (callback) callback();
}

}  // namespace Marigold
