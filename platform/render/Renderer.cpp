#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/Blending.h"
#include "platform/render/CopyCache.h"
#include "platform/render/Display.h"

namespace Engine {
namespace {

bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }

bool NearUV(float a, float b) { return std::fabs(a - b) < 1e-5f; }

// Copies `area` between two pictures of the screen's size (`width` pixels a row).
void CopyArea(std::uint32_t* to, const std::uint32_t* from, int width, const SDL_Rect& area) {
  const std::size_t at = static_cast<std::size_t>(area.y) * width + area.x;
  Blending::Copy(reinterpret_cast<const std::uint8_t*>(from + at), width * 4, reinterpret_cast<std::uint8_t*>(to + at),
                 width * 4, area.w, area.h);
}

// FNV-1a, a value at a time.
constexpr std::uint64_t kHashStart = 1469598103934665603ull;
constexpr std::uint64_t Fold(std::uint64_t h, std::uint64_t value) { return (h ^ value) * 1099511628211ull; }

long Area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

// The parts of `whole` outside `hole`: the bands above, below, left and right of it (or `whole`
// itself when they do not meet); how many.
int Around(const SDL_Rect& whole, const SDL_Rect& hole, SDL_Rect bands[4]) {
  const int x0 = whole.x, y0 = whole.y, x1 = whole.x + whole.w, y1 = whole.y + whole.h;
  const int hx0 = std::max(hole.x, x0), hy0 = std::max(hole.y, y0);
  const int hx1 = std::min(hole.x + hole.w, x1), hy1 = std::min(hole.y + hole.h, y1);
  int count = 0;
  auto add = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0) bands[count++] = {x, y, w, h};
  };
  if (hx0 >= hx1 || hy0 >= hy1) {
    add(x0, y0, x1 - x0, y1 - y0);
  } else {
    add(x0, y0, x1 - x0, hy0 - y0);      // above
    add(x0, hy1, x1 - x0, y1 - hy1);     // below
    add(x0, hy0, hx0 - x0, hy1 - hy0);   // left
    add(hx1, hy0, x1 - hx1, hy1 - hy0);  // right
  }
  return count;
}

SDL_BlendMode SdlBlend(BlendMode blend, bool opaque) {
  if (blend == BlendMode::Additive) return SDL_BLENDMODE_ADD;
  return opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

}  // namespace

// ---- DrawList --------------------------------------------------------------------------------

void DrawList::Clear() {
  _vertices.clear();
  _indices.clear();
  _commands.clear();
  _keepAlive.clear();
  _items.clear();
  _itemStart = 0;
}

SDL_Rect DrawList::Command::Target() const {
  return {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dw), static_cast<int>(dh)};
}

DrawList::Command DrawList::Command::OnPictureAt(const SDL_Rect& corner) const {
  Command c = *this;
  c.dx -= static_cast<float>(corner.x), c.dy -= static_cast<float>(corner.y);
  c.clip = {};
  return c;
}

void DrawList::EndItem() {
  // One command alone is drawn as fast as a kept picture of it.
  if (_commands.size() > _itemStart + 1) _items.push_back({_itemStart, _commands.size()});
  _itemStart = _commands.size();
}

void DrawList::AddQuadCommand(const Vertex* v, Texture* texture, BlendMode blend, const ClipRect& clip) {
  // v: bl, tl, tr, br in target pixels.
  const Vertex &bl = v[0], &tl = v[1], &tr = v[2];
  Command c{};
  c.texture = texture;
  c.blend = blend;
  c.clip = clip;
  c.rect = true;
  // Edges snap to the nearest pixel boundary, as pixel-centre sampling would cover them.
  c.dx = std::round(std::min(bl.x, tr.x));
  c.dw = std::round(std::max(bl.x, tr.x)) - c.dx;
  c.dy = std::round(std::min(bl.y, tl.y));
  c.dh = std::round(std::max(bl.y, tl.y)) - c.dy;
  c.color = {bl.r, bl.g, bl.b, bl.a};
  if (texture) {
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    float u0 = std::min(bl.u, tr.u), u1 = std::max(bl.u, tr.u);
    // Texture coordinates have v up; SDL's source rows go down.
    float v0 = std::min(bl.v, tl.v), v1 = std::max(bl.v, tl.v);
    c.sx = static_cast<int>(std::lround(u0 * tw));
    c.sw = static_cast<int>(std::lround(u1 * tw)) - c.sx;
    c.sy = static_cast<int>(std::lround((1 - v1) * th));
    c.sh = static_cast<int>(std::lround((1 - v0) * th)) - c.sy;
    c.flipX = (tr.x - bl.x) * (tr.u - bl.u) < 0;
    c.flipY = (tl.y - bl.y) * (tl.v - bl.v) > 0;
  }
  _commands.push_back(c);
}

