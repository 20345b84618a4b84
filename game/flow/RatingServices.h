#pragma once
// Puts the rating policy and the store review into the game's start-up order (after the room
// manager). Call once before the application object is made.
namespace Marigold {

void InstallRatingServices();

}  // namespace Marigold
