#pragma once
// The table of the 32 object layers' names. Layers 0, 1, 2, 4 and 5 carry the built-in names
// "Default", "TransparentFX", "Ignore Raycast", "Water" and "UI"; the others are unnamed until a
// project names them.
#include <string>
#include <string_view>

namespace Engine::LayerMask {

inline constexpr int kLayerCount = 32;

// The layer of that name, or -1.
int NameToLayer(std::string_view name);
// The layer's name, "" for an unnamed layer or one outside 0..31.
std::string LayerToName(int layer);
// Names a layer (an empty name clears it; the built-in ones may be renamed). False outside 0..31.
bool SetLayerName(int layer, std::string name);
// Back to the built-in names.
void ResetLayerNames();

}  // namespace Engine::LayerMask