void DrawList::AddMesh(const Mesh& mesh, const Affine2D& toScreen, const std::shared_ptr<Texture>& texture, Color tint,
                       BlendMode blend, const ClipRect& clip) {
  if (mesh.Empty() || tint.a <= 0) return;
  if (clip.enabled && (clip.w <= 0 || clip.h <= 0)) return;
  Texture* tex = texture.get();
  if (tex) _keepAlive.push_back(texture);
  auto transform = [&](const UiVertex& in) {
    Vec2 p = toScreen.Apply(in.position);
    Vertex out;
    out.x = p.x;
    out.y = p.y;
    out.r = static_cast<std::uint8_t>(std::lround(in.color.r * Clamp01(tint.r)));
    out.g = static_cast<std::uint8_t>(std::lround(in.color.g * Clamp01(tint.g)));
    out.b = static_cast<std::uint8_t>(std::lround(in.color.b * Clamp01(tint.b)));
    out.a = static_cast<std::uint8_t>(std::lround(in.color.a * Clamp01(tint.a)));
    out.u = in.uv.x;
    out.v = in.uv.y;
    return out;
  };

  const auto& idx = mesh.indices;
  const auto& verts = mesh.vertices;
  std::size_t i = 0;
  while (i < idx.size()) {
    // A quad as Mesh::AddQuad writes it: try the copy path.
    if (i + 6 <= idx.size()) {
      int b = idx[i];
      if (b >= 0 && static_cast<std::size_t>(b) + 4 <= verts.size() && idx[i + 1] == b + 1 && idx[i + 2] == b + 2 &&
          idx[i + 3] == b + 2 && idx[i + 4] == b + 3 && idx[i + 5] == b) {
        Vertex q[4] = {transform(verts[b]), transform(verts[b + 1]), transform(verts[b + 2]), transform(verts[b + 3])};
        bool sameColour = true;
        for (int k = 1; k < 4; ++k)
          sameColour = sameColour && q[k].r == q[0].r && q[k].g == q[0].g && q[k].b == q[0].b && q[k].a == q[0].a;
        bool axis = Near(q[0].x, q[1].x) && Near(q[2].x, q[3].x) && Near(q[0].y, q[3].y) && Near(q[1].y, q[2].y);
        bool uvAxis =
            NearUV(q[0].u, q[1].u) && NearUV(q[2].u, q[3].u) && NearUV(q[0].v, q[3].v) && NearUV(q[1].v, q[2].v);
        // A quad at alpha 1/255 or less changes no pixel by more than a level: a hit area that
        // is meant to be seen through draws nothing.
        if (q[0].a == 0 || (sameColour && q[0].a <= 1)) {
          i += 6;
          continue;
        }
        if (sameColour && axis && uvAxis) {
          std::size_t before = _commands.size();
          AddQuadCommand(q, tex, blend, clip);
          const Command& c = _commands.back();
          if (c.dw <= 0 || c.dh <= 0) {
            _commands.resize(before);  // covers no pixel centre
            i += 6;
            continue;
          }
          if (!tex || (c.sw > 0 && c.sh > 0)) {
            i += 6;
            continue;
          }
          _commands.resize(before);  // less than a texel wide: let the geometry path sample it
        }
      }
    }
    // Geometry: the rest of the mesh up to the next quad that the copy path could take is drawn
    // as triangles; consecutive triangles with the same state share one command.
    std::size_t end = std::min(idx.size(), i + 3);
    bool merge = !_commands.empty() && !_commands.back().rect && _commands.back().texture == tex &&
                 _commands.back().blend == blend && _commands.back().clip == clip;
    if (!merge) {
      Command c{};
      c.texture = tex;
      c.blend = blend;
      c.clip = clip;
      c.firstVertex = static_cast<int>(_vertices.size());
      c.firstIndex = static_cast<int>(_indices.size());
      _commands.push_back(c);
    }
    Command& c = _commands.back();
    for (std::size_t k = i; k < end; ++k) {
      int src = idx[k];
      if (src < 0 || static_cast<std::size_t>(src) >= verts.size()) src = 0;
      Vertex vertex = transform(verts[src]);
      vertex.v = 1 - vertex.v;  // texture coordinates have v up; SDL's rows go down
      _vertices.push_back(vertex);
      _indices.push_back(static_cast<int>(_vertices.size()) - 1 - c.firstVertex);
    }
    c.vertexCount = static_cast<int>(_vertices.size()) - c.firstVertex;
    c.indexCount = static_cast<int>(_indices.size()) - c.firstIndex;
    i = end;
  }
}

bool DrawList::CoversOpaquely(int width, int height) const {
  if (_commands.empty()) return false;
  const Command& c = _commands.front();
  if (!c.rect || c.blend != BlendMode::Normal || c.color.a != 255) return false;
  if (c.texture && (c.texture->HasAlpha() || !c.texture->Surface())) return false;
  if (c.clip.enabled && (c.clip.x > 0 || c.clip.y > 0 || c.clip.x + c.clip.w < width || c.clip.y + c.clip.h < height))
    return false;
  return c.dx <= 0 && c.dy <= 0 && c.dx + c.dw >= static_cast<float>(width) &&
         c.dy + c.dh >= static_cast<float>(height);
}

// ---- Renderer --------------------------------------------------------------------------------

