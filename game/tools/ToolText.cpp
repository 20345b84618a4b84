/*
 * Writes texts and colours into the text components found by child path under a view's root.
 * SetLabels and SetPassCount both go through SetText, which skips a path that yields no text
 * component.
 */
#include "game/tools/ToolText.h"

#include "features/common/ViewTexts.h"
#include "framework/core/Format.h"
#include "framework/ui/UIBase.h"
#include "game/tools/PellardStorageHelper.h"
#include "platform/ui/Text.h"

namespace Marigold::ToolText {

std::string Translate(const char* key) { return RevadadIvi::Common::Translate(key); }

void SetLabels(const Engine::Node* root, const std::vector<std::pair<const char*, const char*>>& labels) {
  for (const auto& [path, key] : labels) SetText(root, path, Translate(key));
}

void SetText(const Engine::Node* root, const std::string& path, const std::string& text) {
  if (auto* label = Loom::UIBase::FindChildComponent<Engine::Text>(root, path)) label->SetText(text);
}

void SetCountColour(const Engine::Node* root, const std::string& path, int count) {
  if (auto* label = Loom::UIBase::FindChildComponent<Engine::Text>(root, path))
    label->SetColor(count <= 0 ? Engine::Color{1, 0, 0, 1} : Engine::Color{0, 1, 0, 1});
}

void SetPassCount(const Engine::Node* root, const std::string& path, const char* format, int count) {
  // The sentinel is tested before the count becomes text, so its number never reaches the screen.
  // With "P: {0}", 3 reads "P: 3" in green and 0 reads "P: 0" in red.
  const bool known = count != PellardStorageHelper::MissingPassCount;
  SetText(root, path, Loom::Format(format, {known ? std::to_string(count) : std::string("?")}));
  SetCountColour(root, path, count);
}

}  // namespace Marigold::ToolText
