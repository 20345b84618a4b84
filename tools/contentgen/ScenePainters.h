/*
 * Declares the painters with the signature that `Theme::paint` stores, so the theme table can name
 * them while their code stays in other files.
 */
#pragma once
// The theme painters behind `Themes()`.
#include "tools/contentgen/Scenes.h"

namespace ContentGen {

Scene PaintGarden(Rng& rng, int variant);
Scene PaintBeach(Rng& rng, int variant);
Scene PaintNight(Rng& rng, int variant);
Scene PaintForest(Rng& rng, int variant);
Scene PaintUnderwater(Rng& rng, int variant);
Scene PaintWinter(Rng& rng, int variant);
Scene PaintLivingRoom(Rng& rng, int variant);
Scene PaintKitchen(Rng& rng, int variant);

}  // namespace ContentGen