Renderer::Renderer(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface)
    : _sdl(renderer),
      _window(window),
      _offscreen(surface),
      _fills(std::make_unique<CopyCache<FillKey, SDL_Surface>>()),
      // An item that scrolled out of sight soon loses its picture: a list holds many.
      _items(std::make_unique<CopyCache<ItemKey, SDL_Surface>>(false, 10)) {
  SDL_RendererInfo info{};
  _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() { DropGroups(true); }

void Renderer::Clear(Color color) {
  Color32 c = Color32::From(color);
  if (!_target) {
    _cleared = true;
    _clearColor = c;
    // The software screen is cleared when the frame is drawn, only where it draws and shows.
    if (_software && _reuseCopies && ScreenSurface()) {
      _clearPending = true;
      return;
    }
    _screenShowsLast = false;
  }
  SDL_SetRenderDrawColor(_sdl, c.r, c.g, c.b, c.a);
  SDL_RenderClear(_sdl);
}

void Renderer::Flush() { ApplyClear(nullptr); }

void Renderer::ApplyClear(const SDL_Rect* area) {
  if (!_clearPending) return;
  _clearPending = false;
  _screenShowsLast = false;
  if (area) return ClearArea(*area);
  SDL_SetRenderDrawColor(_sdl, _clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
  SDL_RenderClear(_sdl);
}

void Renderer::ClearArea(const SDL_Rect& area) {
  SDL_SetRenderDrawColor(_sdl, _clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
  SDL_RenderSetClipRect(_sdl, nullptr);
  SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(_sdl, &area);
}

SDL_Rect Renderer::LargestPaintedOver(const DrawList& list) {
  // A command that paints every pixel of its rect with an opaque copy, whatever lay under it.
  auto PaintsOver = [](const DrawList::Command& c) {
    return c.rect && c.texture && !c.texture->HasAlpha() && c.color.a == 255 && c.blend == BlendMode::Normal &&
           c.dw > 0 && c.dh > 0 && c.texture->Surface();
  };
  SDL_Rect best{0, 0, 0, 0};
  for (std::size_t i = 1; i < list._commands.size(); ++i) {
    const auto& c = list._commands[i];
    if (!PaintsOver(c)) continue;
    SDL_Rect r = c.Target();
    SDL_Rect clip{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
    if (c.clip.enabled && !SDL_IntersectRect(&r, &clip, &r)) continue;
    if (static_cast<long>(r.w) * r.h > static_cast<long>(best.w) * best.h) best = r;
  }
  return best;
}

void Renderer::Execute(const DrawList& list) {
  SDL_RenderSetClipRect(_sdl, nullptr);
  DropGroups(false);
  _items->DropStale(_frame);
  // An opaque background fill leaves out what a later opaque picture paints over anyway.
  const SDL_Rect hole = _reuseCopies && !list._commands.empty() && !list._commands.front().texture
                            ? LargestPaintedOver(list)
                            : SDL_Rect{0, 0, 0, 0};
  // What an opaque picture over the whole target paints over does not show: drawing starts there.
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(_sdl, &width, &height);
  std::size_t start = 0, keepAt = 0;
  for (std::size_t i = list._commands.size(); i-- > 1;) {
    const auto& c = list._commands[i];
    const bool clipCovers = !c.clip.enabled || (c.clip.x <= 0 && c.clip.y <= 0 && c.clip.x + c.clip.w >= width &&
                                                c.clip.y + c.clip.h >= height);
    if (c.rect && c.texture && !c.texture->HasAlpha() && c.texture->Surface() && c.color.a == 255 &&
        c.blend == BlendMode::Normal && clipCovers && c.dx <= 0 && c.dy <= 0 &&
        c.dx + c.dw >= static_cast<float>(width) && c.dy + c.dh >= static_cast<float>(height)) {
      start = i;
      break;
    }
  }
  const std::size_t shown = start;
  SDL_Surface* still = StillScreen(list);
  if (!still) {
    DrawPart(list, start, nullptr, nullptr, hole, 0, false);
    _lastHashes.clear();
    return;
  }
  HashPrefixes(list, hole, start);
  _shown = shown;
  _damage.clear();
  const bool kept =
      _prefix.count > start && _prefix.count <= _hashes.size() && _hashes[_prefix.count - 1] == _prefix.hash;
  const bool inPart = _screenShowsLast && _prefix.screen == still && Damage(start, width, height, kept, _damage);
  const bool clear = _clearPending;
  _clearPending = false;
  if (inPart) {
    for (const SDL_Rect& area : _damage) DrawArea(list, start, area, still, hole, clear, 0);
  } else {
    // The longest run of commands drawn as in the last frame is kept once drawn (whole).
    std::size_t same = 0;
    while (same < _hashes.size() && same < _lastHashes.size() && _hashes[same] == _lastHashes[same]) ++same;
    if (same >= 2 && same > start) keepAt = same;
    DrawPart(list, start, nullptr, still, hole, keepAt, clear);
  }
  KeepHashes(shown);
  _screenShowsLast = _prefix.screen == still;
}

void Renderer::DrawArea(const DrawList& list, std::size_t start, const SDL_Rect& area, SDL_Surface* still,
                        const SDL_Rect& hole, bool clear, int depth) {
  // The later picture that paints the most of the area opaquely, whatever lies under it.
  constexpr int kMostDepth = 3;
  constexpr long kLeast = 128 * 128;  // splitting a smaller part saves less than it costs
  std::size_t over = 0, item = 0;
  SDL_Rect inside{0, 0, 0, 0};
  for (std::size_t i = start + 1; depth < kMostDepth && i < list._commands.size(); ++i) {
    // A piece of a list item is drawn with the item, from its kept picture: no part splits at it.
    while (item < list._items.size() && list._items[item].end <= i) ++item;
    if (item < list._items.size() && list._items[item].first <= i) {
      i = list._items[item].end - 1;
      continue;
    }
    SDL_Rect part;
    if (!SDL_IntersectRect(&_bounds[i], &area, &part) || Area(part) <= std::max(kLeast, Area(inside))) continue;
    const auto& c = list._commands[i];
    if (c.rect && c.texture && c.color.a == 255 && c.blend == BlendMode::Normal &&
        c.texture->CoverageOf({c.sx, c.sy, c.sw, c.sh}) == Texture::Coverage::Opaque)
      over = i, inside = part;
  }
  if (over == 0) return DrawPart(list, start, &area, still, hole, 0, clear);
  // Inside it what lies under it does not show, and when nothing from it on changed there, the
  // screen shows it already.
  if (ChangesInside(over, inside)) DrawArea(list, over, inside, still, hole, false, depth + 1);
  SDL_Rect bands[4];
  for (int b = 0, count = Around(area, inside, bands); b < count; ++b)
    DrawArea(list, start, bands[b], still, hole, clear, depth + 1);
}

bool Renderer::ChangesInside(std::size_t first, const SDL_Rect& area) const {
  const std::size_t shown = _shown, n = _own.size() - shown;
  if (_lastOwn.size() < _lastShown || _lastOwn.size() - _lastShown != n) return true;  // they do not pair up
  for (std::size_t j = first - shown; j < n; ++j)
    if (_own[shown + j] != _lastOwn[_lastShown + j] &&
        (SDL_HasIntersection(&_bounds[shown + j], &area) || SDL_HasIntersection(&_lastBounds[_lastShown + j], &area)))
      return true;
  return false;
}

void Renderer::DrawPart(const DrawList& list, std::size_t start, const SDL_Rect* area, SDL_Surface* still,
                        const SDL_Rect& hole, std::size_t keepAt, bool clear) {
  if (still) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(_sdl, &width, &height);
    const SDL_Rect whole{0, 0, width, height};
    if (_prefix.count > start) start = std::max(start, RestorePrefix(still, area ? *area : whole));
    // The clear shows only where the first command drawn is the first of the list.
    if (start == 0 && clear) ClearArea(area ? *area : whole);
  }
  ApplyClear(nullptr);
  _screenShowsLast = false;
  const ClipRect limit = area ? ClipRect{area->x, area->y, area->w, area->h, true} : ClipRect{};
  ClipRect current{};
  SDL_RenderSetClipRect(_sdl, nullptr);
  StillGroup* capture = nullptr;  // the group being drawn, to keep once its last command is in
  std::size_t captureEnd = 0;
  std::size_t nextItem = 0;
  for (std::size_t i = start; i < list._commands.size(); ++i) {
    while (nextItem < list._items.size() && list._items[nextItem].first < i) ++nextItem;
    if (nextItem < list._items.size() && list._items[nextItem].first == i && !capture) {
      const std::size_t end = list._items[nextItem].end;
      const ClipRect& clip = list._commands[i].clip;
      // Not when the still frame is to be kept from a command inside it.
      if (!(keepAt > i && keepAt < end) && DrawItem(list, i, end, limit.enabled ? clip.Intersect(limit) : clip)) {
        i = end - 1;
        if (i + 1 == keepAt) KeepPrefix(still, keepAt);
        continue;
      }
    }
    DrawList::Command c = list._commands[i];
    if (area) {
      if (!SDL_HasIntersection(&_bounds[i], area)) continue;
      c.clip = c.clip.Intersect(limit);
    }
    if (!(c.clip == current)) {
      current = c.clip;
      SDL_Rect r{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
      SDL_RenderSetClipRect(_sdl, c.clip.enabled ? &r : nullptr);
    }
    if (const std::size_t end = capture ? i : StillGroupEnd(list, i); end > i) {
      const std::uint64_t hash = Hash(list, i, end);
      StillGroup* group = FindGroup(list._commands[i].clip);
      if (group && group->hash == hash && group->kept) {
        const ClipRect& whole = group->clip;
        SDL_FRect dst{static_cast<float>(whole.x), static_cast<float>(whole.y), static_cast<float>(whole.w),
                      static_cast<float>(whole.h)};
        SDL_SetTextureBlendMode(group->texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopyF(_sdl, group->texture, nullptr, &dst);
        group->lastFrame = _frame;
        i = end - 1;
        continue;
      }
      if (!area) {  // a group drawn in part is neither kept nor dropped
        if (!group) group = &_groups.emplace_back(StillGroup{.clip = c.clip, .generation = Display::Generation()});
        if (group->hash == hash) {
          capture = group, captureEnd = end;  // the same as in its last frame: keep it this time
        } else {
          group->hash = hash;
          group->kept = false;
        }
        group->lastFrame = _frame;
      }
    }
    Draw(list, c, i == 0 ? hole : SDL_Rect{0, 0, 0, 0});
    if (capture && i + 1 == captureEnd) {
      KeepGroup(*capture);
      capture = nullptr;
    }
    if (i + 1 == keepAt) KeepPrefix(still, keepAt);
  }
  SDL_RenderSetClipRect(_sdl, nullptr);
  SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
}

// ---- still frame -----------------------------------------------------------------------------

SDL_Surface* Renderer::StillScreen(const DrawList& list) {
  if (!_software || !_reuseCopies || _target || list._commands.empty()) return nullptr;
  SDL_Surface* screen = ScreenSurface();
  if (!screen || screen->format->format != SDL_PIXELFORMAT_ARGB8888 || screen->pitch != screen->w * 4) return nullptr;
  // What lies under the first command must be known: a clear, or nothing the first one shows.
  if (!_cleared && !list.CoversOpaquely(screen->w, screen->h)) return nullptr;
  if (_prefix.screen != screen || _prefix.width != screen->w || _prefix.height != screen->h ||
      _prefix.generation != Display::Generation()) {
    _prefix =
        StillPrefix{.screen = screen, .width = screen->w, .height = screen->h, .generation = Display::Generation()};
    _lastHashes.clear();
    _screenShowsLast = false;
  }
  return screen;
}

void Renderer::HashPrefixes(const DrawList& list, const SDL_Rect& hole, std::size_t shown) {
  // What lies under the first command shown, and the background's hole, start the hash; what
  // lies under an opaque picture over the whole screen (shown > 0) does not count.
  const int under[6] = {_cleared, static_cast<int>(std::bit_cast<std::uint32_t>(_clearColor)), hole.x, hole.y, hole.w,
                        hole.h};
  std::uint64_t h = kHashStart;
  if (shown == 0)
    for (int v : under) h = Fold(h, static_cast<std::uint32_t>(v));
  const std::size_t n = list._commands.size();
  _hashes.assign(n, 0);
  _own.assign(n, 0);
  _bounds.assign(n, SDL_Rect{0, 0, 0, 0});
  for (std::size_t i = shown; i < n; ++i) {
    // The first command's own hash holds what lies under it too.
    _own[i] = i == shown ? Fold(h, Hash(list, i, i + 1)) : Hash(list, i, i + 1);
    h = Fold(h, _own[i]);
    _hashes[i] = h;
    _bounds[i] = BoundsOf(list, list._commands[i]);
  }
}

void Renderer::KeepHashes(std::size_t shown) {
  _lastHashes.swap(_hashes);
  _lastOwn.swap(_own);
  _lastBounds.swap(_bounds);
  _lastShown = shown;
}

SDL_Rect Renderer::BoundsOf(const DrawList& list, const DrawList::Command& c) {
  SDL_Rect r = c.Target();
  if (!c.rect) {
    // Triangles: their vertices' box, a pixel wider for what the rasteriser rounds out.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int v = 0; v < c.vertexCount; ++v) {
      const auto& vertex = list._vertices[c.firstVertex + v];
      x0 = v ? std::min(x0, vertex.x) : vertex.x, x1 = v ? std::max(x1, vertex.x) : vertex.x;
      y0 = v ? std::min(y0, vertex.y) : vertex.y, y1 = v ? std::max(y1, vertex.y) : vertex.y;
    }
    r = {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
         static_cast<int>(std::ceil(x1) - std::floor(x0)) + 2, static_cast<int>(std::ceil(y1) - std::floor(y0)) + 2};
  }
  const SDL_Rect clip{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
  if (c.clip.enabled && !SDL_IntersectRect(&r, &clip, &r)) return {0, 0, 0, 0};
  return r;
}

namespace {

// Adds `r` to areas that do not overlap, joined with those it overlaps or lies so near that
// drawing them as one costs little more; past `most` areas, the two nearest are joined.
void AddArea(std::vector<SDL_Rect>& areas, SDL_Rect r, std::size_t most) {
  auto growth = [](const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return Area(both) - Area(a) - Area(b);
  };
  constexpr long kNear = 64 * 64;  // a part drawn costs about as much as these pixels
  for (std::size_t i = 0; i < areas.size();) {
    if (SDL_HasIntersection(&areas[i], &r) || growth(areas[i], r) < kNear) {
      SDL_UnionRect(&areas[i], &r, &r);
      areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;  // the joined rect can reach others
    } else {
      ++i;
    }
  }
  areas.push_back(r);
  if (areas.size() <= most) return;
  std::size_t bestA = 0, bestB = 1;
  for (std::size_t a = 0; a < areas.size(); ++a)
    for (std::size_t b = a + 1; b < areas.size(); ++b)
      if (growth(areas[a], areas[b]) < growth(areas[bestA], areas[bestB])) bestA = a, bestB = b;
  SDL_Rect joined;
  SDL_UnionRect(&areas[bestA], &areas[bestB], &joined);
  areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestB));
  areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestA));
  AddArea(areas, joined, most);
}

}  // namespace

bool Renderer::Damage(std::size_t shown, int width, int height, bool kept, std::vector<SDL_Rect>& areas) const {
  areas.clear();
  if (_lastOwn.empty() || _lastShown >= _lastOwn.size() || shown >= _own.size()) return false;
  // The commands shown in this frame and in the last.
  const std::uint64_t* now = _own.data() + shown;
  const std::uint64_t* before = _lastOwn.data() + _lastShown;
  const std::size_t n = _own.size() - shown, m = _lastOwn.size() - _lastShown;
  std::size_t first = 0, last = 0;  // the same in both from the start, and from the end
  while (first < n && first < m && now[first] == before[first]) ++first;
  while (last < n - first && last < m - first && now[n - 1 - last] == before[m - 1 - last]) ++last;
  const SDL_Rect screen{0, 0, width, height};
  // Apart changes are drawn apart only when both frames' commands pair up.
  const std::size_t most = n == m ? 8 : 1;
  auto add = [&](SDL_Rect r) {
    if (SDL_IntersectRect(&r, &screen, &r)) AddArea(areas, r, most);
  };
  // Each command that is the same in both, at the same place in both lists, draws the same
  // pixels over the same pixels wherever no command that differs touches them.
  for (std::size_t i = first; i < n - last; ++i)
    if (n != m || now[i] != before[i]) add(_bounds[shown + i]);
  for (std::size_t i = first; i < m - last; ++i)
    if (n != m || now[i] != before[i]) add(_lastBounds[_lastShown + i]);
  long drawn = 0;
  for (const SDL_Rect& r : areas) drawn += Area(r);
  // Most of the screen changed: drawn whole, so that what it keeps is kept.
  if (kept ? drawn * 10 > Area(screen) * 9 : drawn * 2 > Area(screen)) {
    areas.clear();
    return false;
  }
  return true;
}

std::size_t Renderer::RestorePrefix(SDL_Surface* screen, const SDL_Rect& area) {
  const std::size_t count = _prefix.count;
  if (count == 0 || count > _hashes.size() || _hashes[count - 1] != _prefix.hash) return 0;
  SDL_RenderFlush(_sdl);
  CopyArea(static_cast<std::uint32_t*>(screen->pixels), _prefix.pixels.data(), screen->w, area);
  return count;
}

void Renderer::KeepPrefix(SDL_Surface* screen, std::size_t count) {
  SDL_RenderFlush(_sdl);  // what SDL still holds belongs to the picture
  _prefix.pixels.resize(static_cast<std::size_t>(screen->w) * screen->h);
  CopyArea(_prefix.pixels.data(), static_cast<const std::uint32_t*>(screen->pixels), screen->w,
           {0, 0, screen->w, screen->h});
  _prefix.count = count;
  _prefix.hash = _hashes[count - 1];
}

void Renderer::Draw(const DrawList& list, const DrawList::Command& c, const SDL_Rect& hole) {
  if (c.rect && !c.texture) {
    FillRectCommand(c, c.color.a == 255, hole);
    return;
  }
  if (c.rect) {
    if (BlitPicture(c)) return;
    const bool opaque =
        c.color.a == 255 && c.texture->CoverageOf({c.sx, c.sy, c.sw, c.sh}) == Texture::Coverage::Opaque;
    if (SDL_Texture* t = c.texture->SdlTexture()) CopyRect(c, t, {c.sx, c.sy, c.sw, c.sh}, opaque);
    return;
  }
  SDL_Texture* t = c.texture ? c.texture->SdlTexture() : nullptr;
  if (c.texture && !t) return;
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SdlBlend(c.blend, false));
  } else {
    SDL_SetRenderDrawBlendMode(_sdl, SdlBlend(c.blend, false));
  }
  const auto* v = &list._vertices[c.firstVertex];
  constexpr int stride = sizeof(DrawList::Vertex);
  SDL_RenderGeometryRaw(_sdl, t, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride, &v->u, stride,
                        c.vertexCount, &list._indices[c.firstIndex], c.indexCount, sizeof(int));
}

