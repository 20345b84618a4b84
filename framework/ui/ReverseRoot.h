#pragma once
// Mirrors a view root for right-to-left languages. At creation, when the current language reads
// right to left, the root's x scale is negated, and every text under it is straightened again:
// its left and right alignments swap and its own x scale is negated, so it reads normally at the
// mirrored place. KeepReverse sub-trees are flipped back and shown as authored, texts included.
// A sub-root (isSubRoot) is not mirrored itself; only its texts and KeepReverse children are
// processed, for content placed under an already mirrored root. Changing the language later does
// not mirror or unmirror existing roots. Template type "ReverseRoot" ({"isSubRoot": true}).
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/FieldList.h"

namespace Loom {

class ReverseRoot : public Engine::FieldComponent<ReverseRoot> {
 public:
  static void RegisterComponentType();
  std::string TypeName() const override { return "ReverseRoot"; }
  // A copy keeps isSubRoot only: it remembers its own scale when it is created.
  static auto FieldList() { return std::tuple{Engine::Field("isSubRoot", &ReverseRoot::isSubRoot)}; }

  void Awake() override;

  // Mirrors the tree once (a second call does nothing).
  void Reverse();
  // Undoes Reverse: every scale and alignment as before.
  void Revert();
  // Swaps the left/right alignment and negates the x scale of every text under the root that is
  // not inside a KeepReverse (inactive ones included). Twice is no change.
  void RefreshChildText();
  // Sets the x scale of every KeepReverse under the root to -|x| (reverse) or |x|.
  void RefreshChildKeep(bool reverse);

  bool isSubRoot = false;
  bool IsReversed() const { return _alreadyReverse; }

 private:
  Engine::Vec3 _originScale{1, 1, 1};
  bool _alreadyReverse = false;
};

}  // namespace Loom
