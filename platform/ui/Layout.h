#pragma once
// Automatic layout. Layout elements report min, preferred and flexible sizes (images their
// sprite's size, texts their text's, groups their children's); layout groups place their
// children; a content size fitter sizes its own rect. The UI system rebuilds every layout once
// a frame before drawing; ForceRebuildLayoutImmediate does it at once for one subtree.
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Math.h"
#include "platform/render/TextRaster.h"

namespace Engine {

class Node;
class RectTransform;

// Sizes a component reports to layout groups; negative means "no opinion".
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() const { return 0; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return 0; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  virtual int LayoutPriority() const { return 0; }
};

// Sets sizes and positions: of its children (groups) or of its own rect (fitters).
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  virtual bool ControlsSelf() const { return false; }
};

namespace LayoutUtility {
float GetMinSize(const Node& node, int axis);
float GetPreferredSize(const Node& node, int axis);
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

class LayoutElement : public ClonableComponent<LayoutElement>, public ILayoutElement {
 public:
  std::string TypeName() const override { return "LayoutElement"; }
  void Load(const nlohmann::json& data, TemplateContext& context) override;

  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int layoutPriority = 1;

  float MinWidth() const override { return minWidth; }
  float PreferredWidth() const override { return preferredWidth; }
  float FlexibleWidth() const override { return flexibleWidth; }
  float MinHeight() const override { return minHeight; }
  float PreferredHeight() const override { return preferredHeight; }
  float FlexibleHeight() const override { return flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  void Load(const nlohmann::json& data, TemplateContext& context) override;
  void OnEnable() override;
  void OnDisable() override;

  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  float MinWidth() const override { return _total[0][0]; }
  float PreferredWidth() const override { return _total[0][1]; }
  float FlexibleWidth() const override { return _total[0][2]; }
  float MinHeight() const override { return _total[1][0]; }
  float PreferredHeight() const override { return _total[1][1]; }
  float FlexibleHeight() const override { return _total[1][2]; }
  void CalculateLayoutInputHorizontal() override;

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& other);
  // Active children that take part in the layout (refreshed by CalculateLayoutInputHorizontal).
  std::vector<Node*> _children;
  float _total[2][3] = {{0, 0, 0}, {0, 0, 0}};  // [axis][min, preferred, flexible]
  void SetLayoutInput(int axis, float min, float preferred, float flexible);
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  // Anchors the child at the top-left of this rect and places it `pos` from that corner.
  void SetChildAlongAxis(Node& child, int axis, float pos, float size) const;
  void SetChildAlongAxis(Node& child, int axis, float pos) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  void Load(const nlohmann::json& data, TemplateContext& context) override;
  float spacing = 0;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool childControlWidth = true, childControlHeight = true;

 protected:
  void CalcAlongAxis(int axis, bool vertical);
  void SetChildrenAlongAxis(int axis, bool vertical);
  void ChildSizes(Node& child, int axis, bool control, bool expand, float& min, float& preferred,
                  float& flexible) const;
};

class HorizontalLayoutGroup : public ClonableComponent<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  std::string TypeName() const override { return "HorizontalLayoutGroup"; }
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public ClonableComponent<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  std::string TypeName() const override { return "VerticalLayoutGroup"; }
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup : public ClonableComponent<GridLayoutGroup, LayoutGroup> {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  std::string TypeName() const override { return "GridLayoutGroup"; }
  void Load(const nlohmann::json& data, TemplateContext& context) override;

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCells(0); }
  void SetLayoutVertical() override { SetCells(1); }

 private:
  void SetCells(int axis);
};

class ContentSizeFitter : public ClonableComponent<ContentSizeFitter>, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  std::string TypeName() const override { return "ContentSizeFitter"; }
  void Load(const nlohmann::json& data, TemplateContext& context) override;
  void OnEnable() override;
  void OnDisable() override;

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool ControlsSelf() const override { return true; }

 private:
  void Fit(int axis);
};

}  // namespace Engine
