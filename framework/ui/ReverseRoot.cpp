/*
 * Mirrors a UI subtree for right-to-left languages by negating the root's x scale, then turns
 * texts and KeepReverse nodes back so they stay readable. Awake stores the starting scale that
 * Reverse and Revert build on, so neither may run before it. _alreadyReverse makes each of them
 * act once per change.
 */
#include "framework/ui/ReverseRoot.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "framework/ui/KeepReverse.h"
#include "framework/ui/LingoPackage.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/ui/Text.h"

namespace Loom {
namespace {

using Engine::TextAnchor;

TextAnchor Mirrored(TextAnchor alignment) {
  switch (alignment) {
    case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
    case TextAnchor::UpperRight: return TextAnchor::UpperLeft;
    case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
    case TextAnchor::MiddleRight: return TextAnchor::MiddleLeft;
    case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
    case TextAnchor::LowerRight: return TextAnchor::LowerLeft;
    default: return alignment;
  }
}

void SetScaleX(Engine::Node& node, float x) {
  auto scale = node.Rect().LocalScale();
  node.Rect().SetLocalScale({x, scale.y, scale.z});
}

}  // namespace

void ReverseRoot::RegisterComponentType() { Engine::ComponentRegistry::Register<ReverseRoot>("ReverseRoot"); }

void ReverseRoot::Awake() {
  _originScale = Owner().Rect().LocalScale();
  if (LingoPackage::CurrentIsRightToLeft()) Reverse();
}

void ReverseRoot::Reverse() {
  if (_alreadyReverse) return;
  _alreadyReverse = true;
  // A sub-root leaves its own scale alone but still adjusts the texts and KeepReverse nodes below
  // it.
  if (!isSubRoot) Owner().Rect().SetLocalScale({-_originScale.x, _originScale.y, _originScale.z});
  RefreshChildText();
  RefreshChildKeep(true);
}

void ReverseRoot::Revert() {
  if (!_alreadyReverse) return;
  _alreadyReverse = false;
  Owner().Rect().SetLocalScale(_originScale);
  RefreshChildKeep(false);
  RefreshChildText();
}

// A second run undoes the first, so Reverse and Revert share it and the flag has to keep the calls
// paired. Text under a KeepReverse is skipped, as that node's own flip already turns it back.
void ReverseRoot::RefreshChildText() {
  for (auto* text : Owner().GetComponentsInChildren<Engine::Text>(true)) {
    Engine::Node& node = text->Owner();
    if (node.GetComponentInParent<KeepReverse>()) continue;
    text->SetAlignment(Mirrored(text->Alignment()));
    SetScaleX(node, -node.Rect().LocalScale().x);
  }
}

// Works from the absolute x, so repeating it changes nothing: 1 or -1 becomes -1 when reversing
// and 1 when reverting.
void ReverseRoot::RefreshChildKeep(bool reverse) {
  for (auto* keep : Owner().GetComponentsInChildren<KeepReverse>(true)) {
    Engine::Node& node = keep->Owner();
    float x = std::fabs(node.Rect().LocalScale().x);
    SetScaleX(node, reverse ? -x : x);
  }
}

}  // namespace Loom
