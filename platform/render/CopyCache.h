#pragma once
// Copies the software renderer draws pixel for pixel instead of scaling or blending an original
// in every frame (scaled pictures, translucent fills), keyed by what they show. A copy is made on
// the second frame that asks for it, so what changes in every frame (a tween, a flight) is drawn
// the ordinary way, and it is dropped when no frame asked for it for a while or the display
// changed. A cache made with `firstAtOnce` makes the copies of the keys asked for in the frame in
// which it held none at once: a picture that comes on screen (at one size or as the slices of a
// frame) is copied in its first frame, and only the new sizes of a picture already shown wait
// for a second frame. Internal to the renderer and
// textures.
#include <SDL.h>

#include <vector>

#include "platform/render/Display.h"

namespace Engine {

template <class Key>
class CopyCache {
 public:
  static constexpr unsigned KeepFrames = 60;

  explicit CopyCache(bool firstAtOnce = false) : _firstAtOnce(firstAtOnce) {}
  CopyCache(const CopyCache&) = delete;
  CopyCache& operator=(const CopyCache&) = delete;
  ~CopyCache() { Clear(); }

  // The copy for `key` in this frame; null while there is none (draw the original). `make`
  // returns a new SDL texture, or null when it cannot.
  template <class Make>
  SDL_Texture* Get(const Key& key, unsigned frame, Make&& make) {
    Drop([&](const Entry& e) { return e.generation != Display::Generation() || frame - e.lastFrame > KeepFrames; });
    for (auto& e : _entries) {
      if (!(e.key == key)) continue;
      if (!e.texture && !e.failed && e.lastFrame != frame) {
        e.texture = make();
        e.failed = e.texture == nullptr;
      }
      e.lastFrame = frame;
      return e.texture;
    }
    if (_firstAtOnce && _entries.empty()) _firstFrame = frame;
    const bool atOnce = _firstAtOnce && _firstFrame == frame;
    SDL_Texture* texture = atOnce ? make() : nullptr;
    _entries.push_back({key, texture, Display::Generation(), frame, atOnce && !texture});
    return texture;
  }

  void Clear() {
    Drop([](const Entry&) { return true; });
  }

 private:
  struct Entry {
    Key key;
    SDL_Texture* texture;
    unsigned generation;
    unsigned lastFrame;
    bool failed;
  };

  template <class Pred>
  void Drop(Pred&& pred) {
    std::erase_if(_entries, [&](const Entry& e) {
      if (!pred(e)) return false;
      // Textures of a closed display went with its renderer.
      if (e.texture && e.generation == Display::Generation() && Display::Current()) SDL_DestroyTexture(e.texture);
      return true;
    });
  }

  bool _firstAtOnce;
  unsigned _firstFrame = 0;  // the frame in which the picture came on screen
  std::vector<Entry> _entries;
};

}  // namespace Engine