bool Renderer::BlitPicture(const DrawList::Command& c) {
  // A part with no pixel shown (the hollow middle of a frame) is left out.
  const Texture::Coverage coverage = c.texture->CoverageOf({c.sx, c.sy, c.sw, c.sh});
  if (coverage == Texture::Coverage::Clear) return true;
  return BlitRect(c, c.color.a == 255 && coverage == Texture::Coverage::Opaque);
}

namespace {

// Where `dst` shows on `screen`, inside `clip`; false: nowhere.
bool ShownOn(const ClipRect& clip, const SDL_Surface* screen, const SDL_Rect& dst, SDL_Rect& shown) {
  SDL_Rect bounds{0, 0, screen->w, screen->h};
  const SDL_Rect inside{clip.x, clip.y, clip.w, clip.h};
  if (clip.enabled && !SDL_IntersectRect(&bounds, &inside, &bounds)) return false;
  return SDL_IntersectRect(&dst, &bounds, &shown);
}

std::uint8_t* PixelAt(SDL_Surface* surface, int x, int y) {
  return static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch + x * 4;
}

}  // namespace

// ---- items of scrolled lists -----------------------------------------------------------------

std::size_t Renderer::KeptItemCount() const { return _items->Count(); }

bool Renderer::DrawItem(const DrawList& list, std::size_t first, std::size_t end, const ClipRect& clip) {
  SDL_Surface* screen = ScreenSurface();
  if (!screen || !_reuseCopies || screen->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  // Pictures under the item's one clip, blended as they are, make a picture of their own.
  const ClipRect& itemClip = list._commands[first].clip;
  SDL_Rect bounds{0, 0, 0, 0};
  for (std::size_t i = first; i < end; ++i) {
    const auto& c = list._commands[i];
    if (!c.rect || !c.texture || c.blend != BlendMode::Normal || c.flipX || c.flipY || !(c.clip == itemClip))
      return false;
    const SDL_Rect r = c.Target();
    if (bounds.w <= 0)
      bounds = r;
    else
      SDL_UnionRect(&bounds, &r, &bounds);
  }
  if (bounds.w <= 0 || bounds.h <= 0) return false;
  // What the item shows, wherever it lies.
  std::uint64_t hash = kHashStart;
  for (std::size_t i = first; i < end; ++i) hash = Fold(hash, HashCommand(list, list._commands[i].OnPictureAt(bounds)));
  SDL_Surface* picture =
      _items->Get({hash, bounds.w, bounds.h}, _frame, [&] { return ComposeItem(list, first, end, bounds); });
  if (!picture) return false;
  SDL_Rect shown;
  if (!ShownOn(clip, screen, bounds, shown)) return true;
  SDL_RenderFlush(_sdl);  // what SDL still holds lies under this
  Blending::PremultipliedOver(PixelAt(picture, shown.x - bounds.x, shown.y - bounds.y), picture->pitch,
                              PixelAt(screen, shown.x, shown.y), screen->pitch, shown.w, shown.h);
  return true;
}

SDL_Surface* Renderer::ComposeItem(const DrawList& list, std::size_t first, std::size_t end, const SDL_Rect& bounds) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, bounds.w, bounds.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!picture) return nullptr;
  SDL_FillRect(picture, nullptr, 0);
  // Blending onto clear pixels leaves the colours multiplied by the alpha, as over is meant for
  // premultiplied pixels: the picture then blends onto the screen as its commands would have.
  _composing = picture;
  bool drawn = true;
  for (std::size_t i = first; i < end && drawn; ++i) drawn = BlitPicture(list._commands[i].OnPictureAt(bounds));
  _composing = nullptr;
  if (drawn) return picture;
  SDL_FreeSurface(picture);
  return nullptr;
}

