/*
 * Gives the tween handles their behaviour, builds tweens of node properties and ticks them. A
 * factory checks its target, wraps the property in a getter and a setter, makes a core and passes
 * it to Launch, which registers it with the runtime's TweenManager and returns a handle that
 * shares ownership. The manager keeps new cores in _incoming until an Update moves them to _active
 * and ticks them. A factory that fails returns an empty handle, which later calls tolerate, so
 * call chains need no null checks. Sequences take the cores of existing handles, and the manager
 * passes over cores that report being nested.
 */
#include "platform/core/Tween.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenCore.h"

namespace Engine {

// ---- handles -----------------------------------------------------------------------------------

template <class Self>
bool BasicTween<Self>::IsActive() const {
  // An empty handle answers false, just like a tween that is no longer active.
  return _core && _core->IsActive();
}
template <class Self>
bool BasicTween<Self>::IsPlaying() const {
  return _core && _core->IsPlaying();
}
template <class Self>
bool BasicTween<Self>::IsComplete() const {
  return _core && _core->IsComplete();
}
template <class Self>
float BasicTween<Self>::Elapsed(bool includeLoops) const {
  return _core ? _core->Elapsed(includeLoops) : 0;
}
template <class Self>
float BasicTween<Self>::Duration(bool includeLoops) const {
  return _core ? _core->Duration(includeLoops) : 0;
}
template <class Self>
int BasicTween<Self>::CompletedLoops() const {
  return _core ? _core->CompletedLoops() : 0;
}
template <class Self>
Node* BasicTween<Self>::Target() const {
  return _core ? _core->Target() : nullptr;
}
template <class Self>
TweenValue BasicTween<Self>::EndValue() const {
  return _core ? _core->EndValue() : TweenValue{};
}

template <class Self>
void BasicTween<Self>::Kill(bool complete) {
  // The handle keeps its core after a kill, so its state can still be asked for; the core is freed
  // once the manager and the last handle let go of it.
  if (_core) _core->Kill(complete);
}
template <class Self>
void BasicTween<Self>::Complete(bool withSequenceCallbacks) {
  if (_core) _core->Complete(withSequenceCallbacks);
}
template <class Self>
Self& BasicTween<Self>::Pause() {
  if (_core) _core->Pause();
  // The setters return the handle even when it is empty, so a chain written after a failed factory
  // runs through without effect.
  return This();
}
template <class Self>
Self& BasicTween<Self>::Play() {
  if (_core) _core->Play();
  return This();
}
template <class Self>
Self& BasicTween<Self>::Restart(bool includeDelay) {
  if (_core) _core->Restart(includeDelay);
  return This();
}

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease) {
  if (_core) _core->SetEase(ease);
  return This();
}
template <class Self>
Self& BasicTween<Self>::SetEase(EaseFunction curve) {
  if (_core) _core->SetEase(std::move(curve));
  return This();
}
template <class Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
  if (_core) _core->SetDelay(seconds);
  return This();
}
template <class Self>
Self& BasicTween<Self>::SetLoops(int loops, LoopType type) {
  if (_core) _core->SetLoops(loops, type);
  return This();
}
template <class Self>
Self& BasicTween<Self>::SetRelative(bool relative) {
  if (_core) _core->SetRelative(relative);
  return This();
}
template <class Self>
Self& BasicTween<Self>::SetUpdate(bool ignoreTimeScale) {
  if (_core) _core->SetUpdate(ignoreTimeScale);
  return This();
}
template <class Self>
Self& BasicTween<Self>::SetAutoKill(bool autoKill) {
  if (_core) _core->SetAutoKill(autoKill);
  return This();
}
template <class Self>
Self& BasicTween<Self>::SetTarget(Ref<Node> target) {
  if (_core) {
    // Must be read before the Ref is moved from in the call below. The node's address replaces the
    // id given at creation, so a fade given a new target here is no longer found by its component.
    Node* node = target.Get();
    _core->SetTarget(std::move(target), node);
  }
  return This();
}

