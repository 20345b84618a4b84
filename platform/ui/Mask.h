#pragma once
// Rect masks: the node's children are drawn, and take hits, only inside the node's rect (its
// screen bounding box); nested masks intersect. A Mask also clips by rect; unless it shows its
// graphic, the node's own graphics are not drawn (they still take hits).
#include "platform/core/FieldList.h"
#include "platform/core/Node.h"

namespace Engine {

class RectMask : public FieldComponent<RectMask> {
 public:
  std::string TypeName() const override { return "RectMask"; }
  static auto FieldList() { return std::tuple{Field("cullsOutside", &RectMask::_cullsOutside)}; }
  // A node below whose own rect lies wholly outside the mask is left out with everything under
  // it, unseen and untouched by the walk: for content whose children stay inside their parents'
  // rects, such as the cells of a long list.
  bool CullsOutside() const { return _cullsOutside; }
  void SetCullsOutside(bool v) { _cullsOutside = v; }

 private:
  bool _cullsOutside = false;
};

class Mask : public FieldComponent<Mask, RectMask> {
 public:
  std::string TypeName() const override { return "Mask"; }
  static auto FieldList() { return std::tuple{Field("showMaskGraphic", &Mask::_showMaskGraphic)}; }
  bool ShowMaskGraphic() const { return _showMaskGraphic; }
  void SetShowMaskGraphic(bool v) { _showMaskGraphic = v; }

 private:
  bool _showMaskGraphic = true;
};

}  // namespace Engine
