#pragma once
// Drawing: a draw list collects meshes in target pixels (y down) for one frame; the renderer
// executes it over SDL. Collecting is layout work; executing is rasterising, so the two can be
// timed apart.
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Window;

namespace Engine {

class RenderTexture;

class DrawList {
 public:
  void Clear();
  // Adds `mesh` mapped to target pixels by `toScreen`, its colours multiplied by `tint`.
  // A null texture draws plain colour.
  void AddMesh(const Mesh& mesh, const Affine2D& toScreen, const std::shared_ptr<Texture>& texture, Color tint,
               BlendMode blend, const ClipRect& clip);
  // The commands added between these draw one item of a scrolled list, which moves as a whole:
  // the software renderer keeps an item that only moves as one picture.
  void BeginItem() { _itemStart = _commands.size(); }
  void EndItem();
  std::size_t CommandCount() const { return _commands.size(); }
  std::size_t ItemCount() const { return _items.size(); }
  bool Empty() const { return _commands.empty(); }
  // Whether the first draw covers a width x height target with opaque pixels, so the target
  // needs no clearing before it.
  bool CoversOpaquely(int width, int height) const;

 private:
  friend class Renderer;
  struct Vertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
  };
  struct Command {
    Texture* texture;
    BlendMode blend;
    ClipRect clip;
    bool rect;  // one axis-aligned quad in one colour: drawn as a (flipped) copy
    int firstVertex, vertexCount, firstIndex, indexCount;
    float dx, dy, dw, dh;  // target rect
    int sx, sy, sw, sh;    // source rect in texture pixels (y down)
    bool flipX, flipY;
    Color32 color;

    // The target rect in whole pixels.
    SDL_Rect Target() const;
    // The command drawn onto a picture of its own whose corner lies at `corner`'s: moved, unclipped.
    Command OnPictureAt(const SDL_Rect& corner) const;
  };
  void AddQuadCommand(const Vertex* v, Texture* texture, BlendMode blend, const ClipRect& clip);
  std::vector<Vertex> _vertices;
  std::vector<int> _indices;
  std::vector<Command> _commands;
  std::vector<std::shared_ptr<Texture>> _keepAlive;
  struct Item {
    std::size_t first, end;
  };
  std::vector<Item> _items;  // in order
  std::size_t _itemStart = 0;
};

template <class Key, class Copy>
class CopyCache;

