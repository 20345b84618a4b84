#pragma once
// Texts of the tools' views: labels through the localisation kit, and the fixed texts.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Node.h"

namespace Marigold::ToolText {

// The term's text; the key itself without a localisation kit.
std::string Translate(const char* key);
// Sets each (child path, term key) label under the root.
void SetLabels(const Engine::Node* root, const std::vector<std::pair<const char*, const char*>>& labels);
void SetText(const Engine::Node* root, const std::string& path, const std::string& text);
// Red (<= 0) or green (> 0), as the review counts are shown.
void SetCountColour(const Engine::Node* root, const std::string& path, int count);
// A review count in `format` ("P: {0}"), coloured; a level the service has no record of
// (PellardStorageHelper::MissingPassCount) reads "?".
void SetPassCount(const Engine::Node* root, const std::string& path, const char* format, int count);

}  // namespace Marigold::ToolText
