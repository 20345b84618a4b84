#pragma once
// A horizontally three-sliced image that fills from the left: the two caps keep their width and
// the middle stretches with the fill amount; narrower than both caps, each cap shows the outer
// part of its side. Not sliced (or without a sprite) it draws as a plain image. Never sliced
// vertically.
#include "platform/ui/Image.h"

namespace Loom {

class SlicedFilledImage : public Engine::FieldComponent<SlicedFilledImage, Engine::Image> {
 public:
  std::string TypeName() const override { return "SlicedFilledImage"; }
  static auto FieldList() { return std::tuple{}; }
  void PopulateMesh(Engine::Mesh& mesh) override;
};

}  // namespace Loom
