#pragma once
// The fixed-text messages of the internal tools. The game root installs what shows them (the
// black toast at the middle of the screen); tests install their own to catch the texts.
#include <string>

namespace Marigold {

class IToolToasts {
 public:
  virtual ~IToolToasts() = default;
  virtual void ShowToolToast(const std::string& text) = 0;
};

class ToolToast {
 public:
  // Null (the default) logs the texts instead.
  static void Install(IToolToasts* toasts);
  static void Show(const std::string& text);
};

}  // namespace Marigold