template <class Self>
Self& BasicTween<Self>::From(float value) {
  if (_core) _core->From(value);
  return This();
}
template <class Self>
Self& BasicTween<Self>::From(Vec2 value) {
  if (_core) _core->From(value);
  return This();
}
template <class Self>
Self& BasicTween<Self>::From(Vec3 value) {
  if (_core) _core->From(value);
  return This();
}
template <class Self>
Self& BasicTween<Self>::From(Color value) {
  if (_core) _core->From(value);
  return This();
}
template <class Self>
Self& BasicTween<Self>::ChangeEndValue(float value) {
  if (_core) _core->ChangeEndValue(value);
  return This();
}
template <class Self>
Self& BasicTween<Self>::ChangeEndValue(Vec2 value) {
  if (_core) _core->ChangeEndValue(value);
  return This();
}
template <class Self>
Self& BasicTween<Self>::ChangeEndValue(Vec3 value) {
  if (_core) _core->ChangeEndValue(value);
  return This();
}
template <class Self>
Self& BasicTween<Self>::ChangeEndValue(Color value) {
  if (_core) _core->ChangeEndValue(value);
  return This();
}

template <class Self>
Self& BasicTween<Self>::OnStart(TweenCallback callback) {
  // A slot holds one callback, so setting it replaces the earlier one. EditCallbacks may give
  // null, and the new callback is then dropped without a log.
  if (auto* slots = _core ? _core->EditCallbacks() : nullptr) slots->start = std::move(callback);
  return This();
}
template <class Self>
Self& BasicTween<Self>::OnUpdate(TweenCallback callback) {
  if (auto* slots = _core ? _core->EditCallbacks() : nullptr) slots->update = std::move(callback);
  return This();
}
template <class Self>
Self& BasicTween<Self>::OnComplete(TweenCallback callback) {
  if (auto* slots = _core ? _core->EditCallbacks() : nullptr) slots->complete = std::move(callback);
  return This();
}
template <class Self>
Self& BasicTween<Self>::OnKill(TweenCallback callback) {
  if (auto* slots = _core ? _core->EditCallbacks() : nullptr) slots->kill = std::move(callback);
  return This();
}
template <class Self>
TweenCallback BasicTween<Self>::GetOnStart() const {
  // Gives a copy, or an empty function for an empty handle. To add to a callback instead of
  // replacing it, read it here and set one that calls both.
  return _core ? _core->GetCallbacks().start : nullptr;
}
template <class Self>
TweenCallback BasicTween<Self>::GetOnUpdate() const {
  return _core ? _core->GetCallbacks().update : nullptr;
}
template <class Self>
TweenCallback BasicTween<Self>::GetOnComplete() const {
  return _core ? _core->GetCallbacks().complete : nullptr;
}
template <class Self>
TweenCallback BasicTween<Self>::GetOnKill() const {
  return _core ? _core->GetCallbacks().kill : nullptr;
}

template <class Self>
Task<void> BasicTween<Self>::ToTask(CancellationToken token) const {
  // An empty handle still yields a task, the one TweenCore::Canceled makes; the token plays no
  // part then.
  return _core ? _core->Wait(std::move(token)) : TweenCore::Canceled();
}

// The member bodies are in this source file, so they are instantiated here for the two handle
// types. Another Self would compile elsewhere but fail to link.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

// ---- making tweens -----------------------------------------------------------------------------

