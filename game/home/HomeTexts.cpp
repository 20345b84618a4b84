/*
 * Looks up display texts by key and writes them into labels; a path without a text component is
 * skipped, so one list can serve templates that lack some labels.
 */
#include "game/home/HomeTexts.h"

#include "framework/core/App.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIBase.h"
#include "platform/ui/Text.h"

namespace Marigold {

std::string Translate(const std::string& key) { return Loom::App::Lingo() ? Loom::App::Lingo()->Translate(key) : key; }

void TranslateLabels(const Engine::Node* from, std::initializer_list<std::pair<const char*, const char*>> pathAndKey) {
  for (const auto& [path, key] : pathAndKey)
    if (auto* text = Loom::UIBase::FindChildComponent<Engine::Text>(from, path)) text->SetText(Translate(key));
}

}  // namespace Marigold
