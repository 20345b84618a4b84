/*
 * Loads the piece table of one room, from an installed source or else from the room package, and
 * hands it on only when it is complete.
 */
#include "features/room/RoomModel.h"

#include <stdexcept>

#include "framework/core/App.h"
#include "framework/res/ResKit.h"
#include "platform/core/Paths.h"

namespace RevadadIvi::Room {

namespace {

RoomModel::PatchDBSource& Source() {
  static RoomModel::PatchDBSource source;
  return source;
}

std::optional<std::string> ReadFromPackage(const RoomConfigData& room) {
  auto* res = Loom::App::Res();
  if (!res) return std::nullopt;
  auto package = res->TryGetPackage(room.GetRoomPackage());
  if (!package) return std::nullopt;
  return res->LoadRawText(RoomModel::GetPatchDBPath(room.assetId), "RoomView", package);
}

}  // namespace

std::string RoomModel::GetLevelFolder(const std::string& assetId) {
  return "Assets/RevadadIvi/Room/Bundles/Art/Levels/" + assetId;
}

void RoomModel::SetPatchDBSource(PatchDBSource source) { Source() = std::move(source); }

Engine::Task<void> RoomModel::ParseRoomPatchConfig() {
  const auto& room = *_roomConfigData;
  // The id becomes a folder name in the table's path, so it is checked before any read. Exceptions
  // here reach the awaiting InitializeRoom, which marks the room as failed.
  if (!Engine::Files::IsSafeName(room.assetId)) throw std::runtime_error("unsafe room id " + room.assetId);
  auto text = Source() ? Source()(room) : ReadFromPackage(room);
  if (!text) throw std::runtime_error("no PatchDB.json for room " + room.assetId);
  auto patchDB = RoomPatchDB::Parse(*text);
  patchDB->ConvertToList();
  // Stored last, so a table that fails to parse is not published.
  _roomPatchDB = std::move(patchDB);
  co_return;
}

}  // namespace RevadadIvi::Room
