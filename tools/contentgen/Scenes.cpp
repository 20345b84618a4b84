/*
 * Holds the fixed table of themes, tying each name to its words, its fitting props and the painter
 * that draws it. Callers read the table through `Themes()` and run a scene by calling `paint` with
 * a random source and a variant.
 */
#include "tools/contentgen/Scenes.h"

#include "tools/contentgen/ScenePainters.h"

namespace ContentGen {

// The table is built on the first call and lives until the program ends, so pointers to its
// entries, such as `RoomPlan::theme`, can be kept.
const std::vector<Theme>& Themes() {
  // Fields follow the order of `Theme`. Words and favourites have the same type, so swapping the
  // two lists would still compile.
  static const std::vector<Theme> themes = {
      {"garden",
       {"garden", "meadow", "orchard"},
       {"apple", "pear", "flower", "butterfly", "mushroom", "leaf", "carrot", "boot", "balloon", "bell", "umbrella",
        "egg"},
       PaintGarden},
      {"livingroom",
       {"livingroom", "parlour", "study"},
       {"book", "clock", "mug", "candle", "glasses", "key", "sock", "gift", "teapot", "dice", "pencil", "hat"},
       PaintLivingRoom},
      {"beach",
       {"beach", "seaside", "lagoon"},
       {"shell", "starfish", "fish", "ball", "umbrella", "anchor", "glasses", "hat", "crown", "lollipop", "balloon",
        "boot"},
       PaintBeach},
      {"kitchen",
       {"kitchen", "bakery", "pantry"},
       {"mug", "teapot", "apple", "pear", "cherries", "carrot", "cupcake", "egg", "potion", "key", "clock", "lollipop"},
       PaintKitchen},
      {"night",
       {"nightsky", "starlight", "moonlit"},
       {"star", "moon", "bell", "candle", "crown", "gem", "key", "ring", "feather", "balloon", "heart", "butterfly"},
       PaintNight},
      {"forest",
       {"forest", "woodland", "grove"},
       {"mushroom", "acorn", "leaf", "feather", "butterfly", "apple", "key", "bell", "flower", "boot", "gem", "egg"},
       PaintForest},
      {"underwater",
       {"underwater", "reef", "seabed"},
       {"fish", "shell", "starfish", "anchor", "gem", "ring", "crown", "key", "potion", "bell", "ball", "heart"},
       PaintUnderwater},
      {"winter",
       {"winter", "snowfield", "frost"},
       {"snowflake", "gift", "mug", "sock", "bell", "star", "candle", "hat", "heart", "cupcake", "boot", "lollipop"},
       PaintWinter},
  };
  return themes;
}

}  // namespace ContentGen
