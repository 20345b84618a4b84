/*
 * Shifts a nested canvas and particle renderer by the view's order, using base orders taken in
 * Initialize.
 */
#include "framework/ui/SortingOrderHelper.h"

#include "framework/ui/UIBase.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"

namespace Loom {

// Must run before the first SetSortingOrder and not after it: a base of 3 under a view at 100
// becomes 103, and reading it again would make 103 the base.
void SortingOrderHelper::Initialize() {
  if (auto* canvas = Owner().GetComponent<Engine::Canvas>()) {
    canvas->SetOverrideSorting(true);
    _canvas = Engine::Ref<Engine::Canvas>(canvas);
    _originCanvasSortingOrder = canvas->SortingOrder();
  }
  if (auto* particles = Owner().GetComponent<Engine::ParticleBurst>()) {
    _particleSystemRenderer = Engine::Ref<Engine::ParticleBurst>(particles);
    _originParticleRendererSortingOrder = particles->sortingOrder;
  }
}

void SortingOrderHelper::SetSortingOrder(UIBase* view) {
  auto* viewCanvas = view ? view->Owner().GetComponent<Engine::Canvas>() : nullptr;
  // Without a view or a canvas on it, the current layer and orders stay.
  if (!viewCanvas) return;
  int order = viewCanvas->SortingOrder();
  const std::string& layer = viewCanvas->SortingLayerName();
  if (auto* canvas = _canvas.Get()) {
    canvas->SetSortingLayerName(layer);
    canvas->SetSortingOrder(order + _originCanvasSortingOrder);
  }
  if (auto* particles = _particleSystemRenderer.Get()) {
    particles->sortingLayerName = layer;
    particles->sortingOrder = order + _originParticleRendererSortingOrder;
  }
}

}  // namespace Loom