// ---- still groups ----------------------------------------------------------------------------

std::size_t Renderer::StillGroupEnd(const DrawList& list, std::size_t first) const {
  const auto& c = list._commands[first];
  if (!_software || !_reuseCopies || _target || !c.clip.enabled || c.clip.w <= 0 || c.clip.h <= 0) return first;
  if (first > 0 && list._commands[first - 1].clip == c.clip) return first;  // not the first of its clip
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(_sdl, &width, &height);
  if (c.clip.x < 0 || c.clip.y < 0 || c.clip.x + c.clip.w > width || c.clip.y + c.clip.h > height) return first;
  const bool paintsClip = c.rect && c.texture && !c.texture->HasAlpha() && c.color.a == 255 &&
                          c.blend == BlendMode::Normal && c.dx <= c.clip.x && c.dy <= c.clip.y &&
                          c.dx + c.dw >= c.clip.x + c.clip.w && c.dy + c.dh >= c.clip.y + c.clip.h;
  if (!paintsClip) return first;
  std::size_t end = first + 1;
  while (end < list._commands.size() && list._commands[end].clip == c.clip) ++end;
  return end > first + 1 ? end : first;  // one picture alone is drawn as fast as its kept copy
}

std::uint64_t Renderer::Hash(const DrawList& list, std::size_t first, std::size_t end) {
  std::uint64_t h = kHashStart;
  for (std::size_t i = first; i < end; ++i) h = Fold(h, HashCommand(list, list._commands[i]));
  return h;
}