namespace {

// Logs the missing runtime itself, so callers only have to turn the null into an empty handle.
TweenManager* Manager() {
  if (auto* runtime = Runtime::Current()) return &runtime->Tweens();
  LogError("a tween was made without a running runtime");
  return nullptr;
}

// The last step of the factories below. targetId is the address KillTarget looks for and need not
// be the node: FadeAlpha passes its component. With an empty target no id is set and the tween is
// still added. The manager gets a copy of the pointer and the handle takes the original, so
// dropping the handle does not end the tween.
Tween Launch(std::shared_ptr<TweenCore> core, const Ref<Node>& target, const void* targetId) {
  TweenManager* manager = Manager();
  if (!manager) return {};
  if (target.Get()) core->SetTarget(target, targetId);
  manager->Add(core);
  return Tween(std::move(core));
}

// Checks the node once, at creation; one destroyed later is dealt with by the getters and setters,
// without a log. `what` is the factory's name for the warning.
Node* Require(const Ref<Node>& node, const char* what) {
  Node* n = node.Get();
  if (!n) LogWarning(std::string("Tween::") + what + ": the node is missing or destroyed");
  return n;
}

// A tween of one property of a node, read and written only while the node lives.
template <class T, class Get, class Set>
Tween NodeTween(const Ref<Node>& node, const char* what, T to, float duration, Get get, Set set) {
  Node* n = Require(node, what);
  if (!n) return {};
  // The lambdas keep the Ref and look the node up on every call. Once it is destroyed, reads give
  // T{} and writes do nothing; a captured Node* would dangle instead.
  std::function<T()> getter = [node, get]() -> T {
    Node* live = node.Get();
    return live ? get(*live) : T{};
  };
  std::function<void(T)> setter = [node, set](T value) {
    if (Node* live = node.Get()) set(*live, value);
  };
  return Launch(MakeValueTween<T>(std::move(getter), std::move(setter), to, duration), node, n);
}

// An axis other than 0 or 1 means z here; in the Vec2 overload anything but 0 means y.
float& Axis(Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Reads and writes of the node properties that tweens drive.
Vec3 WorldPosition(Node& n) { return n.Rect().Position(); }
void SetWorldPosition(Node& n, Vec3 p) { n.Rect().SetPosition(p); }
Vec3 LocalPosition(Node& n) { return n.Rect().LocalPosition(); }
void SetLocalPosition(Node& n, Vec3 p) { n.Rect().SetLocalPosition(p); }
Vec3 LocalEuler(Node& n) { return n.Rect().LocalEulerAngles(); }
void SetLocalEuler(Node& n, Vec3 e) { n.Rect().SetLocalEulerAngles(e); }
Vec3 LocalScale(Node& n) { return n.Rect().LocalScale(); }
void SetLocalScale(Node& n, Vec3 s) { n.Rect().SetLocalScale(s); }

// Drives one axis as a float tween of its own, so two axes of a node can run side by side with
// different durations and eases.
template <class V>
Tween AxisTween(const Ref<Node>& node, const char* what, int axis, float to, float duration, V (*get)(Node&),
                void (*set)(Node&, V)) {
  return NodeTween<float>(
      node, what, to, duration,
      [get, axis](Node& n) {
        V v = get(n);
        return Axis(v, axis);
      },
      [get, set, axis](Node& n, float value) {
        // The whole vector is read again at each write, so the other axes keep the value they have
        // by now. With the node at (3, 5, 0) and MoveX at 6 this writes (6, 5, 0); if MoveY has
        // meanwhile set y to 8, it writes (6, 8, 0).
        V v = get(n);
        Axis(v, axis) = value;
        set(n, v);
      });
}

Vec2 Anchored(Node& n) { return n.Rect().AnchoredPosition(); }
void SetAnchored(Node& n, Vec2 p) { n.Rect().SetAnchoredPosition(p); }

Tween PathTweenOf(const Ref<Node>& node, const char* what, bool world, std::vector<Vec3> points, float duration,
                  PathType type, int resolution) {
  Node* n = Require(node, what);
  if (!n) return {};
  // Unlike a missing node, a bad resolution does not stop the tween from being made.
  if (resolution < 1) {
    LogWarning(std::string("Tween::") + what + ": a resolution below 1; 10 is used");
    resolution = 10;
  }
  // The getter and setter must use the same space: a world position written back as a local one
  // would shift a node whose parent is not at the origin.
  auto get = world ? &WorldPosition : &LocalPosition;
  auto set = world ? &SetWorldPosition : &SetLocalPosition;
  std::function<Vec3()> getter = [node, get] {
    Node* live = node.Get();
    return live ? get(*live) : Vec3{};
  };
  std::function<void(Vec3)> setter = [node, set](Vec3 p) {
    if (Node* live = node.Get()) set(*live, p);
  };
  return Launch(MakePathTween(std::move(getter), std::move(setter), std::move(points), duration, type, resolution),
                node, n);
}

Tween ShakeTweenOf(const Ref<Node>& node, const char* what, Vec3 (*get)(Node&), void (*set)(Node&, Vec3),
                   float duration, ShakeSettings settings) {
  Node* n = Require(node, what);
  // The manager is needed before Launch because the shake draws on its Random. With a missing node
  // Manager is not called, so only the node's warning is logged.
  TweenManager* manager = n ? Manager() : nullptr;
  if (!manager) return {};
  std::function<Vec3()> getter = [node, get] {
    Node* live = node.Get();
    return live ? get(*live) : Vec3{};
  };
  std::function<void(Vec3)> setter = [node, set](Vec3 v) {
    if (Node* live = node.Get()) set(*live, v);
  };
  return Launch(MakeShakeTween(std::move(getter), std::move(setter), duration, settings, manager->Random()), node, n);
}

// Unlike NodeTween, this adds no check around the caller's functions, so what they capture must
// stay valid for as long as the tween runs. The target only supplies the Ref and the id for
// KillTarget, and it may be empty.
template <class T>
Tween ValueTweenOf(std::function<T()> getter, std::function<void(T)> setter, T to, float duration,
                   const Ref<Node>& target) {
  // Calling an empty std::function throws bad_function_call, so it is turned away here and not in
  // the middle of an update.
  if (!getter || !setter) {
    LogWarning("Tween::To: a missing getter or setter");
    return {};
  }
  return Launch(MakeValueTween<T>(std::move(getter), std::move(setter), to, duration), target, target.Get());
}

}  // namespace

// Writes x and y together, so it would overwrite an AnchorMoveX or AnchorMoveY running on the same
// node; those two can overlap each other.
Tween Tween::AnchorMove(Ref<Node> node, Vec2 to, float duration) {
  return NodeTween<Vec2>(node, "AnchorMove", to, duration, Anchored, SetAnchored);
}
Tween Tween::AnchorMoveX(Ref<Node> node, float to, float duration) {
  return AxisTween<Vec2>(node, "AnchorMoveX", 0, to, duration, Anchored, SetAnchored);
}
Tween Tween::AnchorMoveY(Ref<Node> node, float to, float duration) {
  return AxisTween<Vec2>(node, "AnchorMoveY", 1, to, duration, Anchored, SetAnchored);
}
Tween Tween::Move(Ref<Node> node, Vec3 to, float duration) {
  return NodeTween<Vec3>(node, "Move", to, duration, WorldPosition, SetWorldPosition);
}
Tween Tween::MoveX(Ref<Node> node, float to, float duration) {
  return AxisTween<Vec3>(node, "MoveX", 0, to, duration, WorldPosition, SetWorldPosition);
}
Tween Tween::MoveY(Ref<Node> node, float to, float duration) {
  return AxisTween<Vec3>(node, "MoveY", 1, to, duration, WorldPosition, SetWorldPosition);
}
Tween Tween::MoveZ(Ref<Node> node, float to, float duration) {
  return AxisTween<Vec3>(node, "MoveZ", 2, to, duration, WorldPosition, SetWorldPosition);
}
Tween Tween::LocalMove(Ref<Node> node, Vec3 to, float duration) {
  return NodeTween<Vec3>(node, "LocalMove", to, duration, LocalPosition, SetLocalPosition);
}
Tween Tween::LocalMoveX(Ref<Node> node, float to, float duration) {
  return AxisTween<Vec3>(node, "LocalMoveX", 0, to, duration, LocalPosition, SetLocalPosition);
}
Tween Tween::LocalMoveY(Ref<Node> node, float to, float duration) {
  return AxisTween<Vec3>(node, "LocalMoveY", 1, to, duration, LocalPosition, SetLocalPosition);
}
Tween Tween::LocalMoveZ(Ref<Node> node, float to, float duration) {
  return AxisTween<Vec3>(node, "LocalMoveZ", 2, to, duration, LocalPosition, SetLocalPosition);
}
Tween Tween::Scale(Ref<Node> node, Vec3 to, float duration) {
  return NodeTween<Vec3>(node, "Scale", to, duration, LocalScale, SetLocalScale);
}
// The factor goes to all three axes: 1.2 becomes (1.2, 1.2, 1.2), z included, unlike the float
// form of ShakeScale.
Tween Tween::Scale(Ref<Node> node, float to, float duration) {
  return Scale(std::move(node), Vec3{to, to, to}, duration);
}
// Handles the Euler angles as a plain Vec3, as it would a position; nothing here wraps them into
// one turn or picks the shorter way round.
Tween Tween::LocalRotate(Ref<Node> node, Vec3 eulerDegrees, float duration) {
  return NodeTween<Vec3>(node, "LocalRotate", eulerDegrees, duration, LocalEuler, SetLocalEuler);
}

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                Ref<Node> target) {
  return ValueTweenOf<float>(std::move(getter), std::move(setter), to, duration, target);
}
Tween Tween::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration,
                Ref<Node> target) {
  return ValueTweenOf<Vec2>(std::move(getter), std::move(setter), to, duration, target);
}
Tween Tween::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration,
                Ref<Node> target) {
  return ValueTweenOf<Vec3>(std::move(getter), std::move(setter), to, duration, target);
}
Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration,
                Ref<Node> target) {
  return ValueTweenOf<Color>(std::move(getter), std::move(setter), to, duration, target);
}

