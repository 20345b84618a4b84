/*
 * Looks up label texts as term keys and writes the results back into the same labels.
 */
#include "features/common/ViewTexts.h"

#include "framework/core/App.h"
#include "framework/ui/LingoKit.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"

namespace RevadadIvi::Common {

std::string Translate(std::string_view termKey) {
  auto* lingo = Loom::App::Lingo();
  return lingo ? lingo->Translate(termKey) : std::string(termKey);
}

void TranslateTexts(Engine::Node& root) {
  // The key is overwritten by its translation, so a second pass would look up the translated text
  // instead.
  for (auto* text : root.GetComponentsInChildren<Engine::Text>(true)) text->SetText(Translate(text->GetText()));
}

}  // namespace RevadadIvi::Common
