#pragma once
// One frame's picture of the UI: every drawn graphic in draw order, grouped in canvas batches
// sorted by sorting layer, sorting order and hierarchy. Drawing walks it forwards; raycasts walk
// it backwards, so the two always agree.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Camera.h"

namespace Engine {

class Canvas;
class Graphic;
class Node;

struct RaycastResult {
  Ref<Node> node;  // the node of the graphic hit
  Graphic* graphic = nullptr;
  Vec2 screenPosition;  // pixels, y up
  int depth = 0;        // 0 for the topmost hit
  int sortingLayer = 0;
  int sortingOrder = 0;
  Node* Get() const { return node.Get(); }
  bool IsValid() const { return node.Get() != nullptr; }
};

// The screen-pixel bounding box (y down) of a node's rect under a local-to-screen map.
ClipRect ScreenBoundsOf(const Node& node, const Affine2D& toScreen);
// Local-to-screen map (target pixels, y down) of a world matrix seen through a view.
Affine2D WorldToScreenMap(const Mat4& world, const CameraView& view);

class UiFrame {
 public:
  struct Item {
    Graphic* graphic;
    Affine2D toScreen;
    float alpha;
    ClipRect clip;
    bool raycastable;  // its canvas has a raycaster and no canvas group blocks it
    bool visible;      // false for a mask that hides its graphic
    int listItem;      // the item of a scrolled list it draws in (numbered in the frame), or -1
  };
  struct Batch {
    Canvas* canvas;
    int layer, order, sequence;
    CameraView view;
    std::vector<Item> items;
  };

  // Walks every scene of the current runtime.
  void Build();
  const std::vector<Batch>& Batches() const { return _batches; }
  // Hit-testing graphics under a screen point (pixels, y up), topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  // Adds every visible graphic to the list, in draw order.
  void Draw(DrawList& list) const;

 private:
  std::vector<Batch> _batches;
};

}  // namespace Engine