class Renderer {
 public:
  // `window`, or offscreen `surface`, is what a software renderer draws the screen into.
  explicit Renderer(SDL_Renderer* renderer, SDL_Window* window = nullptr, SDL_Surface* surface = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  SDL_Renderer* Sdl() const { return _sdl; }
  // Without a graphics card SDL scales and blends on the CPU: scaled pictures and translucent
  // fills are then drawn from copies made once (see CopyCache).
  bool Software() const { return _software; }
  // Off: scale and blend the originals in every frame and fill backgrounds whole (the reference
  // that tests and benchmarks compare with).
  void SetReuseCopies(bool reuse) { _reuseCopies = reuse; }
  // The items of lists kept as pictures (see DrawList::BeginItem).
  std::size_t KeptItemCount() const;

  // A new frame begins (copies not drawn for a while are dropped).
  void NextFrame() {
    ++_frame;
    _cleared = false;
    Texture::DropStaleCopies(_frame);
  }
  void Clear(Color color);
  void Execute(const DrawList& list);
  // Draws a texture rect (pixels, y down) onto a target rect (pixels, y down): blended, or
  // copied as it is (alpha included) with `blend` false.
  void DrawTexture(Texture& texture, Rect source, Rect target, Color tint = Color::White(), bool blend = true);
  void FillRect(Rect target, Color color);

  // Draws into `target` until SetTarget(nullptr) (the screen).
  void SetTarget(RenderTexture* target);
  RenderTexture* Target() const { return _target; }
  // The pixels of the current target.
  PixelBuffer ReadPixels();
  // Draws what waits to be drawn (a clear of the software screen waits for the frame's commands).
  void Flush();

 private:
  struct FillKey {
    Color32 color;
    int width, height;
    bool operator==(const FillKey&) const = default;
  };
  // An item of a list kept as one picture: what its commands draw, wherever it lies.
  struct ItemKey {
    std::uint64_t hash;
    int width, height;
    bool operator==(const ItemKey&) const = default;
  };
  // Clears the screen, or `area` of it, when a clear waits.
  void ApplyClear(const SDL_Rect* area);
  void ClearArea(const SDL_Rect& area);
  // The software renderer's screen surface (or the picture an item is composed on); null for
  // other renderers or a render texture target.
  SDL_Surface* ScreenSurface() const;
  // Software rendering blits a rect command itself, from the picture's pixels or its scaled copy,
  // so no texture is made for it; false when it does not (a flip, the frames of a size that
  // keeps changing, reference drawing): draw it through SDL.
  bool BlitRect(const DrawList::Command& c, bool opaque);
  // A part all of one colour, drawn onto the screen as a block of that colour at any size; false
  // when it is not drawn so.
  bool DrawPlain(const DrawList::Command& c, std::uint32_t colour, bool opaque, SDL_Surface* screen);
  // A part at a size drawn for this frame alone (a tween's frame), scaled straight onto the screen
  // where it shows, a row at a time, with no scaled copy made; false when it is not drawn so.
  bool ScaleOnto(const DrawList::Command& c, bool opaque, SDL_Surface* screen);
  // Draws the `src` part of `from` where the command draws: onto the screen's surface, or into a
  // render texture through a texture made for the draw; false when it cannot.
  bool DrawSurface(const DrawList::Command& c, SDL_Surface* from, const SDL_Rect& src, bool opaque);
  void Blit(const DrawList::Command& c, SDL_Surface* from, const SDL_Rect& src, bool opaque, SDL_Surface* screen);
  void CopyRect(const DrawList::Command& c, SDL_Texture* t, const SDL_Rect& src, bool opaque);
  // `hole`: a part of a background fill that a later picture paints over (may be empty).
  void FillRectCommand(const DrawList::Command& c, bool opaque, const SDL_Rect& hole);
  void FillAround(const DrawList::Command& c, const SDL_Rect& hole);
  static SDL_Rect LargestPaintedOver(const DrawList& list);
  SDL_Surface* MakeFill(const FillKey& key) const;
  // A still group: commands under one clip whose first paints the whole clip opaquely, so that
  // what they show there depends on them alone. Drawn twice alike, it is kept as one picture.
  struct StillGroup {
    ClipRect clip;
    std::uint64_t hash = 0;
    SDL_Texture* texture = nullptr;  // kept: holds what the commands of `hash` show
    bool kept = false;
    unsigned generation = 0, lastFrame = 0;
  };
  void Draw(const DrawList& list, const DrawList::Command& c, const SDL_Rect& hole);
  // Blits a picture command through the software renderer's own path; false when it does not.
  bool BlitPicture(const DrawList::Command& c);
  // Draws the item [first, end) of the list from its kept picture, `clip` applied; false when it
  // is drawn command by command (it is not kept yet, or cannot be).
  bool DrawItem(const DrawList& list, std::size_t first, std::size_t end, const ClipRect& clip);
  // The item's commands blended onto a clear picture of `bounds` (premultiplied); null when one
  // of them cannot be drawn there.
  SDL_Surface* ComposeItem(const DrawList& list, std::size_t first, std::size_t end, const SDL_Rect& bounds);
  std::size_t StillGroupEnd(const DrawList& list, std::size_t first) const;
  static std::uint64_t Hash(const DrawList& list, std::size_t first, std::size_t end);
  static std::uint64_t HashCommand(const DrawList& list, const DrawList::Command& c);
  // The kept group for this clip; null when there is none.
  StillGroup* FindGroup(const ClipRect& clip);
  void KeepGroup(StillGroup& group);
  void DropGroups(bool all);
  // The still frame: the commands a frame begins with that drew the same in the last frame are
  // kept as one picture of the whole screen, so the next frame alike starts from it and draws
  // only what follows (a popup opening over a screen that stands); a frame drawn alike whole
  // leaves the screen as it is, and one that differs from the last in a part is drawn only there
  // (see Damage).
  struct StillPrefix {
    std::vector<std::uint32_t> pixels;  // the screen after the first `count` commands
    std::size_t count = 0;
    std::uint64_t hash = 0;
    SDL_Surface* screen = nullptr;
    int width = 0, height = 0;
    unsigned generation = 0;
  };
  // The screen surface the still frame works on; null when it does not apply to this list.
  SDL_Surface* StillScreen(const DrawList& list);
  // From the first command shown on: each command's own hash and the pixels it can touch, and the
  // hash of each with all before.
  void HashPrefixes(const DrawList& list, const SDL_Rect& hole, std::size_t shown);
  void KeepHashes(std::size_t shown);
  // The commands the kept picture already holds, drawn onto `screen` inside `area` (0: none).
  std::size_t RestorePrefix(SDL_Surface* screen, const SDL_Rect& area);
  void KeepPrefix(SDL_Surface* screen, std::size_t count);
  // Where this frame can differ from the last one, which the screen still shows, as areas that
  // do not overlap (none: nothing differs). When both frames draw as many commands, the pixels
  // that the commands which differ touch in either; otherwise those of every command between
  // the runs that both begin and both end with. False when the frame is to be drawn whole: when
  // most of the screen changed, unless `kept` (the kept picture holds the frame's first commands,
  // and drawing whole would keep nothing new), then only when nearly all of it did.
  bool Damage(std::size_t shown, int width, int height, bool kept, std::vector<SDL_Rect>& areas) const;
  // Draws `area` from command `start` on; a part that a later opaque picture paints over is drawn
  // from that picture on, as what lies under it does not show.
  void DrawArea(const DrawList& list, std::size_t start, const SDL_Rect& area, SDL_Surface* still, const SDL_Rect& hole,
                bool clear, int depth);
  // In a frame drawn in part: whether a command from `first` on differs inside `area` from the one
  // at its place in the last frame, which the screen shows there (true when the frames' commands
  // do not pair up).
  bool ChangesInside(std::size_t first, const SDL_Rect& area) const;
  // Draws the commands from `start` on, inside `area` alone when it is given (the rest of the
  // screen shows them already); `keepAt`: the count of commands kept as the still frame once drawn.
  void DrawPart(const DrawList& list, std::size_t start, const SDL_Rect* area, SDL_Surface* still, const SDL_Rect& hole,
                std::size_t keepAt, bool clear);
  static SDL_Rect BoundsOf(const DrawList& list, const DrawList::Command& c);

  SDL_Renderer* _sdl;
  SDL_Window* _window;
  SDL_Surface* _offscreen;
  RenderTexture* _target = nullptr;
  bool _software = false;
  bool _reuseCopies = true;
  unsigned _frame = 0;
  std::unique_ptr<CopyCache<FillKey, SDL_Surface>> _fills;
  std::unique_ptr<CopyCache<ItemKey, SDL_Surface>> _items;
  SDL_Surface* _composing = nullptr;  // the picture an item is being composed on, in place of the screen
  std::vector<StillGroup> _groups;
  StillPrefix _prefix;
  std::vector<std::uint64_t> _hashes, _lastHashes;  // of each command with all before it
  std::vector<std::uint64_t> _own, _lastOwn;        // of each command alone
  std::vector<SDL_Rect> _bounds, _lastBounds;       // the pixels each command can touch
  std::vector<SDL_Rect> _damage;                    // this frame's areas to draw (see Damage)
  std::size_t _lastShown = 0;                       // the last frame's first command shown
  std::size_t _shown = 0;                           // ... and this frame's
  bool _cleared = false;                            // the screen was cleared in this frame
  bool _clearPending = false;                       // ... and is to be, when the frame is drawn
  Color32 _clearColor{};
  bool _screenShowsLast = false;  // the screen holds what the last frame's list drew, untouched
};

// A texture the renderer can draw into, with read-back.
class RenderTexture {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Null when no display runs.
  SDL_Texture* SdlTexture();
  // The pixels drawn so far.
  PixelBuffer ReadPixels();
  // A texture holding a copy of the pixels.
  std::shared_ptr<Texture> ToTexture();

 private:
  int _width, _height;
  SDL_Texture* _texture = nullptr;
  unsigned _generation = 0;
};

}  // namespace Engine
