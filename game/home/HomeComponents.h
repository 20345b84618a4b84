#pragma once
// Registers the home screens' template components by name (the tab bar, the level grid and its
// cards, the header that follows the grid, the guide overlays, the home animation and the room
// list with its cards).
namespace Marigold {

void RegisterHomeComponents();

}  // namespace Marigold
