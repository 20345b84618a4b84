/*
 * Turns elapsed time and node state into draw calls and property changes for a few visual effects.
 * The drawn effects build a small mesh in Draw and add it to ctx.list, passing ctx.alpha in the
 * tint so that a faded parent needs no new geometry or texture. The timed ones move their state
 * forward in Update by the runtime's frame delta, and their Draw only reads that state.
 * ClipAnimation draws nothing: its Update moves a clock, and Sample writes the keyframe values
 * straight onto the target nodes. Clip data must pass through AddClip, which guarantees the
 * positive length that the time arithmetic divides by.
 */
#include "platform/ui/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fields.h"
#include "platform/ui/UiFrame.h"

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Without a current runtime the delta is zero, so the effects hold still instead of failing.
float FrameDelta() { return Runtime::Current() ? Runtime::Current()->DeltaTime() : 0.0f; }

// A 32x1 white strip whose alpha follows half a sine wave, about 12 at the ends and 254 in the
// middle, which gives the band soft sides. It is built on the first call and then shared by every
// caller.
std::shared_ptr<Texture> Gradient() {
  static std::shared_ptr<Texture> texture = [] {
    PixelBuffer p(32, 1);
    for (int x = 0; x < 32; ++x) {
      float t = (x + 0.5f) / 32;
      p.Set(x, 0, {255, 255, 255, static_cast<std::uint8_t>(255 * std::sin(t * kPi))});
    }
    return Texture::FromPixels(p, "shine");
  }();
  return texture;
}

std::shared_ptr<Texture> SoftDisc() {
  static std::shared_ptr<Texture> texture = [] {
    PixelBuffer p(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Distance from the pixel's centre to the middle of the image, as a fraction of the radius
        // 16. Corners lie beyond 1, so the clamp on the next line is needed to keep their alpha at
        // 0.
        float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16;
        p.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(255 * Clamp01(1 - d))});
      }
    return Texture::FromPixels(p, "particle");
  }();
  return texture;
}

}  // namespace

// ---- HoleMaskMaterial ------------------------------------------------------------------------

float HoleMaskMaterial::Coverage(float x, float y, const Vec3 holes[2]) {
  float coverage = 1;
  for (int i = 0; i < 2; ++i) {
    if (holes[i].z <= 0) continue;
    float d = std::hypot(x - holes[i].x, y - holes[i].y);
    // The edge is a ramp one pixel wide centred on the radius: with radius 10, distance 9.5 gives
    // 0, 10 gives 0.5 and 10.5 gives 1. Taking the minimum keeps overlapping holes clear where
    // either one is.
    coverage = std::min(coverage, Clamp01(d - holes[i].z + 0.5f));
  }
  return coverage;
}

