#pragma once
// The home screens' player-facing texts through the localisation kit.
#include <initializer_list>
#include <string>
#include <utility>

namespace Engine {
class Node;
}

namespace Marigold {

// The translation of the term (the term itself without a localisation kit or a translation).
std::string Translate(const std::string& key);
// Writes the translation of each key into the text at its child path under `from`.
void TranslateLabels(const Engine::Node* from, std::initializer_list<std::pair<const char*, const char*>> pathAndKey);

}  // namespace Marigold