std::uint64_t Renderer::HashCommand(const DrawList& list, const DrawList::Command& c) {
  std::uint64_t h = kHashStart;
  // Eight bytes a step: a frame hashes every vertex of its text.
  auto mix = [&h](const void* data, std::size_t size) {
    const auto* b = static_cast<const std::uint8_t*>(data);
    for (; size >= 8; size -= 8, b += 8) {
      std::uint64_t word;
      std::memcpy(&word, b, 8);
      h = Fold(h, word);
      h ^= h >> 32;
    }
    for (; size; --size, ++b) h = Fold(h, *b);
  };
  const std::uint64_t pixels = c.texture ? c.texture->PixelsId() : 0;
  mix(&pixels, sizeof pixels);
  const float target[4] = {c.dx, c.dy, c.dw, c.dh};
  const int source[4] = {c.sx, c.sy, c.sw, c.sh};
  const int state[6] = {static_cast<int>(c.blend), c.rect, c.flipX, c.flipY, c.vertexCount, c.indexCount};
  mix(target, sizeof target);
  mix(source, sizeof source);
  mix(state, sizeof state);
  mix(&c.color, sizeof c.color);
  const int clip[5] = {c.clip.enabled, c.clip.x, c.clip.y, c.clip.w, c.clip.h};
  mix(clip, sizeof clip);
  if (c.rect) return h;
  for (int v = 0; v < c.vertexCount; ++v) {
    const auto& vertex = list._vertices[c.firstVertex + v];
    const float values[4] = {vertex.x, vertex.y, vertex.u, vertex.v};
    const std::uint8_t colour[4] = {vertex.r, vertex.g, vertex.b, vertex.a};
    mix(values, sizeof values);
    mix(colour, sizeof colour);
  }
  mix(&list._indices[c.firstIndex], sizeof(int) * c.indexCount);
  return h;
}

Renderer::StillGroup* Renderer::FindGroup(const ClipRect& clip) {
  for (auto& g : _groups)
    if (g.clip == clip) return &g;
  return nullptr;
}

void Renderer::KeepGroup(StillGroup& group) {
  const ClipRect& clip = group.clip;
  if (group.generation != Display::Generation()) group.texture = nullptr;  // went with the old renderer
  if (!group.texture) {
    group.texture = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, clip.w, clip.h);
    group.generation = Display::Generation();
  }
  void* pixels = nullptr;
  int pitch = 0;
  const SDL_Rect area{clip.x, clip.y, clip.w, clip.h};
  if (!group.texture || SDL_LockTexture(group.texture, nullptr, &pixels, &pitch) != 0) return;
  group.kept = SDL_RenderReadPixels(_sdl, &area, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
  SDL_UnlockTexture(group.texture);
}

void Renderer::DropGroups(bool all) {
  std::erase_if(_groups, [&](StillGroup& g) {
    const bool current = g.generation == Display::Generation();
    const bool stale = all || !current || _frame - g.lastFrame > CopyCache<FillKey, SDL_Surface>::KeepFrames;
    // Textures of a closed display went with its renderer.
    if (stale && g.texture && current && Display::Current()) SDL_DestroyTexture(g.texture);
    return stale;
  });
}

