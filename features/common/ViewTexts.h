#pragma once
// Texts of views through the localisation kit: a template's labels hold term keys, translated once
// when the view starts.
#include <string>
#include <string_view>

namespace Engine {
class Node;
}

namespace RevadadIvi::Common {

// The term in the current language; the term itself without a kit or a translation.
std::string Translate(std::string_view termKey);
// Every label under the node (inactive ones too) takes the translation of its text.
void TranslateTexts(Engine::Node& root);

}  // namespace RevadadIvi::Common
