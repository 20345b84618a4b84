#pragma once
// Anything drawn with an opacity (images, texts, canvas groups) implements this, so that fades
// and other code can drive its alpha without knowing its type.

namespace Engine {

class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace Engine
