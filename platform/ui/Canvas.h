#pragma once
// Canvases: the roots of UI drawing. A root canvas lies in front of its camera at the plane
// distance and covers the screen; a nested canvas draws with its parent unless it overrides the
// sorting. Canvases draw by sorting layer, then sorting order, then hierarchy; raycasts go the
// other way. A canvas's graphics take pointer hits only while it has an enabled raycaster.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Alpha.h"
#include "platform/core/Node.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Camera.h"
#include "platform/core/FieldList.h"

namespace Engine {

// The sorting layers, bottom first.
namespace SortingLayers {
const std::vector<std::string>& Names();  // "Default", "SceneLayer", ..., "NotifyLayer"
// Index in Names(); an unknown name sorts as "Default".
int IndexOf(std::string_view name);
}  // namespace SortingLayers

enum class RenderMode { ScreenSpaceCamera, WorldSpace };

class Canvas : public FieldComponent<Canvas> {
 public:
  std::string TypeName() const override { return "Canvas"; }
  static auto FieldList() {
    return std::tuple{Kept(&Canvas::_sortingLayerName),
                      Field("sortingOrder", &Canvas::_sortingOrder),
                      Field("overrideSorting", &Canvas::_overrideSorting),
                      Field("renderMode", &Canvas::_renderMode, Names("ScreenSpaceCamera", "WorldSpace")),
                      Field("planeDistance", &Canvas::_planeDistance),
                      Field("camera", &Canvas::_camera)};
  }
  // The list, and "sortingLayer": one of the sorting layers.
  void Load(const nlohmann::json& data, TemplateContext& context) override;

  const std::string& SortingLayerName() const { return _sortingLayerName; }
  void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
  int SortingLayerIndex() const { return SortingLayers::IndexOf(_sortingLayerName); }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  bool OverrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool value) { _overrideSorting = value; }
  RenderMode GetRenderMode() const { return _renderMode; }
  void SetRenderMode(RenderMode mode) { _renderMode = mode; }
  float PlaneDistance() const { return _planeDistance; }
  void SetPlaneDistance(float d) { _planeDistance = d; }
  Camera* WorldCamera() const { return _camera.Get(); }
  void SetWorldCamera(Camera* camera) { _camera = Ref<Camera>(camera); }

  // No enabled canvas above it.
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // Starts its own draw batch: a root canvas, or a nested one that overrides the sorting.
  bool IsSortingRoot() const { return _overrideSorting || IsRootCanvas(); }
  // The view it is drawn through (the root canvas's camera, or the default view).
  CameraView View();
  // Canvas units per screen pixel are 1 / ScaleFactor() (from the canvas scaler, 1 without).
  float ScaleFactor();

  // Places a root canvas in front of its camera, covering the screen.
  void PlaceInFrontOfCamera();
  // Places every enabled root canvas (the UI system does it each frame).
  static void ForceUpdateCanvases();
  static const std::vector<Canvas*>& All();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;
  bool _overrideSorting = false;
  RenderMode _renderMode = RenderMode::ScreenSpaceCamera;
  float _planeDistance = 100;
  Ref<Camera> _camera;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public FieldComponent<CanvasScaler> {
 public:
  std::string TypeName() const override { return "CanvasScaler"; }
  static auto FieldList() {
    return std::tuple{Field("mode", &CanvasScaler::_mode, Names("ConstantPixelSize", "ScaleWithScreenSize")),
                      Field("referenceResolution", &CanvasScaler::_reference),
                      Field("match", &CanvasScaler::_match, &CanvasScaler::SetMatchWidthOrHeight),
                      Field("scaleFactor", &CanvasScaler::_scaleFactor, &CanvasScaler::SetScaleFactor)};
  }

  ScaleMode Mode() const { return _mode; }
  void SetMode(ScaleMode mode) { _mode = mode; }
  Vec2 ReferenceResolution() const { return _reference; }
  void SetReferenceResolution(Vec2 r) { _reference = r; }
  // 0 matches the width, 1 the height, between them a blend (in log space).
  float MatchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float m) { _match = Clamp01(m); }
  void SetScaleFactor(float s) { _scaleFactor = s > 0 ? s : 1; }
  // Screen pixels per canvas unit for a screen size.
  float ScaleFactorFor(Vec2 screen) const;

 private:
  ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
  Vec2 _reference{1080, 1920};
  float _match = 1;
  float _scaleFactor = 1;
};

class GraphicRaycaster : public ClonableComponent<GraphicRaycaster> {
 public:
  std::string TypeName() const override { return "GraphicRaycaster"; }
};

// Alpha over a subtree (multiplied down the tree), and whether it takes input.
class CanvasGroup : public FieldComponent<CanvasGroup>, public IAlphaTarget {
 public:
  std::string TypeName() const override { return "CanvasGroup"; }
  static auto FieldList() {
    return std::tuple{Field("alpha", &CanvasGroup::_alpha, &CanvasGroup::SetAlpha),
                      Field("interactable", &CanvasGroup::_interactable),
                      Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts),
                      Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups)};
  }

  float GetAlpha() const override { return _alpha; }
  void SetAlpha(float alpha) override { _alpha = Clamp01(alpha); }
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

  // Whether the groups above `node` (itself included) let it be interacted with.
  static bool AllowsInteraction(const Node* node);

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace Engine
