#pragma once
// Keeps a canvas or particle renderer nested in a view drawn at the view's sorting order plus its
// own: it remembers its own order once and reapplies it at every sort of the view.
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/core/FieldList.h"

namespace Loom {

class UIBase;

class SortingOrderHelper : public Engine::FieldComponent<SortingOrderHelper> {
 public:
  std::string TypeName() const override { return "SortingOrderHelper"; }
  // No template fields; what Initialize found is kept by a copy.
  static auto FieldList() {
    return std::tuple{Engine::Kept(&SortingOrderHelper::_canvas),
                      Engine::Kept(&SortingOrderHelper::_originCanvasSortingOrder),
                      Engine::Kept(&SortingOrderHelper::_particleSystemRenderer),
                      Engine::Kept(&SortingOrderHelper::_originParticleRendererSortingOrder)};
  }

  // Takes the canvas (switching it to override sorting) and the renderer of this object and
  // remembers their orders.
  void Initialize();
  // Sorting layer of the view's canvas, order = the view canvas's order + the remembered one.
  void SetSortingOrder(UIBase* view);

 private:
  Engine::Ref<Engine::Canvas> _canvas;
  int _originCanvasSortingOrder = 0;
  Engine::Ref<Engine::ParticleBurst> _particleSystemRenderer;
  int _originParticleRendererSortingOrder = 0;
};

}  // namespace Loom