// `alpha` is a raw pointer that is used only while `component` resolves, so it must live at least
// as long as that component, as an interface of the same object does.
Tween Tween::FadeAlpha(Ref<Component> component, IAlphaTarget* alpha, float to, float duration) {
  Component* c = component.Get();
  // The node is needed too, as Launch takes a node for the target.
  if (!c || !c->GetNode()) {
    LogWarning("Tween::Fade: the component is missing or destroyed");
    return {};
  }
  std::function<float()> getter = [component, alpha] { return component.Get() ? alpha->GetAlpha() : 0.0f; };
  std::function<void(float)> setter = [component, alpha](float a) {
    if (component.Get()) alpha->SetAlpha(a);
  };
  // The node is the target but the component is the id, so KillTarget with this component ends the
  // fade, while KillTarget with its node does not match it.
  return Launch(MakeValueTween<float>(std::move(getter), std::move(setter), to, duration), Ref<Node>(c->GetNode()), c);
}

Tween Tween::Path(Ref<Node> node, std::vector<Vec3> points, float duration, PathType type, int resolution) {
  return PathTweenOf(node, "Path", true, std::move(points), duration, type, resolution);
}
Tween Tween::LocalPath(Ref<Node> node, std::vector<Vec3> points, float duration, PathType type, int resolution) {
  return PathTweenOf(node, "LocalPath", false, std::move(points), duration, type, resolution);
}