SDL_Surface* Renderer::ScreenSurface() const {
  if (_composing) return _composing;
  if (!_software || _target) return nullptr;
  return _window ? SDL_GetWindowSurface(_window) : _offscreen;
}

bool Renderer::BlitRect(const DrawList::Command& c, bool opaque) {
  if (!_software || !_reuseCopies || c.flipX || c.flipY) return false;
  const int w = static_cast<int>(c.dw), h = static_cast<int>(c.dh);
  const bool scaled = w != c.sw || h != c.sh;
  SDL_Surface* screen = ScreenSurface();
  if (screen && screen->format->format != SDL_PIXELFORMAT_ARGB8888) screen = nullptr;  // for our own blender
  if (!scaled && !screen) return false;
  const PixelRect part{c.sx, c.sy, c.sw, c.sh};
  std::uint32_t colour = 0;
  if (screen && c.texture->IsPlain(part, colour) && DrawPlain(c, colour, opaque, screen)) return true;
  // A small picture blown up over much of the screen (a backdrop) is scaled straight onto it where
  // it shows: a copy would hold megabytes for what the picture holds in kilobytes.
  constexpr long kBlownUp = 16, kLargeCopy = 1024 * 1024;
  const long drawn = static_cast<long>(w) * h;
  if (scaled && screen && drawn >= kLargeCopy && static_cast<long>(c.sw) * c.sh * kBlownUp <= drawn &&
      ScaleOnto(c, opaque, screen))
    return true;
  SDL_Surface* from = scaled ? c.texture->ScaledCopy(part, w, h, _frame) : c.texture->BlitSurface();
  if (!from && scaled && screen && ScaleOnto(c, opaque, screen)) return true;
  if (!from && scaled) from = c.texture->ScaledOnce(part, w, h);
  if (!from) return false;
  return DrawSurface(c, from, scaled ? SDL_Rect{0, 0, w, h} : SDL_Rect{c.sx, c.sy, c.sw, c.sh}, opaque);
}

bool Renderer::DrawPlain(const DrawList::Command& c, std::uint32_t colour, bool opaque, SDL_Surface* screen) {
  if (c.blend != BlendMode::Normal || (opaque && !(c.color == Color32{}))) return false;
  SDL_RenderFlush(_sdl);  // what SDL still holds lies under this
  SDL_Rect shown;
  const SDL_Rect dst = c.Target();
  if (ShownOn(c.clip, screen, dst, shown))
    Blending::ColourOver(colour, PixelAt(screen, shown.x, shown.y), screen->pitch, shown.w, shown.h, c.color);
  return true;
}

bool Renderer::ScaleOnto(const DrawList::Command& c, bool opaque, SDL_Surface* screen) {
  const bool copies = opaque && c.color == Color32{};
  if (c.blend != BlendMode::Normal || (opaque && !copies)) return false;
  const SDL_Rect dst = c.Target();
  SDL_Rect shown;
  if (!ShownOn(c.clip, screen, dst, shown)) return true;
  const PixelRect part{c.sx, c.sy, c.sw, c.sh};
  const bool sourceOpaque = c.texture->CoverageOf(part) == Texture::Coverage::Opaque;
  SDL_RenderFlush(_sdl);
  std::uint8_t* at = PixelAt(screen, shown.x, shown.y);
  const int pitch = screen->pitch;
  return c.texture->ScaleRows(part, dst.w, dst.h, {shown.x - dst.x, shown.y - dst.y, shown.w, shown.h},
                              [&](int y, const std::uint32_t* row) {
                                auto* to = reinterpret_cast<std::uint32_t*>(at + static_cast<std::size_t>(y) * pitch);
                                if (copies)
                                  std::memcpy(to, row, static_cast<std::size_t>(shown.w) * 4);
                                else
                                  Blending::ModulatedOverRow(row, to, shown.w, c.color, sourceOpaque);
                              });
}

bool Renderer::DrawSurface(const DrawList::Command& c, SDL_Surface* from, const SDL_Rect& src, bool opaque) {
  if (SDL_Surface* screen = ScreenSurface()) {
    Blit(c, from, src, opaque, screen);
    return true;
  }
  // Into a render texture: through a texture made for this draw.
  SDL_Texture* t = SDL_CreateTextureFromSurface(_sdl, from);
  if (!t) return false;
  CopyRect(c, t, src, opaque);
  SDL_DestroyTexture(t);
  return true;
}

