/*
 * Keeps one process-wide table of layer names, filled from the built-in set on first use; lookups,
 * renames and the reset all go through it.
 */
#include "platform/core/LayerNames.h"

#include <array>

namespace Engine::LayerMask {
namespace {

std::array<std::string, kLayerCount> BuiltIn() {
  std::array<std::string, kLayerCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

std::array<std::string, kLayerCount>& Names() {
  static std::array<std::string, kLayerCount> names = BuiltIn();
  return names;
}

}  // namespace

int NameToLayer(std::string_view name) {
  // Unnamed slots hold an empty string, so without this check an empty name would match the first
  // of them, layer 3 in the built-in table.
  if (name.empty()) return -1;
  // With duplicate names, the lowest layer wins.
  for (int i = 0; i < kLayerCount; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < kLayerCount ? Names()[layer] : std::string(); }

bool SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return false;
  Names()[layer] = std::move(name);
  return true;
}

void ResetLayerNames() { Names() = BuiltIn(); }

}  // namespace Engine::LayerMask
