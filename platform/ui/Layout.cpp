/*
 * Computes sizes for UI nodes and places them, in four passes over a subtree: horizontal inputs,
 * horizontal layout, vertical inputs, vertical layout. Inputs are gathered from the leaves up, so
 * a group can total its children's sizes; layout runs from the top down, so a node divides a rect
 * its parent has already set. Groups keep their child list and totals between passes, which makes
 * the order binding. Enabled groups and fitters sit in one shared list, from which RebuildAll
 * finds the topmost nodes to rebuild.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/Node.h"
#include "platform/ui/Fields.h"

namespace Engine {
namespace {

// Non-owning list of the enabled groups and fitters, filled by their OnEnable and emptied by their
// OnDisable.
std::vector<Component*>& Controllers() {
  static std::vector<Component*> controllers;
  return controllers;
}

// Tolerance for skipping writes that would change nothing visible: 100 and 100.00005 count as
// equal.
bool Differs(float a, float b) { return std::fabs(a - b) > 1e-4f; }

// Picks one value among the node's layout elements: the highest priority wins, and equal
// priorities give the larger value. A width of 50 at priority 1 beats 80 at priority 0, while 50
// and 80 at the same priority give 80. With no usable value the result is `fallback`.
template <class F>
float LayoutProperty(const Node& node, F get, float fallback) {
  float value = fallback;
  int priority = -1000000;
  for (const auto& c : node.Components()) {
    if (!c->Enabled() || c->IsDestroyed()) continue;
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e) continue;
    float v = get(*e);
    // A negative value is passed over before its priority is looked at, so an element with no
    // opinion cannot hide a lower-priority one that has one.
    if (v < 0) continue;
    int p = e->LayoutPriority();
    if (p > priority) {
      value = v;
      priority = p;
    } else if (p == priority && v > value) {
      value = v;
    }
  }
  return value;
}

template <class F>
void ForEach(Node& node, F fn) {
  for (const auto& c : node.Components())
    if (c->Enabled() && !c->IsDestroyed()) fn(*c);
}

// Children come before the node's own components, because a group's totals are built from sizes
// its children must already have computed.
void CalculateInputs(Node& node, int axis) {
  if (!node.ActiveInHierarchy()) return;
  for (const auto& child : node.Children()) CalculateInputs(*child, axis);
  ForEach(node, [axis](Component& c) {
    if (auto* e = dynamic_cast<ILayoutElement*>(&c)) {
      if (axis == 0)
        e->CalculateLayoutInputHorizontal();
      else
        e->CalculateLayoutInputVertical();
    }
  });
}

// The node comes before its children here, the reverse of CalculateInputs: a nested group reads
// its own rect, which the parent's group may just have changed.
void SetLayout(Node& node, int axis) {
  if (!node.ActiveInHierarchy()) return;
  // Controllers of the node's own size first, then those that place its children.
  for (bool self : {true, false})
    ForEach(node, [axis, self](Component& c) {
      auto* ctl = dynamic_cast<ILayoutController*>(&c);
      if (!ctl || ctl->ControlsSelf() != self) return;
      if (axis == 0)
        ctl->SetLayoutHorizontal();
      else
        ctl->SetLayoutVertical();
    });
  for (const auto& child : node.Children()) SetLayout(*child, axis);
}

// The horizontal axis is finished for the whole subtree before the vertical one starts, since
// heights can depend on final widths: a flexible grid counts its columns from its rect's width to
// learn how many rows it needs.
void Rebuild(Node& root) {
  CalculateInputs(root, 0);
  SetLayout(root, 0);
  CalculateInputs(root, 1);
  SetLayout(root, 1);
}

bool HasLayoutGroup(const Node* node) {
  if (!node) return false;
  for (auto* g : node->GetComponents<LayoutGroup>())
    if (g->IsActiveAndEnabled()) return true;
  return false;
}

// The highest node of the chain of layout groups above `node`.
Node* LayoutRoot(Node* node) {
  // Climbs only while the direct parent has an active group, so one plain node in between ends the
  // chain. `node` must not be null; without a group above it, it is its own root.
  Node* root = node;
  while (root->Parent() && HasLayoutGroup(root->Parent())) root = root->Parent();
  return root;
}

void SetSize(RectTransform& r, int axis, float size) {
  Vec2 current = r.GetRect().Size();
  if (Differs(axis == 0 ? current.x : current.y, size)) r.SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace

// ---- LayoutUtility ---------------------------------------------------------------------------

float LayoutUtility::GetMinSize(const Node& node, int axis) {
  return axis == 0 ? LayoutProperty(
                         node, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                   : LayoutProperty(
                         node, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

// Never less than the minimum: a minimum of 120 with a preferred size of 80 gives 120. The code
// that shares out space relies on this order.
float LayoutUtility::GetPreferredSize(const Node& node, int axis) {
  float preferred = axis == 0 ? LayoutProperty(
                                    node, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                              : LayoutProperty(
                                    node, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
  return std::max(GetMinSize(node, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const Node& node, int axis) {
  return axis == 0 ? LayoutProperty(
                         node, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                   : LayoutProperty(
                         node, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

// One enabled element with the flag is enough, whatever the other elements on the node say.
bool LayoutUtility::IgnoresLayout(const Node& node) {
  for (auto* e : node.GetComponents<LayoutElement>())
    if (e->Enabled() && e->ignoreLayout) return true;
  return false;
}

// ---- LayoutRebuilder -------------------------------------------------------------------------

void LayoutRebuilder::ForceRebuildLayoutImmediate(Node* node) {
  // Starts at `node` itself and does not climb to its layout root, so the groups above keep their
  // present layout. Null does nothing.
  if (node) Rebuild(*node);
}

void LayoutRebuilder::MarkLayoutForRebuild(Node*) {
  // Every layout is rebuilt before each frame is drawn.
}

void LayoutRebuilder::RebuildAll() {
  std::vector<Node*> roots;
  std::unordered_set<Node*> seen;
  // A copy of the list, so the loop does not depend on later changes to the registered
  // controllers.
  auto controllers = Controllers();
  for (Component* c : controllers) {
    if (!c->IsActiveAndEnabled()) continue;
    Node* root = LayoutRoot(c->GetNode());
    // Several controllers often share a root; the set keeps it from being rebuilt once for each of
    // them, and the vector keeps the order in which roots were found.
    if (seen.insert(root).second) roots.push_back(root);
  }
  // Skip roots inside other roots: their rebuild covers them.
  for (Node* root : roots) {
    bool nested = false;
    // Looks at all ancestors, not just the parent, since plain nodes may lie between two roots.
    // The topmost root has none of the others above it and is therefore always rebuilt.
    for (Node* p = root->Parent(); p && !nested; p = p->Parent()) nested = seen.count(p) > 0;
    if (!nested) Rebuild(*root);
  }
}

// ---- LayoutElement ---------------------------------------------------------------------------

// ---- LayoutGroup -----------------------------------------------------------------------------

void LayoutGroup::OnEnable() { Controllers().push_back(this); }
void LayoutGroup::OnDisable() { std::erase(Controllers(), static_cast<Component*>(this)); }

// The only place the child list is refreshed. The vertical input and both layout passes reuse it,
// so derived groups must call this before adding up their totals, and the listed children must
// outlive those passes.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  _children.clear();
  for (const auto& child : GetNode()->Children())
    if (child->ActiveSelf() && !child->IsDestroyed() && !LayoutUtility::IgnoresLayout(*child))
      _children.push_back(child.get());
}

void LayoutGroup::SetLayoutInput(int axis, float min, float preferred, float flexible) {
  _total[axis][0] = min;
  _total[axis][1] = preferred;
  _total[axis][2] = flexible;
}

// Fraction of the free space that goes before the content: a column or row value of 0, 1 or 2
// gives 0, 0.5 or 1.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? AnchorColumn(childAlignment) * 0.5f : AnchorRow(childAlignment) * 0.5f;
}

// Example: width 300, padding 10 on both sides and content of 200 leave a surplus of 80; centred,
// the content starts at 10 + 40 = 50. A negative surplus moves the start back, so centred content
// overflows evenly on both sides.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
  float available = axis == 0 ? GetNode()->Rect().GetRect().width : GetNode()->Rect().GetRect().height;
  float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(Node& child, int axis, float pos, float size) const {
  RectTransform& r = child.Rect();
  Vec2 anchor{0, 1};
  // With both anchors on one point, SizeDelta is the size itself, which the code below counts on;
  // so the anchors are set before it is read.
  if (!(r.AnchorMin() == anchor) || !(r.AnchorMax() == anchor)) r.SetAnchors(anchor, anchor);
  Vec2 sizeDelta = r.SizeDelta();
  if (axis == 0 ? Differs(sizeDelta.x, size) : Differs(sizeDelta.y, size)) {
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size;
    r.SetSizeDelta(sizeDelta);
  }
  Vec2 p = r.AnchoredPosition();
  Vec2 pivot = r.Pivot();
  // Positions count down from the top while y grows upwards, hence the signs. With pos 20, size 50
  // and a pivot of 0.5, x becomes 45 and y becomes -45.
  float target = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
  if (axis == 0 ? Differs(p.x, target) : Differs(p.y, target)) {
    (axis == 0 ? p.x : p.y) = target;
    r.SetAnchoredPosition(p);
  }
}

// Hands on the child's present SizeDelta as its size, for groups that place children without
// controlling how big they are.
void LayoutGroup::SetChildAlongAxis(Node& child, int axis, float pos) const {
  Vec2 size = child.Rect().SizeDelta();
  SetChildAlongAxis(child, axis, pos, axis == 0 ? size.x : size.y);
}

// ---- Horizontal and vertical groups ----------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ChildSizes(Node& child, int axis, bool control, bool expand, float& min,
                                                 float& preferred, float& flexible) const {
  // An uncontrolled child reports its present size as both minimum and preferred, so shrinking the
  // group cannot squeeze its cell.
  if (!control) {
    Vec2 size = child.Rect().SizeDelta();
    min = axis == 0 ? size.x : size.y;
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Expansion is a floor, not an addition: a child with flexible 0 gets 1, one with 3 keeps 3.
  if (expand) flexible = std::max(flexible, 1.0f);
}

// Adds sizes up along the group's direction and takes the largest across it. Three children with a
// minimum of 50, spacing 10 and padding 20 in all need 20 + 3 * 60 - 10 = 190 along the direction,
// but 70 across it.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool vertical) {
  float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when `axis` runs across the group's direction: a row on axis 1 or a column on axis 0.
  bool alongOtherAxis = vertical != (axis == 1);
  for (Node* child : _children) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, control, expand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a spacing after the last child as well. An empty group added none, so its
  // totals stay at the padding.
  if (!alongOtherAxis && !_children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInput(axis, totalMin, totalPreferred, totalFlexible);
}

// Needs the totals of CalcAlongAxis for the same axis, and the group's rect at its final size on
// that axis.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical) {
  Rect rect = GetNode()->Rect().GetRect();
  float size = axis == 0 ? rect.width : rect.height;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = AlignmentOnAxis(axis);
  bool alongOtherAxis = vertical != (axis == 1);
  float innerSize = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
  if (alongOtherAxis) {
    for (Node* child : _children) {
      float min, preferred, flexible;
      ChildSizes(*child, axis, control, expand, min, preferred, flexible);
      // A child fills the inner size only if it is flexible. With an inner size of 180, a minimum
      // of 50 and a preferred size of 120, it gets 120 when rigid and 180 when flexible.
      float required = std::clamp(innerSize, min, flexible > 0 ? size : std::max(min, preferred));
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        Vec2 sd = child->Rect().SizeDelta();
        // The child keeps its size and is aligned inside its cell: 80 wide in a cell of 120,
        // centred, it moves by 20.
        float offsetInCell = (required - (axis == 0 ? sd.x : sd.y)) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  float totalMin = _total[axis][0], totalPreferred = _total[axis][1], totalFlexible = _total[axis][2];
  // Space beyond the preferred total goes to flexible children by weight: a surplus of 100 over a
  // total flexible of 2 gives 50 per unit. Without flexible children the whole block is aligned
  // instead; StartOffset adds the padding itself, so it is taken off first.
  float surplus = size - totalPreferred;
  if (surplus > 0) {
    if (totalFlexible == 0)
      pos = StartOffset(axis, totalPreferred - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
    else
      flexibleMultiplier = surplus / totalFlexible;
  }
  float minMaxLerp = 0;
  // Below the preferred total, children shrink towards their minimums by the same fraction. Size
  // 200 between totals of 100 and 300 gives 0.5, so a child with 40 and 100 gets 70. Below the
  // minimum total the fraction stays 0 and the children overflow. Equal totals are left out to
  // avoid dividing by zero.
  if (totalMin != totalPreferred) minMaxLerp = Clamp01((size - totalMin) / (totalPreferred - totalMin));
  for (Node* child : _children) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, control, expand, min, preferred, flexible);
    float childSize = Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      Vec2 sd = child->Rect().SizeDelta();
      float offsetInCell = (childSize - (axis == 0 ? sd.x : sd.y)) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    // Advances by the cell, not by the child's own size, so an uncontrolled child still takes up
    // its full share.
    pos += childSize + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base call fills `_children`, so it has to come before the totals.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}

// ---- Grid ------------------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int n = static_cast<int>(_children.size());
  int minColumns = 0, preferredColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount;
  } else if (constraint == Constraint::FixedRowCount) {
    // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    minColumns = preferredColumns = (n + constraintCount - 1) / constraintCount;
  } else {
    minColumns = 1;
    // Aims at a roughly square grid: 10 children prefer 4 columns.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  // Spacing lies only between cells: 3 columns of 100 with spacing 10 and padding 20 take 20 + 330
  // - 10 = 340. No columns leave just the padding.
  auto width = [&](int columns) {
    return padding.Horizontal() + (cellSize.x + spacing.x) * columns - (columns > 0 ? spacing.x : 0);
  };
  SetLayoutInput(0, width(minColumns), width(preferredColumns), -1);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int n = static_cast<int>(_children.size());
  int rows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    rows = (n + constraintCount - 1) / constraintCount;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = constraintCount;
  } else {
    // This width is the result of the horizontal pass, so the row count is right only after that
    // pass.
    float width = GetNode()->Rect().GetRect().width;
    // One spacing is added because the last column has none after it, and the 0.001 keeps rounding
    // from losing a column that fits exactly: width 340, padding 20, cells of 100 and spacing 10
    // give 330.001 / 110, so 3 columns.
    int columns = std::max(1, static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) /
                                                          (cellSize.x + spacing.x))));
    rows = (n + columns - 1) / columns;
  }
  float h = padding.Vertical() + (cellSize.y + spacing.y) * rows - (rows > 0 ? spacing.y : 0);
  SetLayoutInput(1, h, h, -1);
}

// Axis 0 writes x and width, axis 1 writes y and height. Cell counts are worked out afresh on each
// call, from the rect as it is then.
void GridLayoutGroup::SetCells(int axis) {
  // Children are placed in the vertical pass, once both sizes are known; the horizontal pass
  // only sets their widths.
  Rect rect = GetNode()->Rect().GetRect();
  int n = static_cast<int>(_children.size());
  if (n == 0) return;
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = constraintCount;
    cellsY = (n + cellsX - 1) / cellsX;
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = constraintCount;
    cellsX = (n + cellsY - 1) / cellsY;
  } else {
    // A step of zero or less cannot be divided by sensibly, so the count becomes huge, meaning no
    // wrapping; the clamps below bring it back to the number of children.
    cellsX = cellSize.x + spacing.x <= 0
                 ? 1000000
                 : std::max(1, static_cast<int>(std::floor((rect.width - padding.Horizontal() + spacing.x + 0.001f) /
                                                           (cellSize.x + spacing.x))));
    cellsY = cellSize.y + spacing.y <= 0
                 ? 1000000
                 : std::max(1, static_cast<int>(std::floor((rect.height - padding.Vertical() + spacing.y + 0.001f) /
                                                           (cellSize.y + spacing.y))));
  }
  // Relies on the order of Corner: odd values are on the right, values from 2 up are at the
  // bottom, so LowerRight (3) gives 1 and 1.
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Counts only the cells in use, so that alignment works on what is visible: 2 children in a
    // grid with room for 4 columns are centred as 2.
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, (n + perMainAxis - 1) / perMainAxis);
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, (n + perMainAxis - 1) / perMainAxis);
  }
  Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
  Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % perMainAxis;
      py = i / perMainAxis;
    } else {
      px = i / perMainAxis;
      py = i % perMainAxis;
    }
    // Mirrors the index within the used cells: with 3 columns, the first child moves from column 0
    // to column 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    if (axis == 0)
      SetChildAlongAxis(*_children[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
    else
      SetChildAlongAxis(*_children[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
  }
}

// ---- ContentSizeFitter -----------------------------------------------------------------------

void ContentSizeFitter::OnEnable() { Controllers().push_back(this); }
void ContentSizeFitter::OnDisable() { std::erase(Controllers(), static_cast<Component*>(this)); }

// Reads the sizes reported on its own node, often by a group there, so the inputs for the axis
// must be computed first. If nothing on the node reports a size, the rect is set to 0.
void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  Node& node = *GetNode();
  float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(node, axis) : LayoutUtility::GetPreferredSize(node, axis);
  SetSize(node.Rect(), axis, size);
}

}  // namespace Engine
