/*
 * Works out which canvas is the root, how many pixels a canvas unit takes, and where a root canvas
 * must sit to fill its camera's view. Enabled canvases register in a shared list that
 * ForceUpdateCanvases walks to place them again. Nested canvases take camera and scale from their
 * topmost enabled ancestor canvas. CanvasGroup separately answers whether a subtree takes input.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Fields.h"

namespace Engine {
namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

// These tolerances let PlaceInFrontOfCamera, which runs every frame, skip the setters when
// rounding is the only difference.
bool Differs(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) > 1e-5f || std::fabs(a.y - b.y) > 1e-5f; }
bool Differs(Vec3 a, Vec3 b) {
  return std::fabs(a.x - b.x) > 1e-6f || std::fabs(a.y - b.y) > 1e-6f || std::fabs(a.z - b.z) > 1e-6f;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() {
  static const std::vector<std::string> names = {"Default",    "SceneLayer", "BaseLayer",  "MiddleLayer",
                                                 "PopupLayer", "TopLayer",   "NotifyLayer"};
  return names;
}

int SortingLayers::IndexOf(std::string_view name) {
  const auto& names = Names();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return 0;
}

void Canvas::Load(const nlohmann::json& data, TemplateContext& ctx) {
  FieldComponent::Load(data, ctx);
  // IndexOf gives 0 both for "Default" and for an unknown name, so the name itself is compared to
  // tell them apart.
  if (Fields::String(data, "sortingLayer", _sortingLayerName, ctx) && !_sortingLayerName.empty() &&
      SortingLayers::IndexOf(_sortingLayerName) == 0 && _sortingLayerName != "Default")
    ctx.Error("unknown sorting layer \"" + _sortingLayerName + "\"");
}

bool Canvas::IsRootCanvas() const {
  for (Node* n = GetNode() ? GetNode()->Parent() : nullptr; n; n = n->Parent())
    for (auto* c : n->GetComponents<Canvas>())
      if (c->Enabled()) return false;
  return true;
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (Node* n = GetNode() ? GetNode()->Parent() : nullptr; n; n = n->Parent())
    for (auto* c : n->GetComponents<Canvas>())
      if (c->Enabled()) root = c;
  return root;
}

CameraView Canvas::View() {
  Canvas* root = RootCanvas();
  // A nested canvas's own camera setting is ignored here; the root's decides.
  return ViewOf(root->_camera.Get());
}

float Canvas::ScaleFactor() {
  Canvas* root = RootCanvas();
  auto* scaler = root->GetNode() ? root->GetNode()->GetComponent<CanvasScaler>() : nullptr;
  return scaler && scaler->Enabled() ? scaler->ScaleFactorFor(root->View().screen) : 1.0f;
}

void Canvas::PlaceInFrontOfCamera() {
  Node* node = GetNode();
  if (!node || _renderMode != RenderMode::ScreenSpaceCamera || !IsRootCanvas()) return;
  CameraView view = View();
  float scale = ScaleFactor();
  Vec2 size = view.screen / scale;
  // World size of one canvas unit. With orthographic size 5, height 1920 and scale 1 it is 10 /
  // 1920, about 0.0052, so 1920 units span the 10 world units the camera shows.
  float worldPerUnit = (2 * view.orthographicSize / view.screen.y) * scale;
  RectTransform& r = node->Rect();
  if (Differs(r.AnchorMin(), {0.5f, 0.5f}) || Differs(r.AnchorMax(), {0.5f, 0.5f}))
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  if (Differs(r.Pivot(), {0.5f, 0.5f})) r.SetPivot({0.5f, 0.5f});
  if (Differs(r.SizeDelta(), size)) r.SetSizeDelta(size);
  if (Differs(r.LocalEulerAngles(), Vec3{})) r.SetLocalEulerAngles({});
  Vec3 parentScale = node->Parent() ? node->Parent()->Rect().LossyScale() : Vec3::One();
  auto safe = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
  // The parent's world scale is divided out so that the canvas ends up at worldPerUnit under a
  // scaled parent too; a near-zero parent scale skips the division.
  Vec3 local{safe(worldPerUnit, parentScale.x), safe(worldPerUnit, parentScale.y), safe(worldPerUnit, parentScale.z)};
  if (Differs(r.LocalScale(), local)) r.SetLocalScale(local);
  Vec3 target = view.position + Vec3{0, 0, _planeDistance};
  if (Differs(r.Position(), target)) r.SetPosition(target);
}

void Canvas::ForceUpdateCanvases() {
  // Iterates a copy, since a canvas enabled or disabled during placement would change the registry
  // under the loop.
  auto canvases = Registry();
  for (Canvas* c : canvases) c->PlaceInFrontOfCamera();
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::OnEnable() {
  Registry().push_back(this);
  PlaceInFrontOfCamera();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
  if (_mode == ScaleMode::ConstantPixelSize) return _scaleFactor;
  // The logarithms below need positive ratios, so an unset size falls back to scale 1.
  if (_reference.x <= 0 || _reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float logW = std::log2(screen.x / _reference.x), logH = std::log2(screen.y / _reference.y);
  // Blending logarithms makes opposite ratios cancel: twice the width and half the height at match
  // 0.5 give 2^0 = 1, where a plain average would give 1.25.
  return std::exp2(Lerp(logW, logH, _match));
}

bool CanvasGroup::AllowsInteraction(const Node* node) {
  for (const Node* n = node; n; n = n->Parent()) {
    for (auto* g : n->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      // Tested before ignoreParentGroups: a group that is not interactable blocks its subtree even
      // if it ignores its parents, while an interactable one that ignores them ends the walk with
      // true.
      if (!g->_interactable) return false;
      if (g->_ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace Engine
