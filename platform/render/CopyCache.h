#pragma once
// Copies the software renderer draws pixel for pixel instead of scaling or blending an original
// in every frame (scaled pictures, translucent fills), keyed by what they show. A copy is made on
// the second frame that asks for it, so what changes in every frame (a tween, a flight) is drawn
// the ordinary way, and it is dropped when no frame asked for it for a while or the display
// changed. A cache made with `firstAtOnce` makes the copies of the keys asked for in the frame in
// which it held none at once: a picture that comes on screen (at one size or as the slices of a
// frame) is copied in its first frame, and only the new sizes of a picture already shown wait
// for a second frame. A copy is an SDL texture or, for pictures the software renderer blits
// itself, a surface. Internal to the renderer and textures.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/render/Display.h"

namespace Engine {

inline void FreeCopy(SDL_Texture* texture) { SDL_DestroyTexture(texture); }
inline void FreeCopy(SDL_Surface* surface) { SDL_FreeSurface(surface); }

template <class Key, class Copy>
class CopyCache {
 public:
  static constexpr unsigned KeepFrames = 60;

  // `keepFrames`: how long a copy no frame asks for is kept.
  explicit CopyCache(bool firstAtOnce = false, unsigned keepFrames = KeepFrames)
      : _firstAtOnce(firstAtOnce), _keepFrames(keepFrames) {}
  CopyCache(const CopyCache&) = delete;
  CopyCache& operator=(const CopyCache&) = delete;
  ~CopyCache() { Clear(); }

  // The copy for `key` in this frame; null while there is none (draw the original). `make`
  // returns a new copy, or null when it cannot.
  template <class Make>
  Copy* Get(const Key& key, unsigned frame, Make&& make) {
    DropStale(frame);
    for (auto& e : _entries) {
      if (!(e.key == key)) continue;
      if (!e.copy && !e.failed && e.lastFrame != frame) {
        e.copy = make();
        e.failed = e.copy == nullptr;
      }
      e.lastFrame = frame;
      return e.copy;
    }
    if (_firstAtOnce && _entries.empty()) _firstFrame = frame;
    const bool atOnce = _firstAtOnce && _firstFrame == frame;
    Copy* copy = atOnce ? make() : nullptr;
    _entries.push_back({key, copy, Display::Generation(), frame, atOnce && !copy});
    return copy;
  }

  // The copy already made for `key`, marked as drawn in this frame; null when there is none.
  Copy* Find(const Key& key, unsigned frame) {
    for (auto& e : _entries)
      if (e.key == key && e.copy) {
        e.lastFrame = frame;
        return e.copy;
      }
    return nullptr;
  }

  void Clear() {
    Drop([](const Entry&) { return true; });
  }
  // The copies held now.
  std::size_t Count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.copy; }));
  }
  // Drops the copies no frame asked for a while; whether any is left.
  bool DropStale(unsigned frame) {
    Drop([&](const Entry& e) { return e.generation != Display::Generation() || frame - e.lastFrame > _keepFrames; });
    return !_entries.empty();
  }

 private:
  struct Entry {
    Key key;
    Copy* copy;
    unsigned generation;
    unsigned lastFrame;
    bool failed;
  };

  template <class Pred>
  void Drop(Pred&& pred) {
    std::erase_if(_entries, [&](const Entry& e) {
      if (!pred(e)) return false;
      // Textures of a closed display went with its renderer; surfaces are the cache's own.
      if (e.copy &&
          (std::is_same_v<Copy, SDL_Surface> || (e.generation == Display::Generation() && Display::Current())))
        FreeCopy(e.copy);
      return true;
    });
  }

  bool _firstAtOnce;
  unsigned _keepFrames;
  unsigned _firstFrame = 0;  // the frame in which the picture came on screen
  std::vector<Entry> _entries;
};

}  // namespace Engine
