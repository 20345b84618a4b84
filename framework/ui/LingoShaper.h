#pragma once
// Right-to-left shaping of translated texts: Arabic-script letters are replaced by their joined
// presentation forms (initial, medial, final or isolated, by their neighbours; lam-alef as one
// ligature), so that every renderer shows connected words, one glyph per character. The text stays
// in reading order; the text renderer puts each line in visual order when it draws it. Anything
// that is not an Arabic-script letter is left as it is. This is the only place where Arabic letters
// are joined: the text renderer's HarfBuzz would join them too when told the run's script, which
// it is not, so it only lays out the glyphs it is given.
#include <string>
#include <string_view>

namespace Loom {

class LingoShaper {
 public:
  static std::string ShapeArabic(std::string_view utf8);
};

}  // namespace Loom
