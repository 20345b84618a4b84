#pragma once
// Effects the screens use:
//  - HoleMaskMaterial ("HoleMask"): draws its image as a full darkening overlay in the image's
//    colour with two clear circular holes, set by the vectors "_Origin" and "_Origin2" (centre x,
//    y in world units, radius z in world units; a radius of 0 leaves no hole).
//  - ShineEffect: a soft highlight band sweeping across its node's rect, clipped to it; restarts
//    from the start whenever the node is enabled again.
//  - ParticleBurst: a burst of sprites flying out with a lifetime, drawn in its canvas's order.
//  - ClipAnimation: named clips of keyframe tracks (anchored position, rotation, scale, alpha,
//    active) on the node or its children; default clip, play, stop, speed, normalised time.
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/Fields.h"
#include "platform/ui/Graphic.h"

namespace Engine {

class HoleMaskMaterial : public Material {
 public:
  HoleMaskMaterial() : Material("HoleMask") {}
  std::shared_ptr<Material> Clone() const override { return std::make_shared<HoleMaskMaterial>(*this); }
  bool Draw(Graphic& graphic, const Mesh& mesh, DrawContext& ctx) override;
  // Alpha of the overlay (0..1) at a screen pixel (y down) for the given holes in pixels.
  static float Coverage(float x, float y, const Vec3 holes[2]);

 private:
  std::shared_ptr<Texture> _texture;
  std::string _key;
};

class ShineEffect : public FieldComponent<ShineEffect, Graphic> {
 public:
  ShineEffect() {
    _raycastTarget = false;
    _color = {1, 1, 1, 0.6f};
  }
  std::string TypeName() const override { return "ShineEffect"; }
  static auto FieldList() {
    return std::tuple{Field("width", &ShineEffect::width), Field("skew", &ShineEffect::skew),
                      Field("duration", &ShineEffect::duration), Field("interval", &ShineEffect::interval)};
  }
  void OnEnable() override { _time = 0; }
  void Update() override;
  void Draw(DrawContext& ctx) override;

  float width = 0.25f;    // band width, as a fraction of the rect width
  float skew = 0.3f;      // horizontal lean over the rect height, as a fraction of its width
  float duration = 0.8f;  // seconds per sweep
  float interval = 1.5f;  // seconds between sweeps
  // Where the band is: 0 at the start of a sweep, 1 at its end; negative between sweeps.
  float Progress() const;

 private:
  float _time = 0;
};

class ParticleBurst : public FieldComponent<ParticleBurst, Graphic> {
 public:
  ParticleBurst() { _raycastTarget = false; }
  std::string TypeName() const override { return "ParticleBurst"; }
  static auto FieldList() {
    return std::tuple{Field("sprite", &ParticleBurst::sprite),
                      Field("count", &ParticleBurst::count, &ParticleBurst::SetCount),
                      Field("lifetime", &ParticleBurst::lifetime),
                      Field("minSpeed", &ParticleBurst::minSpeed),
                      Field("maxSpeed", &ParticleBurst::maxSpeed),
                      Field("startSize", &ParticleBurst::startSize),
                      Field("endSize", &ParticleBurst::endSize),
                      Field("gravity", &ParticleBurst::gravity),
                      Field("direction", &ParticleBurst::direction),
                      Field("spread", &ParticleBurst::spread),
                      Field("playOnEnable", &ParticleBurst::playOnEnable),
                      Field("sortingLayer", &ParticleBurst::sortingLayerName),
                      Field("sortingOrder", &ParticleBurst::sortingOrder)};
  }
  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void Update() override;
  void Draw(DrawContext& ctx) override;
  std::shared_ptr<Texture> MainTexture() const override;

  void Play();
  void Stop() { _particles.clear(); }
  bool IsPlaying() const { return !_particles.empty(); }
  int AliveCount() const { return static_cast<int>(_particles.size()); }

  std::shared_ptr<Sprite> sprite;
  int count = 20;  // 0 to 10000
  void SetCount(int n) { count = std::clamp(n, 0, 10000); }
  float lifetime = 0.8f;
  float minSpeed = 200, maxSpeed = 500;  // canvas units per second
  float startSize = 40, endSize = 10;
  Vec2 gravity{0, -600};
  float direction = 90, spread = 360;  // degrees
  bool playOnEnable = false;
  // Kept for code that sorts renderers; the burst draws in its canvas's order.
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age;
  };
  std::vector<Particle> _particles;
  std::mt19937 _random{12345};
};

struct AnimationKey {
  float time;
  Vec4 value;
};

struct AnimationTrack {
  enum class Property { AnchoredPosition, AnchoredPositionX, AnchoredPositionY, Rotation, Scale, Alpha, Active };
  std::string path;  // child path from the animated node; empty for the node itself
  Property property = Property::AnchoredPosition;
  std::vector<AnimationKey> keys;  // by time
  Vec4 Sample(float t) const;
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

class ClipAnimation : public FieldComponent<ClipAnimation> {
 public:
  std::string TypeName() const override { return "ClipAnimation"; }
  static auto FieldList() {
    return std::tuple{Field("defaultClip", &ClipAnimation::_defaultClip),
                      Field("playAutomatically", &ClipAnimation::playAutomatically),
                      Field("speed", &ClipAnimation::_speed), Kept(&ClipAnimation::_clips)};
  }
  // The list, and "clips": [{"name", "length", "loop", "tracks": [{"path", "property", "keys":
  // [[time, value...], ...]}]}].
  void Load(const nlohmann::json& data, TemplateContext& context) override;
  void OnEnable() override;
  void Update() override;

  void AddClip(AnimationClip clip);
  const AnimationClip* GetClip(const std::string& name) const;
  const std::string& DefaultClip() const { return _defaultClip; }
  void SetDefaultClip(std::string name) { _defaultClip = std::move(name); }
  bool playAutomatically = true;

  // Plays a clip from its start (the default clip for an empty name); false when there is none.
  bool Play(const std::string& name = {});
  void Stop();
  bool IsPlaying() const { return _playing; }
  bool IsPlaying(const std::string& name) const { return _playing && _current == name; }
  const std::string& CurrentClip() const { return _current; }
  float Speed() const { return _speed; }
  void SetSpeed(float s) { _speed = s; }
  float NormalizedTime() const;
  void SetNormalizedTime(float t);
  // Applies the current clip at the current time.
  void Sample();

 private:
  std::vector<AnimationClip> _clips;
  std::string _defaultClip, _current;
  float _time = 0, _speed = 1;
  bool _playing = false;
};

}  // namespace Engine
