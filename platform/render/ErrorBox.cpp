/*
 * Shows SDL's modal error box without a parent window and reports whether it appeared.
 */
#include "platform/render/ErrorBox.h"

#include <SDL.h>

namespace Engine {

bool ShowErrorBox(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace Engine
