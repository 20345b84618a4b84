/*
 * Declares the two roles in layout and the components that play them. An ILayoutElement answers
 * how much room it wants, an ILayoutController writes rects, and LayoutUtility merges the answers
 * of a node's elements into one number per axis. Groups play both roles, which is what lets them
 * nest: an outer group reads the totals an inner one has stored. Each query is valid only after
 * the matching CalculateLayoutInput call, and each SetLayout call relies on those inputs.
 */
#pragma once
// Automatic layout. Layout elements report min, preferred and flexible sizes (images their
// sprite's size, texts their text's, groups their children's); layout groups place their
// children; a content size fitter sizes its own rect. The UI system rebuilds every layout once
// a frame before drawing; ForceRebuildLayoutImmediate does it at once for one subtree.
#include <vector>

#include "platform/core/FieldList.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/render/TextRaster.h"
#include "platform/ui/Fields.h"

namespace Engine {

class Node;
class RectTransform;

// Sizes a component reports to layout groups; negative means "no opinion".
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Empty by default: an element whose sizes are plain values needs only the getters. One that
  // computes them does so here and stores the result, since the getters are const and may be
  // called many times in a pass.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  // The minimums default to 0, which counts as an opinion, unlike the -1 of the preferred and
  // flexible sizes.
  virtual float MinWidth() const { return 0; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return 0; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  // Elements on the same node compete by this number for each size separately, so one may decide
  // the width and another the height.
  virtual int LayoutPriority() const { return 0; }
};

// Sets sizes and positions: of its children (groups) or of its own rect (fitters).
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  // Called on a node before its children are laid out, and before any vertical input is computed.
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // True makes the controller run ahead of the others on its node, so that a group there divides
  // the rect at its new size.
  virtual bool ControlsSelf() const { return false; }
};

namespace LayoutUtility {
// In all these functions axis 0 is horizontal and axis 1 vertical. Disabled and destroyed
// components are not asked, and a node without any opinion gives 0.
float GetMinSize(const Node& node, int axis);
float GetPreferredSize(const Node& node, int axis);
// A weight rather than a length: the share of the surplus a node takes relative to its siblings.
float GetFlexibleSize(const Node& node, int axis);
inline float GetPreferredWidth(const Node& node) { return GetPreferredSize(node, 0); }
inline float GetPreferredHeight(const Node& node) { return GetPreferredSize(node, 1); }
// Whether a layout group skips the node.
bool IgnoresLayout(const Node& node);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Recomputes the layout of the subtree at `node` now.
void ForceRebuildLayoutImmediate(Node* node);
// Asks for a rebuild (done before the next frame is drawn).
void MarkLayoutForRebuild(Node* node);
// Rebuilds every layout (the UI system calls it once a frame).
void RebuildAll();
}  // namespace LayoutRebuilder

// Sets layout sizes by hand for the node it sits on. It is no controller and never triggers a
// rebuild itself; its values take effect through a group on the parent or a fitter on the same
// node.
class LayoutElement : public FieldComponent<LayoutElement>, public ILayoutElement {
 public:
  std::string TypeName() const override { return "LayoutElement"; }
  static auto FieldList() {
    return std::tuple{Field("ignoreLayout", &LayoutElement::ignoreLayout),
                      Field("minWidth", &LayoutElement::minWidth),
                      Field("minHeight", &LayoutElement::minHeight),
                      Field("preferredWidth", &LayoutElement::preferredWidth),
                      Field("preferredHeight", &LayoutElement::preferredHeight),
                      Field("flexibleWidth", &LayoutElement::flexibleWidth),
                      Field("flexibleHeight", &LayoutElement::flexibleHeight),
                      Field("layoutPriority", &LayoutElement::layoutPriority)};
  }

  // Takes the node out of its parent group's child list, so it is neither counted in the totals
  // nor moved.
  bool ignoreLayout = false;
  // -1 leaves a size to the node's other elements; 0 is a real value and overrides them.
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  // Above the default of 0, so these values win over the node's other elements even when smaller:
  // a preferredWidth of 200 beats a text that asks for 350 at priority 0.
  int layoutPriority = 1;

  float MinWidth() const override { return minWidth; }
  float PreferredWidth() const override { return preferredWidth; }
  float FlexibleWidth() const override { return flexibleWidth; }
  float MinHeight() const override { return minHeight; }
  float PreferredHeight() const override { return preferredHeight; }
  float FlexibleHeight() const override { return flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
};

// Space kept free inside a group's edges. The sums are part of the group's own minimum and
// preferred sizes, so an empty group still asks for its padding.
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
};

