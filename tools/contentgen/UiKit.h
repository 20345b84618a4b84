#pragma once
// The UI sprite kit, sized for the 1080 x 1920 reference screen in one style: nine-slice buttons,
// panels and frames, tray cells, hearts, coin, hint, icons, toggles, bars, a logo and a splash.
// "UISprites.json" beside the sprites lists each sprite's size and nine-slice border.
#include <filesystem>
#include <string>

namespace ContentGen {

std::filesystem::path UiFolder();
bool BuildUiKit(const std::filesystem::path& root, std::string& error);

}  // namespace ContentGen
