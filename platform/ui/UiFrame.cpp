#include "platform/ui/UiFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"

namespace Engine {
namespace {

struct WalkState {
  int batch = -1;
  float alpha = 1;
  bool blocks = true;
  bool raycaster = false;
  ClipRect clip;
  CameraView view;
};

}  // namespace

Affine2D WorldToScreenMap(const Mat4& world, const CameraView& view) {
  float ppu = view.PixelsPerUnit();
  Affine2D a;
  a.a = world.m[0] * ppu;
  a.b = -world.m[1] * ppu;
  a.c = world.m[4] * ppu;
  a.d = -world.m[5] * ppu;
  a.tx = (world.m[12] - view.position.x) * ppu + view.screen.x / 2;
  a.ty = view.screen.y / 2 - (world.m[13] - view.position.y) * ppu;
  return a;
}

ClipRect ScreenBoundsOf(const Node& node, const Affine2D& toScreen) {
  Rect r = node.Rect().GetRect();
  Vec2 pts[4] = {toScreen.Apply(r.Min()), toScreen.Apply({r.XMin(), r.YMax()}), toScreen.Apply(r.Max()),
                 toScreen.Apply({r.XMax(), r.YMin()})};
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (Vec2 p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
  return {ix0, iy0, std::max(0, static_cast<int>(std::lround(x1)) - ix0),
          std::max(0, static_cast<int>(std::lround(y1)) - iy0), true};
}

namespace {

// A graphic whose rectangle lies wholly outside the mask over it draws nothing: it is skipped, so
// a long list in a scroll view costs only what shows.
bool IsMaskedOut(const Node& node, const Affine2D& toScreen, const ClipRect& clip) {
  ClipRect inside = clip.Intersect(ScreenBoundsOf(node, toScreen));
  return inside.w <= 0 || inside.h <= 0;
}

class Walker {
 public:
  std::vector<UiFrame::Batch>& batches;

  void Visit(Node& node, WalkState state) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed()) return;
    Canvas* canvas = nullptr;
    for (auto* c : node.GetComponents<Canvas>())
      if (c->Enabled()) {
        canvas = c;
        break;
      }
    if (canvas) {
      if (state.batch < 0) state.view = canvas->View();
      if (state.batch < 0 || canvas->OverrideSorting()) {
        batches.push_back({canvas, canvas->SortingLayerIndex(), canvas->SortingOrder(),
                           static_cast<int>(batches.size()), state.view, {}});
        state.batch = static_cast<int>(batches.size()) - 1;
      }
      auto* raycaster = node.GetComponent<GraphicRaycaster>();
      state.raycaster = raycaster && raycaster->Enabled();
    }
    if (state.batch < 0) {
      // Not under a canvas yet: nothing draws here, but a canvas may sit below.
      for (auto& child : node.Children()) Visit(*child, state);
      return;
    }
    for (auto* group : node.GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      state.alpha = group->IgnoreParentGroups() ? group->GetAlpha() : state.alpha * group->GetAlpha();
      state.blocks = group->IgnoreParentGroups() ? group->BlocksRaycasts() : state.blocks && group->BlocksRaycasts();
    }
    Mask* mask = node.GetComponent<Mask>();
    bool hideGraphic = mask && mask->Enabled() && !mask->ShowMaskGraphic();
    Affine2D toScreen = WorldToScreenMap(node.Rect().LocalToWorld(), state.view);
    for (const auto& c : node.Components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (!graphic || !graphic->IsActiveAndEnabled()) continue;
      batches[state.batch].items.push_back(
          {graphic, toScreen, state.alpha, state.clip, state.raycaster && state.blocks, !hideGraphic});
    }
    for (auto* rectMask : node.GetComponents<RectMask>())
      if (rectMask->Enabled()) state.clip = state.clip.Intersect(ScreenBoundsOf(node, toScreen));
    for (auto& child : node.Children()) Visit(*child, state);
  }
};

}  // namespace

void UiFrame::Build() {
  _batches.clear();
  Runtime* runtime = Runtime::Current();
  if (!runtime) return;
  Walker walker{_batches};
  auto walkScene = [&](const Scene& scene) {
    for (const auto& root : scene.Roots()) walker.Visit(*root, WalkState{});
  };
  for (const auto& scene : runtime->Scenes()) walkScene(*scene);
  walkScene(runtime->PersistentScene());
  std::stable_sort(_batches.begin(), _batches.end(), [](const Batch& a, const Batch& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
}

std::vector<RaycastResult> UiFrame::RaycastAll(Vec2 screenPoint) const {
  std::vector<RaycastResult> hits;
  for (auto b = _batches.rbegin(); b != _batches.rend(); ++b) {
    Vec2 target{screenPoint.x, b->view.screen.y - screenPoint.y};
    for (auto it = b->items.rbegin(); it != b->items.rend(); ++it) {
      const Item& item = *it;
      if (!item.raycastable || !item.graphic->RaycastTarget() || !item.graphic->IsActiveAndEnabled()) continue;
      if (!item.clip.Contains(target.x, target.y)) continue;
      Vec2 local = item.toScreen.Inverse().Apply(target);
      if (!item.graphic->IsRaycastLocationValid(local)) continue;
      RaycastResult hit;
      hit.node = Ref<Node>(item.graphic->GetNode());
      hit.graphic = item.graphic;
      hit.screenPosition = screenPoint;
      hit.depth = static_cast<int>(hits.size());
      hit.sortingLayer = b->layer;
      hit.sortingOrder = b->order;
      hits.push_back(hit);
    }
  }
  return hits;
}

void UiFrame::Draw(DrawList& list) const {
  for (const auto& batch : _batches)
    for (const auto& item : batch.items) {
      if (!item.visible || item.alpha <= 0 || !item.graphic->IsActiveAndEnabled()) continue;
      if (item.clip.enabled && IsMaskedOut(*item.graphic->GetNode(), item.toScreen, item.clip)) continue;
      DrawContext ctx{list, item.toScreen, item.alpha, item.clip, batch.view};
      item.graphic->Draw(ctx);
    }
}

}  // namespace Engine

