#pragma once
// The scene objects that the UI kit looks for: "UIRoot" holding "UIRoot/UICamera" and
// "UIRoot/Root", a canvas seen through that camera, scaled from 1080 x 1920 as the game's root
// canvas is (matching the width on screens taller than that, else the height), with a raycaster.
namespace Engine {
class Camera;
class Node;
}  // namespace Engine

namespace TestSupport {

struct UiRoot {
  Engine::Node* canvas = nullptr;  // "UIRoot/Root"
  Engine::Camera* camera = nullptr;
};

// Makes them in the active scene.
UiRoot MakeUiRoot();

}  // namespace TestSupport
