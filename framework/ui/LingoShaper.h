#pragma once
// Right-to-left shaping of translated texts: Arabic-script letters are replaced by their joined
// presentation forms (initial, medial, final or isolated, by their neighbours; lam-alef as one
// ligature), so that every renderer shows connected words, one glyph per character. The text stays
// in reading order; the text renderer puts each line in visual order when it draws it. Anything
// that is not an Arabic-script letter is left as it is.
#include <string>
#include <string_view>

namespace Loom {

class LingoShaper {
 public:
  static std::string ShapeArabic(std::string_view utf8);
};

}  // namespace Loom