// Paints the overlay into a texture on the CPU and draws it as one screen-space quad. The texture
// is kept between frames and repainted only when the key changes.
bool HoleMaskMaterial::Draw(Graphic& graphic, const Mesh&, DrawContext& ctx) {
  Node* node = graphic.GetNode();
  ClipRect bounds = ScreenBoundsOf(*node, ctx.toScreen).Intersect(ctx.clip);
  // Limiting the bounds to the screen also limits the size of the pixel buffer allocated below.
  bounds = bounds.Intersect({0, 0, static_cast<int>(ctx.view.screen.x), static_cast<int>(ctx.view.screen.y), true});
  if (bounds.w <= 0 || bounds.h <= 0) return true;
  Vec3 holes[2];
  const char* names[2] = {"_Origin", "_Origin2"};
  float ppu = ctx.view.PixelsPerUnit();
  for (int i = 0; i < 2; ++i) {
    Vec4 v = GetVector(names[i]);
    Vec3 s = ctx.view.WorldToScreenPoint({v.x, v.y, 0});
    // Relative to the bounds, in pixels, y down.
    holes[i] = {s.x - bounds.x, ctx.view.screen.y - s.y - bounds.y, v.z * ppu};
  }
  Color32 color = graphic.VertexColor();
  // Hole values enter the key in quarter pixels, so jitter too small to see causes no repaint:
  // 10.0 and 10.1 both become 40.
  auto q = [](float v) { return std::to_string(std::lround(v * 4)); };
  // Everything that affects the painted pixels has to be in this key, or a stale texture would be
  // drawn. ctx.alpha is left out because it is applied as a tint when drawing.
  std::string key = std::to_string(bounds.x) + "," + std::to_string(bounds.y) + "," + std::to_string(bounds.w) + "," +
                    std::to_string(bounds.h) + "|" + q(holes[0].x) + "," + q(holes[0].y) + "," + q(holes[0].z) + "|" +
                    q(holes[1].x) + "," + q(holes[1].y) + "," + q(holes[1].z) + "|" +
                    std::to_string((color.r << 24) | (color.g << 16) | (color.b << 8) | color.a);
  if (key != _key || !_texture) {
    PixelBuffer pixels(bounds.w, bounds.h, color);
    // Only the pixels near a hole need work; the rest keeps the overlay colour.
    for (int i = 0; i < 2; ++i) {
      if (holes[i].z <= 0) continue;
      // The margin of 2 covers the half pixel of soft edge outside the radius and the truncation
      // to int. The clamps keep the loops inside the buffer when a hole lies partly or wholly off
      // the bounds.
      int y0 = std::max(0, static_cast<int>(holes[i].y - holes[i].z - 2));
      int y1 = std::min(bounds.h, static_cast<int>(holes[i].y + holes[i].z + 2));
      int x0 = std::max(0, static_cast<int>(holes[i].x - holes[i].z - 2));
      int x1 = std::min(bounds.w, static_cast<int>(holes[i].x + holes[i].z + 2));
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          Color32 c = color;
          // Coverage looks at both holes, so a pixel inside both boxes is written twice with the
          // same value and the order of the holes does not matter.
          c.a = static_cast<std::uint8_t>(std::lround(color.a * Coverage(x + 0.5f, y + 0.5f, holes)));
          pixels.Set(x, y, c);
        }
    }
    if (_texture)
      _texture->SetPixels(pixels);
    else
      _texture = Texture::FromPixels(pixels, "hole mask");
    _key = key;
  }
  Mesh quad;
  float x0 = static_cast<float>(bounds.x), y0 = static_cast<float>(bounds.y);
  float x1 = x0 + bounds.w, y1 = y0 + bounds.h;
  // The corners are already screen pixels with y down, hence the empty transform below and y1 as
  // the lower edge. The vertices are white because the overlay colour is already in the texture.
  quad.AddRect({x0, y1}, {x1, y0}, {0, 0}, {1, 1}, {255, 255, 255, 255});
  ctx.list.AddMesh(quad, {}, _texture, {1, 1, 1, ctx.alpha}, BlendMode::Normal, ctx.clip);
  return true;
}

// ---- ShineEffect -----------------------------------------------------------------------------

void ShineEffect::Update() { _time += FrameDelta(); }

// One cycle is a sweep followed by a pause. With the defaults it lasts 0.8 + 1.5 = 2.3 seconds: at
// 2.5 the remainder is 0.2 and the result 0.25, while at 1.0 the band is resting and the result is
// -1.
float ShineEffect::Progress() const {
  // The lower limit keeps both the division and the fmod divisor above zero.
  float d = std::max(duration, 0.01f);
  float t = std::fmod(_time, d + std::max(interval, 0.0f));
  return t <= d ? t / d : -1.0f;
}

void ShineEffect::Draw(DrawContext& ctx) {
  float p = Progress();
  if (p < 0 || !GetNode()) return;
  Rect r = GetNode()->Rect().GetRect();
  float w = width * r.width, lean = skew * r.width;
  // With a positive skew the band starts and ends just outside the rect. For a rect 100 wide, w is
  // 25 and lean is 30, so the centre runs from XMin - 42.5, where the top right corner touches
  // XMin, to XMax + 12.5, where the bottom left corner touches XMax.
  float centre = Lerp(r.XMin() - w / 2 - lean, r.XMax() + w / 2, p);
  Color32 c = VertexColor();
  _mesh.Clear();
  _mesh.AddQuad({{centre - w / 2, r.YMin()}, c, {0, 0}}, {{centre - w / 2 + lean, r.YMax()}, c, {0, 1}},
                {{centre + w / 2 + lean, r.YMax()}, c, {1, 1}}, {{centre + w / 2, r.YMin()}, c, {1, 0}});
  // The slanted quad reaches past the rect for part of the sweep, so it is cut to the node's
  // screen bounds.
  ClipRect clip = ScreenBoundsOf(*GetNode(), ctx.toScreen).Intersect(ctx.clip);
  ctx.list.AddMesh(_mesh, ctx.toScreen, Gradient(), {1, 1, 1, ctx.alpha}, BlendMode::Additive, clip);
}

// ---- ParticleBurst ---------------------------------------------------------------------------

void ParticleBurst::OnEnable() {
  if (playOnEnable) Play();
}

std::shared_ptr<Texture> ParticleBurst::MainTexture() const { return sprite ? sprite->GetTexture() : SoftDisc(); }