// Base of the groups: it keeps the child list and the totals, and offers the placing helpers.
// Derived classes compute the totals and decide the positions; the SetLayout methods stay abstract
// here.
class LayoutGroup : public FieldComponent<LayoutGroup>, public ILayoutElement, public ILayoutController {
 public:
  static auto FieldList() {
    return std::tuple{Field("padding", &LayoutGroup::padding),
                      Field("childAlignment", &LayoutGroup::childAlignment,
                            Names("UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                                  "LowerLeft", "LowerCenter", "LowerRight"))};
  }
  void OnEnable() override;
  void OnDisable() override;

  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The getters return what the last calculation stored and compute nothing, so they are 0 before
  // the first one and stale after a child changes until the next.
  float MinWidth() const override { return _total[0][0]; }
  float PreferredWidth() const override { return _total[0][1]; }
  float FlexibleWidth() const override { return _total[0][2]; }
  float MinHeight() const override { return _total[1][0]; }
  float PreferredHeight() const override { return _total[1][1]; }
  float FlexibleHeight() const override { return _total[1][2]; }
  void CalculateLayoutInputHorizontal() override;

 protected:
  LayoutGroup() = default;
  // Active children that take part in the layout (refreshed by CalculateLayoutInputHorizontal).
  std::vector<Node*> _children;
  // Written through SetLayoutInput; read by the getters and, when children are placed, by the row
  // and column groups.
  float _total[2][3] = {{0, 0, 0}, {0, 0, 0}};  // [axis][min, preferred, flexible]
  void SetLayoutInput(int axis, float min, float preferred, float flexible);
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  // Anchors the child at the top-left of this rect and places it `pos` from that corner.
  void SetChildAlongAxis(Node& child, int axis, float pos, float size) const;
  void SetChildAlongAxis(Node& child, int axis, float pos) const;
};

// Common code of rows and columns. The direction is not stored: each derived class passes it as
// `vertical`, and together with `axis` it decides whether sizes are added up or the largest is
// taken.
class HorizontalOrVerticalLayoutGroup : public FieldComponent<HorizontalOrVerticalLayoutGroup, LayoutGroup> {
 public:
  static auto FieldList() {
    using Group = HorizontalOrVerticalLayoutGroup;
    return std::tuple{Field("spacing", &Group::spacing), Field("childForceExpandWidth", &Group::childForceExpandWidth),
                      Field("childForceExpandHeight", &Group::childForceExpandHeight),
                      Field("childControlWidth", &Group::childControlWidth),
                      Field("childControlHeight", &Group::childControlHeight)};
  }
  // Added between neighbours only, not at the ends; a negative value makes them overlap.
  float spacing = 0;
  // When on, each child counts as at least 1 flexible, so spare room is shared out even if no
  // child asks for it.
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  // When off, the group leaves that size of its children alone and only positions them, using
  // their present size as the one they need.
  bool childControlWidth = true, childControlHeight = true;

 protected:
  void CalcAlongAxis(int axis, bool vertical);
  void SetChildrenAlongAxis(int axis, bool vertical);
  void ChildSizes(Node& child, int axis, bool control, bool expand, float& min, float& preferred,
                  float& flexible) const;
};

class HorizontalLayoutGroup : public FieldComponent<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  std::string TypeName() const override { return "HorizontalLayoutGroup"; }
  static auto FieldList() { return std::tuple{}; }
  void CalculateLayoutInputHorizontal() override;
  // Does not collect the children again, so it needs CalculateLayoutInputHorizontal to have run
  // first.
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

// The column counterpart: `vertical` is true, so axis 1 adds sizes up and axis 0 takes the
// largest.
class VerticalLayoutGroup : public FieldComponent<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  std::string TypeName() const override { return "VerticalLayoutGroup"; }
  static auto FieldList() { return std::tuple{}; }
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Gives every child the same cell size and ignores what the children report; their number alone
// decides the grid's own size.
class GridLayoutGroup : public FieldComponent<GridLayoutGroup, LayoutGroup> {
 public:
  // The order carries meaning: SetCells derives right and lower from the numeric value, and the
  // names in FieldList follow the same order.
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  // The direction filled first: Horizontal completes a row before starting the next, Vertical a
  // column.
  enum class Axis { Horizontal, Vertical };
  // Flexible fits as many cells as the rect has room for; the other two fix one count and derive
  // the other from the number of children.
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  std::string TypeName() const override { return "GridLayoutGroup"; }
  static auto FieldList() {
    return std::tuple{
        Field("cellSize", &GridLayoutGroup::cellSize),
        Field("spacing", &GridLayoutGroup::spacing),
        Field("startCorner", &GridLayoutGroup::startCorner,
              Names("UpperLeft", "UpperRight", "LowerLeft", "LowerRight")),
        Field("startAxis", &GridLayoutGroup::startAxis, Names("Horizontal", "Vertical")),
        Field("constraint", &GridLayoutGroup::constraint, Names("Flexible", "FixedColumnCount", "FixedRowCount")),
        Field("constraintCount", &GridLayoutGroup::constraintCount, &GridLayoutGroup::SetConstraintCount)};
  }

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;  // at least 1
  // The count is a divisor when rows or columns are derived, so 0 or a negative number becomes 1.
  void SetConstraintCount(int count) { constraintCount = count < 1 ? 1 : count; }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCells(0); }
  void SetLayoutVertical() override { SetCells(1); }

 private:
  void SetCells(int axis);
};

// Reports no sizes of its own; it turns what the other components on its node report into the size
// of their shared rect.
class ContentSizeFitter : public FieldComponent<ContentSizeFitter>, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  std::string TypeName() const override { return "ContentSizeFitter"; }
  static auto FieldList() {
    constexpr auto modes = Names("Unconstrained", "MinSize", "PreferredSize");
    return std::tuple{Field("horizontalFit", &ContentSizeFitter::horizontalFit, modes),
                      Field("verticalFit", &ContentSizeFitter::verticalFit, modes)};
  }
  void OnEnable() override;
  void OnDisable() override;

  // An unconstrained axis is left untouched, so one axis can be fitted while the other is set
  // elsewhere.
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool ControlsSelf() const override { return true; }

 private:
  void Fit(int axis);
};

}  // namespace Engine
