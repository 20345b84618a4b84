#pragma once
// The rooms a player decorates: each room is a themed scene without its furniture (the base
// picture) and the pieces the player buys and drags into place, with their outlines, a shadow
// that appears with some pieces, the piece table and two thumbnails (before and after).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentgen/Scenes.h"

namespace ContentGen {

constexpr int RoomWidth = 1080;
constexpr int RoomHeight = 1296;

struct RoomPlan {
  int index = 0;        // place in the catalogue, from 0
  std::string assetId;  // "<id>_<word>"
  const Theme* theme = nullptr;
  int pieces = 0;
  bool builtin = false;  // the first room ships inside the game
};

std::vector<RoomPlan> PlanRooms();

// Folders of a room below an asset root (paths without the leading "Assets/").
std::filesystem::path RoomFolder(const std::string& assetId);
std::filesystem::path RoomThumbnailFolder(const std::string& assetId);
// Where the room catalogue "Room.json" lies on the content host, below the host folder.
std::filesystem::path RoomCatalogueFile();
// The folder of the room catalogue built into the game (its "Room.json" lists the built-in rooms).
std::filesystem::path RoomConfigsFolder();
// The catalogue rows: id, generation, thumbnail generation, price, reward, name term, tags.
std::string RoomCatalogue(const std::vector<RoomPlan>& plans, const std::string& generation);

bool BuildRoom(const RoomPlan& plan, std::uint64_t seed, const std::filesystem::path& root, std::string& error);

}  // namespace ContentGen
