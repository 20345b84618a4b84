#include "platform/ui/UiFrame.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"

namespace Engine {
namespace {

struct WalkState {
  int batch = -1;
  float alpha = 1;
  bool blocks = true;
  bool raycaster = false;
  bool culls = false;              // under a mask that leaves out what lies wholly outside it
  const Node* scrolled = nullptr;  // the content of the nearest scroll rect above
  int listItem = -1;               // the child of that content this lies in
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

// What a component is to the walk, found once per component type: most components on a node
// (game behaviours) are none of these, and a cast through a deep or multiple hierarchy costs more
// than the rest of a visit.
enum Role : unsigned {
  kCanvasRole = 1,
  kRaycasterRole = 2,
  kGroupRole = 4,
  kMaskRole = 8,
  kRectMaskRole = 16,
  kGraphicRole = 32,
  kScrollRole = 64,
};

unsigned RolesOf(const Component& component) {
  static std::unordered_map<const std::type_info*, unsigned> roles;  // the frame loop's thread only
  const std::type_info* type = &typeid(component);
  if (auto it = roles.find(type); it != roles.end()) return it->second;
  unsigned r = 0;
  if (dynamic_cast<const Canvas*>(&component)) r |= kCanvasRole;
  if (dynamic_cast<const GraphicRaycaster*>(&component)) r |= kRaycasterRole;
  if (dynamic_cast<const CanvasGroup*>(&component)) r |= kGroupRole;
  if (dynamic_cast<const Mask*>(&component)) r |= kMaskRole;
  if (dynamic_cast<const RectMask*>(&component)) r |= kRectMaskRole;
  if (dynamic_cast<const Graphic*>(&component)) r |= kGraphicRole;
  if (dynamic_cast<const ScrollRect*>(&component)) r |= kScrollRole;
  roles.emplace(type, r);
  return r;
}

// The node's components with `role`, in order, destroyed ones left out; `present` is what all of
// the node's components are together.
template <class T, class Each>
void ForEachWith(const Node& node, unsigned present, unsigned role, Each&& each) {
  if (!(present & role)) return;
  for (const auto& c : node.Components())
    if ((RolesOf(*c) & role) && !c->IsDestroyed()) each(*static_cast<T*>(c.get()));
}

template <class T>
T* FirstWith(const Node& node, unsigned present, unsigned role) {
  T* first = nullptr;
  ForEachWith<T>(node, present, role, [&](T& c) {
    if (!first) first = &c;
  });
  return first;
}

// The node's rect and the mask share not even an edge (an empty rect inside still counts as in).
bool LiesOutside(const Node& node, const Affine2D& toScreen, const ClipRect& clip) {
  ClipRect b = ScreenBoundsOf(node, toScreen);
  return b.x > clip.x + clip.w || b.x + b.w < clip.x || b.y > clip.y + clip.h || b.y + b.h < clip.y;
}

class Walker {
 public:
  explicit Walker(std::vector<UiFrame::Batch>& batches) : batches(batches) {}
  std::vector<UiFrame::Batch>& batches;

  void Visit(Node& node, WalkState state) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed()) return;
    unsigned roles = 0;
    for (const auto& c : node.Components()) roles |= RolesOf(*c);
    EnterCanvas(node, roles, state);
    if (state.batch < 0 || (roles == 0 && !state.culls)) {
      // Nothing draws here, but a canvas or a graphic may sit below.
      VisitChildren(node, state);
      return;
    }
    Affine2D toScreen = WorldToScreenMap(node.Rect().LocalToWorld(), state.view);
    if (state.culls && LiesOutside(node, toScreen, state.clip)) return;
    ForEachWith<CanvasGroup>(node, roles, kGroupRole, [&](CanvasGroup& group) {
      if (!group.Enabled()) return;
      state.alpha = group.IgnoreParentGroups() ? group.GetAlpha() : state.alpha * group.GetAlpha();
      state.blocks = group.IgnoreParentGroups() ? group.BlocksRaycasts() : state.blocks && group.BlocksRaycasts();
    });
    Mask* mask = FirstWith<Mask>(node, roles, kMaskRole);
    bool hideGraphic = mask && mask->Enabled() && !mask->ShowMaskGraphic();
    ForEachWith<Graphic>(node, roles, kGraphicRole, [&](Graphic& graphic) {
      if (!graphic.IsActiveAndEnabled()) return;
      batches[state.batch].items.push_back(
          {&graphic, toScreen, state.alpha, state.clip, state.raycaster && state.blocks, !hideGraphic, state.listItem});
    });
    ForEachWith<RectMask>(node, roles, kRectMaskRole, [&](RectMask& rectMask) {
      if (!rectMask.Enabled()) return;
      state.clip = state.clip.Intersect(ScreenBoundsOf(node, toScreen));
      state.culls = state.culls || rectMask.CullsOutside();
    });
    // The items of a scrolled list move as a whole; a list inside an item moves with it.
    if (auto* scroll = FirstWith<ScrollRect>(node, roles, kScrollRole); scroll && state.listItem < 0)
      state.scrolled = scroll->Content();
    VisitChildren(node, state);
  }

 private:
  int _listItems = 0;

  void VisitChildren(Node& node, WalkState state) {
    const bool content = &node == state.scrolled && state.listItem < 0;
    for (auto& child : node.Children()) {
      if (content) state.listItem = _listItems++;
      Visit(*child, state);
    }
  }

  // The node's first enabled canvas opens a batch when it is the first or overrides sorting.
  void EnterCanvas(Node& node, unsigned roles, WalkState& state) {
    Canvas* canvas = nullptr;
    ForEachWith<Canvas>(node, roles, kCanvasRole, [&](Canvas& c) {
      if (!canvas && c.Enabled()) canvas = &c;
    });
    if (!canvas) return;
    if (state.batch < 0) state.view = canvas->View();
    if (state.batch < 0 || canvas->OverrideSorting()) {
      batches.push_back({canvas,
                         canvas->SortingLayerIndex(),
                         canvas->SortingOrder(),
                         static_cast<int>(batches.size()),
                         state.view,
                         {}});
      state.batch = static_cast<int>(batches.size()) - 1;
    }
    auto* raycaster = FirstWith<GraphicRaycaster>(node, roles, kRaycasterRole);
    state.raycaster = raycaster && raycaster->Enabled();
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
  int listItem = -1;
  for (const auto& batch : _batches)
    for (const auto& item : batch.items) {
      if (!item.visible || item.alpha <= 0 || !item.graphic->IsActiveAndEnabled()) continue;
      if (item.clip.enabled && IsMaskedOut(*item.graphic->GetNode(), item.toScreen, item.clip)) continue;
      if (item.listItem != listItem) {
        if (listItem >= 0) list.EndItem();
        if (item.listItem >= 0) list.BeginItem();
        listItem = item.listItem;
      }
      DrawContext ctx{list, item.toScreen, item.alpha, item.clip, batch.view};
      item.graphic->Draw(ctx);
    }
  if (listItem >= 0) list.EndItem();
}

}  // namespace Engine
