#pragma once
// Lets templates name the framework's UI components ("UIAnimationBase", "PinchZoom", ...).
namespace Loom {

// Registers the engine's UI components too. Safe to call more than once.
void RegisterUiComponents();

}  // namespace Loom
