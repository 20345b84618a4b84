#pragma once
// Lets the level-play templates (the play screen and the patch template) name the components of
// level play. Safe to call more than once.
namespace Marigold {

void RegisterPlayComponentTypes();

}  // namespace Marigold