// The braces fill ShakeSettings by position, so the order of strength, vibrato, randomness and
// fadeOut matters here and in the two other shakes.
Tween Tween::ShakePosition(Ref<Node> node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeTweenOf(node, "ShakePosition", LocalPosition, SetLocalPosition, duration,
                      {strength, vibrato, randomness, fadeOut});
}
// A single strength shakes x and y and leaves z still: 10 becomes (10, 10, 0).
Tween Tween::ShakePosition(Ref<Node> node, float duration, float strength, int vibrato, float randomness,
                           bool fadeOut) {
  return ShakePosition(std::move(node), duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}
Tween Tween::ShakeRotation(Ref<Node> node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeTweenOf(node, "ShakeRotation", LocalEuler, SetLocalEuler, duration,
                      {strength, vibrato, randomness, fadeOut});
}
// A single strength turns the node about z only: 15 becomes (0, 0, 15).
Tween Tween::ShakeRotation(Ref<Node> node, float duration, float strength, int vibrato, float randomness,
                           bool fadeOut) {
  return ShakeRotation(std::move(node), duration, Vec3{0, 0, strength}, vibrato, randomness, fadeOut);
}
Tween Tween::ShakeScale(Ref<Node> node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeTweenOf(node, "ShakeScale", LocalScale, SetLocalScale, duration,
                      {strength, vibrato, randomness, fadeOut});
}
// As with the position, z gets no shake: 0.2 becomes (0.2, 0.2, 0).
Tween Tween::ShakeScale(Ref<Node> node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeScale(std::move(node), duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

// Without a runtime there is nothing to end, so this gives 0 and, unlike Manager, logs nothing.
// The pointer is passed on as const void* and only compared by address.
int Tween::KillTarget(const Node* target, bool complete) {
  auto* runtime = Runtime::Current();
  return runtime ? runtime->Tweens().KillTarget(target, complete) : 0;
}
// Ends tweens whose id is this component, such as those of FadeAlpha; tweens made on its node go
// on.
int Tween::KillTarget(const Component* target, bool complete) {
  auto* runtime = Runtime::Current();
  return runtime ? runtime->Tweens().KillTarget(target, complete) : 0;
}

// ---- sequences ---------------------------------------------------------------------------------

namespace {
// dynamic_cast gives null for a null pointer as well, so one check covers an empty handle and a
// core of another type. The callers then skip their step and return the handle, and the chain goes
// on.
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core, const char* what) {
  auto* sequence = dynamic_cast<SequenceCore*>(core.get());
  if (!sequence) LogWarning(std::string("Sequence::") + what + " on an empty sequence handle");
  return sequence;
}
}  // namespace

// The sequence is registered while it is still empty. Its first tick comes in a later Update, so
// steps chained on right after Create are in place by then.
Sequence Sequence::Create() {
  TweenManager* manager = Manager();
  if (!manager) return {};
  auto core = std::make_shared<SequenceCore>();
  manager->Add(core);
  return Sequence(std::move(core));
}

// The tween passed in was already registered by its own factory. The manager passes over it once
// it reports being nested, so it is not ticked from two places.
Sequence& Sequence::Append(const Tween& tween) {
  if (auto* s = AsSequence(_core, "Append")) s->Append(tween.Core());
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  if (auto* s = AsSequence(_core, "Join")) s->Join(tween.Core());
  return *this;
}
Sequence& Sequence::Insert(float time, const Tween& tween) {
  if (auto* s = AsSequence(_core, "Insert")) s->Insert(time, tween.Core());
  return *this;
}
Sequence& Sequence::Prepend(const Tween& tween) {
  if (auto* s = AsSequence(_core, "Prepend")) s->Prepend(tween.Core());
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = AsSequence(_core, "AppendInterval")) s->AppendInterval(seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = AsSequence(_core, "PrependInterval")) s->PrependInterval(seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback callback) {
  if (auto* s = AsSequence(_core, "AppendCallback")) s->AppendCallback(std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float time, TweenCallback callback) {
  if (auto* s = AsSequence(_core, "InsertCallback")) s->InsertCallback(time, std::move(callback));
  return *this;
}

// ---- the manager -------------------------------------------------------------------------------

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// New tweens wait in _incoming even outside a pass, so the first tick comes with the next Update
// to start; one made by a callback during a pass is not ticked in that pass.
void TweenManager::Add(std::shared_ptr<TweenCore> tween) { _incoming.push_back(std::move(tween)); }

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // A tween that was killed or nested since it was added is dropped here without a tick.
  for (auto& t : _incoming)
    if (t->IsActive() && !t->IsNested()) _active.push_back(std::move(t));
  // The entries moved above are null now and Alive would dereference them, so they must be gone
  // before a tick can run a callback.
  _incoming.clear();
  // Tweens made during the pass go to _incoming, so _active keeps its size until the pass ends.
  _updating = true;
  // Nothing is erased during the pass and _active shares ownership, so `t` stays valid even when a
  // callback kills the tween or drops its last handle.
  for (std::size_t i = 0; i < _active.size(); ++i) {
    TweenCore& t = *_active[i];
    // When deltaTime is 0, as in a pause, tweens on scaled time get no progress while the others
    // still move by unscaledDeltaTime.
    t.Tick(t.IgnoresTimeScale() ? unscaledDeltaTime : deltaTime);
  }
  _updating = false;
  // Removes what ended or was nested during the pass; a core lives on for as long as a handle
  // holds it.
  std::erase_if(_active, [](const auto& t) { return !t->IsActive() || t->IsNested(); });
}

// Returns owning copies because callers run Kill on them, and its callbacks may add to _incoming,
// which would break a walk over the list itself. Both lists are read so that a tween not yet
// ticked is found too.
std::vector<std::shared_ptr<TweenCore>> TweenManager::Alive() const {
  std::vector<std::shared_ptr<TweenCore>> alive;
  for (const auto* list : {&_active, &_incoming})
    for (const auto& t : *list)
      if (t->IsActive() && !t->IsNested()) alive.push_back(t);
  return alive;
}

void TweenManager::Clear() {
  // OnKill callbacks may start new tweens; those die too.
  for (int round = 0; round < 4; ++round) {
    // Each round takes a new snapshot to catch what the last round's callbacks made; the limit
    // stops callbacks that keep making more.
    auto alive = Alive();
    if (alive.empty()) break;
    for (auto& t : alive) t->Kill(false);
  }
  // When a callback calls this during Update, the loop there is still indexing _active, so the
  // lists are left alone. The killed tweens are erased at the end of that pass.
  if (_updating) return;
  _active.clear();
  _incoming.clear();
}

int TweenManager::KillTarget(const void* target, bool complete) {
  // Null matches nothing, so tweens without an id are not ended by mistake.
  if (!target) return 0;
  auto alive = Alive();
  std::erase_if(alive, [target](const auto& t) { return t->TargetId() != target; });
  for (auto& t : alive) t->Kill(complete);
  // Counts the tweens matched before the killing began, even if the callback of one ended another
  // first.
  return static_cast<int>(alive.size());
}

// Works on one snapshot, so unlike Clear it spares tweens that callbacks start meanwhile.
int TweenManager::KillAll(bool complete) {
  auto alive = Alive();
  for (auto& t : alive) t->Kill(complete);
  return static_cast<int>(alive.size());
}

// Uses the same test as Alive but copies no pointers.
std::size_t TweenManager::ActiveCount() const {
  std::size_t count = 0;
  for (const auto* list : {&_active, &_incoming})
    count += std::count_if(list->begin(), list->end(), [](const auto& t) { return t->IsActive() && !t->IsNested(); });
  return count;
}

}  // namespace Engine
