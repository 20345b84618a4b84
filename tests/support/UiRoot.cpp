/*
 * Builds a small UI tree for tests. The camera is made first because the canvas is tied to it, and
 * both end up under one root node. The returned pointers do not own the objects.
 */
#include "tests/support/UiRoot.h"

#include "framework/ui/ReferenceResolution.h"
#include "platform/core/Node.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

namespace TestSupport {

UiRoot MakeUiRoot() {
  Engine::NodePtr root = Engine::Node::Create("UIRoot");
  UiRoot made;
  made.camera = Engine::Node::Create("UICamera", root.get())->AddComponent<Engine::Camera>();
  Engine::NodePtr canvasNode = Engine::Node::Create("Root", root.get());
  canvasNode->AddComponent<Engine::Canvas>()->SetWorldCamera(made.camera);
  canvasNode->AddComponent<Engine::CanvasScaler>();
  canvasNode->AddComponent<Loom::ReferenceResolution>();
  canvasNode->AddComponent<Engine::GraphicRaycaster>();
  made.canvas = canvasNode.get();
  return made;
}

}  // namespace TestSupport
