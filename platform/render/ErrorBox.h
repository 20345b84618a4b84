#pragma once
// A message for the player when the game cannot start: a window of its own (SDL's message box),
// shown before the engine runs and waited on until the player closes it.
#include <string>

namespace Engine {

// Shows the text under the title in an error box; false (at once) when no box can be shown, for
// instance with no display.
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace Engine