void Renderer::Blit(const DrawList::Command& c, SDL_Surface* from, const SDL_Rect& src, bool opaque,
                    SDL_Surface* screen) {
  SDL_RenderFlush(_sdl);  // what SDL still holds lies under this
  const SDL_Rect clip{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
  SDL_SetClipRect(screen, c.clip.enabled ? &clip : nullptr);
  SDL_Rect dst{static_cast<int>(c.dx), static_cast<int>(c.dy), src.w, src.h};
  const SDL_BlendMode blend = SdlBlend(c.blend, opaque);
  const bool inside = src.x >= 0 && src.y >= 0 && src.x + src.w <= from->w && src.y + src.h <= from->h;
  // Translucent pictures, and opaque ones (kept without an alpha channel) under a translucent
  // tint, are blended by our own blender; opaque ones neither tinted nor faded are copied.
  const std::uint32_t format = from->format->format;
  const bool copies = blend == SDL_BLENDMODE_NONE && c.color == Color32{};
  if ((blend == SDL_BLENDMODE_BLEND || copies) && inside &&
      (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
      screen->format->format == SDL_PIXELFORMAT_ARGB8888) {
    SDL_Rect shown;
    if (!SDL_IntersectRect(&dst, &screen->clip_rect, &shown)) return;
    const std::uint8_t* pixels = PixelAt(from, src.x + shown.x - dst.x, src.y + shown.y - dst.y);
    std::uint8_t* target = PixelAt(screen, shown.x, shown.y);
    const bool rgb = format == SDL_PIXELFORMAT_RGB888;
    if (copies)
      Blending::Copy(pixels, from->pitch, target, screen->pitch, shown.w, shown.h, rgb);
    else
      Blending::ModulatedOver(pixels, from->pitch, target, screen->pitch, shown.w, shown.h, c.color, rgb);
    return;
  }
  SDL_SetSurfaceColorMod(from, c.color.r, c.color.g, c.color.b);
  SDL_SetSurfaceAlphaMod(from, c.color.a);
  SDL_SetSurfaceBlendMode(from, blend);
  SDL_BlitSurface(from, &src, screen, &dst);
}

void Renderer::CopyRect(const DrawList::Command& c, SDL_Texture* t, const SDL_Rect& src, bool opaque) {
  SDL_FRect dst{c.dx, c.dy, c.dw, c.dh};
  SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
  SDL_SetTextureAlphaMod(t, c.color.a);
  SDL_SetTextureBlendMode(t, SdlBlend(c.blend, opaque));
  if (c.flipX || c.flipY) {
    int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(_sdl, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  } else {
    SDL_RenderCopyF(_sdl, t, &src, &dst);
  }
}

void Renderer::FillRectCommand(const DrawList::Command& c, bool opaque, const SDL_Rect& hole) {
  SDL_FRect dst{c.dx, c.dy, c.dw, c.dh};
  if (opaque && hole.w > 0 && hole.h > 0) {
    FillAround(c, hole);
    return;
  }
  // The software renderer blends a fill pixel by pixel; a block of the colour blends much faster.
  if (_software && _reuseCopies && !opaque && c.blend == BlendMode::Normal) {
    const FillKey key{c.color, static_cast<int>(c.dw), static_cast<int>(c.dh)};
    DrawList::Command block = c;
    block.color = Color32{};  // the colour is in the block's pixels
    if (SDL_Surface* pixels = _fills->Get(key, _frame, [&] { return MakeFill(key); });
        pixels && DrawSurface(block, pixels, {0, 0, key.width, key.height}, false))
      return;
  }
  SDL_SetRenderDrawBlendMode(_sdl, SdlBlend(c.blend, opaque));
  SDL_SetRenderDrawColor(_sdl, c.color.r, c.color.g, c.color.b, c.color.a);
  SDL_RenderFillRectF(_sdl, &dst);
}

void Renderer::FillAround(const DrawList::Command& c, const SDL_Rect& hole) {
  const SDL_Rect whole = c.Target();
  SDL_Rect bands[4];
  const int count = Around(whole, hole, bands);
  SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_sdl, c.color.r, c.color.g, c.color.b, c.color.a);
  SDL_RenderFillRects(_sdl, bands, count);
}

SDL_Surface* Renderer::MakeFill(const FillKey& key) const {
  if (key.width <= 0 || key.height <= 0) return nullptr;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return nullptr;
  const Color32 c = key.color;
  SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, c.r, c.g, c.b, c.a));
  return block;
}

void Renderer::DrawTexture(Texture& texture, Rect source, Rect target, Color tint, bool blend) {
  if (!_target) ApplyClear(nullptr), _screenShowsLast = false;
  SDL_Texture* t = texture.SdlTexture();
  if (!t) return;
  Color32 c = Color32::From(tint);
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_Rect src{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
               static_cast<int>(source.height)};
  SDL_FRect dst{target.x, target.y, target.width, target.height};
  SDL_RenderCopyF(_sdl, t, &src, &dst);
}

void Renderer::FillRect(Rect target, Color color) {
  if (!_target) ApplyClear(nullptr), _screenShowsLast = false;
  Color32 c = Color32::From(color);
  SDL_SetRenderDrawBlendMode(_sdl, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(_sdl, c.r, c.g, c.b, c.a);
  SDL_FRect dst{target.x, target.y, target.width, target.height};
  SDL_RenderFillRectF(_sdl, &dst);
  SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
}

void Renderer::SetTarget(RenderTexture* target) {
  if (!_target) ApplyClear(nullptr);  // the screen's
  SDL_Texture* t = target ? target->SdlTexture() : nullptr;
  if (target && !t) {
    LogError("cannot draw into a render texture without a display");
    return;
  }
  SDL_SetRenderTarget(_sdl, t);
  _target = target;
}

PixelBuffer Renderer::ReadPixels() {
  if (!_target) ApplyClear(nullptr);
  int w = 0, h = 0;
  if (_target) {
    w = _target->Width();
    h = _target->Height();
  } else {
    SDL_GetRendererOutputSize(_sdl, &w, &h);
  }
  PixelBuffer out(w, h);
  if (out.Empty()) return out;
  if (SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0)
    LogError(std::string("cannot read the pixels back: ") + SDL_GetError());
  return out;
}

// ---- RenderTexture ---------------------------------------------------------------------------

RenderTexture::RenderTexture(int width, int height) : _width(std::max(1, width)), _height(std::max(1, height)) {}

RenderTexture::~RenderTexture() {
  Display* d = Display::Current();
  if (_texture && d && _generation == Display::Generation()) {
    if (d->GetRenderer().Target() == this) d->GetRenderer().SetTarget(nullptr);
    SDL_DestroyTexture(_texture);
  }
}

SDL_Texture* RenderTexture::SdlTexture() {
  Display* d = Display::Current();
  if (!d) return nullptr;
  if (_texture && _generation == Display::Generation()) return _texture;
  _texture = SDL_CreateTexture(d->SdlRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _width, _height);
  if (!_texture) {
    LogError(std::string("cannot make a render texture: ") + SDL_GetError());
    return nullptr;
  }
  _generation = Display::Generation();
  SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
  // Start transparent.
  SDL_Texture* previous = SDL_GetRenderTarget(d->SdlRenderer());
  SDL_SetRenderTarget(d->SdlRenderer(), _texture);
  SDL_SetRenderDrawColor(d->SdlRenderer(), 0, 0, 0, 0);
  SDL_RenderClear(d->SdlRenderer());
  SDL_SetRenderTarget(d->SdlRenderer(), previous);
  return _texture;
}

PixelBuffer RenderTexture::ReadPixels() {
  Display* d = Display::Current();
  if (!d || !SdlTexture()) return {};
  Renderer& r = d->GetRenderer();
  RenderTexture* previous = r.Target();
  if (previous != this) r.SetTarget(this);
  PixelBuffer out = r.ReadPixels();
  if (previous != this) r.SetTarget(previous);
  return out;
}

std::shared_ptr<Texture> RenderTexture::ToTexture() { return Texture::FromPixels(ReadPixels(), "render texture"); }

}  // namespace Engine