// Replaces any burst still in flight. The generator is not reseeded, so successive bursts draw
// different numbers from one fixed sequence.
void ParticleBurst::Play() {
  _particles.clear();
  std::uniform_real_distribution<float> unit(0, 1);
  for (int i = 0; i < count; ++i) {
    // spread is centred on direction: 90 with a spread of 360 covers -90 to 270 degrees, and a
    // draw of 0.5 goes straight along direction.
    float angle = (direction + (unit(_random) - 0.5f) * spread) * kPi / 180;
    float speed = Lerp(minSpeed, maxSpeed, unit(_random));
    _particles.push_back({{0, 0}, {std::cos(angle) * speed, std::sin(angle) * speed}, 0});
  }
}

void ParticleBurst::Update() {
  float dt = FrameDelta();
  for (auto& p : _particles) {
    p.age += dt;
    // Velocity changes before position, so this frame's gravity already counts in this frame's
    // movement.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removing expired particles is also what ends the burst, since IsPlaying only checks whether
  // any are left.
  std::erase_if(_particles, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleBurst::Draw(DrawContext& ctx) {
  if (_particles.empty() || !GetNode()) return;
  Rect r = GetNode()->Rect().GetRect();
  Vec2 origin = r.Center();
  Vec4 uv = sprite ? sprite->OuterUV() : Vec4{0, 0, 1, 1};
  _mesh.Clear();
  for (const auto& p : _particles) {
    // A lifetime of zero or less counts as finished, which avoids the division. Halfway through
    // the default lifetime t is 0.5, giving a size of 25 and half the alpha.
    float t = lifetime > 0 ? Clamp01(p.age / lifetime) : 1;
    float half = Lerp(startSize, endSize, t) / 2;
    Color c = _color;
    c.a *= 1 - t;
    // Particle positions are relative to the rect's centre, so a burst in flight moves along with
    // its node.
    Vec2 at = origin + p.position;
    _mesh.AddRect(at - Vec2{half, half}, at + Vec2{half, half}, {uv.x, uv.y}, {uv.z, uv.w}, Color32::From(c));
  }
  ctx.list.AddMesh(_mesh, ctx.toScreen, MainTexture(), {1, 1, 1, ctx.alpha}, BlendMode::Normal, ctx.clip);
}

// ---- ClipAnimation ---------------------------------------------------------------------------

Vec4 AnimationTrack::Sample(float t) const {
  // Outside the keyed range the first or last value is held, and a track without keys yields a
  // default value.
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // Keys are in ascending time, so the first one not before t closes the segment and its
    // predecessor opens it. Between (0, 0) and (1, 10), t = 0.25 gives 2.5.
    if (t > keys[i].time) continue;
    const AnimationKey &a = keys[i - 1], &b = keys[i];
    if (property == Property::Active) return a.value;  // steps, no blending
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1;
    return {Lerp(a.value.x, b.value.x, u), Lerp(a.value.y, b.value.y, u), Lerp(a.value.z, b.value.z, u),
            Lerp(a.value.w, b.value.w, u)};
  }
  return keys.back().value;
}

void ClipAnimation::Load(const nlohmann::json& data, TemplateContext& ctx) {
  FieldComponent::Load(data, ctx);
  if (!data.contains("clips")) return;
  if (!data["clips"].is_array()) {
    ctx.Error("\"clips\" is not an array");
    return;
  }
  for (const auto& c : data["clips"]) {
    AnimationClip clip;
    Fields::String(c, "name", clip.name, ctx);
    Fields::Float(c, "length", clip.length, ctx);
    Fields::Bool(c, "loop", clip.loop, ctx);
    if (c.contains("tracks") && c["tracks"].is_array())
      for (const auto& t : c["tracks"]) {
        AnimationTrack track;
        Fields::String(t, "path", track.path, ctx);
        Fields::Enum(
            t, "property", track.property,
            {"anchoredPosition", "anchoredPosition.x", "anchoredPosition.y", "rotation", "scale", "alpha", "active"},
            ctx);
        if (t.contains("keys") && t["keys"].is_array())
          for (const auto& k : t["keys"]) {
            // A malformed key is reported and skipped, and the rest of the track still loads.
            if (!k.is_array() || k.empty() || !k[0].is_number()) {
              ctx.Error("an animation key should be [time, value...]");
              continue;
            }
            AnimationKey key{k[0].get<float>(), {}};
            float* v[4] = {&key.value.x, &key.value.y, &key.value.z, &key.value.w};
            // Values after the fourth are ignored. Booleans become 1 or 0, which suits the 0.5
            // threshold that Sample uses for the active property.
            for (std::size_t i = 1; i < k.size() && i <= 4; ++i)
              if (k[i].is_number())
                *v[i - 1] = k[i].get<float>();
              else if (k[i].is_boolean())
                *v[i - 1] = k[i].get<bool>() ? 1.0f : 0.0f;
            // A single scale value scales both axes.
            if (track.property == AnimationTrack::Property::Scale && k.size() == 2) key.value.y = key.value.x;
            track.keys.push_back(key);
          }
        // AnimationTrack::Sample relies on this order for its end checks and its segment search.
        std::sort(track.keys.begin(), track.keys.end(),
                  [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        clip.tracks.push_back(std::move(track));
      }
    AddClip(std::move(clip));
  }
}

// A clip with a known name replaces the old one in place. The first clip added becomes the default
// unless one is already set.
void ClipAnimation::AddClip(AnimationClip clip) {
  // NormalizedTime divides by the length and Update uses it as an fmod divisor, so it must stay
  // above zero.
  if (clip.length <= 0) clip.length = 0.0001f;
  auto it = std::find_if(_clips.begin(), _clips.end(), [&](const AnimationClip& c) { return c.name == clip.name; });
  if (it != _clips.end())
    *it = std::move(clip);
  else
    _clips.push_back(std::move(clip));
  if (_defaultClip.empty()) _defaultClip = _clips.front().name;
}

// The pointer refers into _clips, so don't hold on to it across AddClip, which may overwrite the
// clip or move the storage.
const AnimationClip* ClipAnimation::GetClip(const std::string& name) const {
  for (const auto& c : _clips)
    if (c.name == name) return &c;
  return nullptr;
}

void ClipAnimation::OnEnable() {
  // A clip that is still playing carries on from its current time instead of restarting.
  if (playAutomatically && !_playing && !_defaultClip.empty()) Play();
}

bool ClipAnimation::Play(const std::string& name) {
  std::string clip = name.empty() ? _defaultClip : name;
  // Checked before any state changes, so a wrong name leaves the current playback untouched.
  if (!GetClip(clip)) {
    LogWarning("no animation clip \"" + clip + "\" on '" + (GetNode() ? GetNode()->Path() : std::string("?")) + "'");
    return false;
  }
  _current = clip;
  _time = 0;
  _playing = true;
  // Applies the first pose at once rather than at the next Update.
  Sample();
  return true;
}

void ClipAnimation::Stop() { _playing = false; }

float ClipAnimation::NormalizedTime() const {
  const AnimationClip* clip = GetClip(_current);
  return clip ? _time / clip->length : 0.0f;
}

// Seeking applies the pose even when stopped, and does not start playback.
void ClipAnimation::SetNormalizedTime(float t) {
  if (const AnimationClip* clip = GetClip(_current)) {
    _time = t * clip->length;
    Sample();
  }
}

void ClipAnimation::Update() {
  if (!_playing) return;
  const AnimationClip* clip = GetClip(_current);
  if (!clip) {
    _playing = false;
    return;
  }
  _time += FrameDelta() * _speed;
  if (clip->loop) {
    // Wraps in both directions: with length 2, a time of 2.1 becomes 0.1, and -0.1 under negative
    // speed becomes 1.9.
    _time = std::fmod(_time, clip->length);
    if (_time < 0) _time += clip->length;
  } else if (_time >= clip->length || _time < 0) {
    // Clamping before the last Sample makes the clip finish exactly on its end pose, or on its
    // start pose when run backwards.
    _time = Clamp(_time, 0.0f, clip->length);
    Sample();
    _playing = false;
    return;
  }
  Sample();
}

void ClipAnimation::Sample() {
  const AnimationClip* clip = GetClip(_current);
  Node* self = GetNode();
  if (!clip || !self) return;
  for (const auto& track : clip->tracks) {
    // Paths are looked up on every call, so children may come and go; a track whose target is
    // missing is skipped.
    Node* target = track.path.empty() ? self : self->Find(track.path);
    if (!target) continue;
    Vec4 v = track.Sample(_time);
    RectTransform& r = target->Rect();
    using P = AnimationTrack::Property;
    switch (track.property) {
      case P::AnchoredPosition: r.SetAnchoredPosition({v.x, v.y}); break;
      // Single-axis tracks keep the other coordinate as it is, so an x and a y track can run on
      // one node. Both read v.x because a key's first value lands there.
      case P::AnchoredPositionX: r.SetAnchoredPosition({v.x, r.AnchoredPosition().y}); break;
      case P::AnchoredPositionY: r.SetAnchoredPosition({r.AnchoredPosition().x, v.x}); break;
      case P::Rotation: r.SetLocalEulerAngles({0, 0, v.x}); break;
      case P::Scale: r.SetLocalScale({v.x, v.y, 1}); break;
      case P::Alpha:
        // A canvas group takes precedence; without one, the alpha goes to each graphic on the
        // target itself.
        if (auto* group = target->GetComponent<CanvasGroup>())
          group->SetAlpha(v.x);
        else
          for (auto* g : target->GetComponents<Graphic>()) g->SetAlpha(v.x);
        break;
      case P::Active: target->SetActive(v.x >= 0.5f); break;
    }
  }
}

}  // namespace Engine
