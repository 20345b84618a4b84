/*
 * Passes each text to the one installed receiver, or to the log while there is none.
 */
#include "game/tools/ToolToast.h"

#include "framework/core/LogKit.h"

namespace Marigold {
namespace {

// Not owned: it must stay alive until another Install replaces it.
IToolToasts* installed = nullptr;

}  // namespace

void ToolToast::Install(IToolToasts* toasts) { installed = toasts; }

void ToolToast::Show(const std::string& text) {
  if (installed)
    installed->ShowToolToast(text);
  else
    Loom::LogKit::W("ToolToast: no toasts installed for \"" + text + "\"");
}

}  // namespace Marigold
