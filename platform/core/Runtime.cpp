/*
 * Runs the frame loop and owns what lives through it: scenes, scheduler, tweens, update slots,
 * hooks and destroy queues. Run and Step both go through Frame, which advances the clocks and then
 * runs its phases in a fixed order. Queued nodes and components wait for DestroyPass near the end
 * of the frame, while scene changes and the destructor destroy their roots at once. Quit notifies,
 * saves and raises a flag, so a frame in progress still finishes before the loop stops.
 */
#include "platform/core/Runtime.h"

#include <malloc.h>

#include <algorithm>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Prefs.h"
#include "platform/core/Task.h"
#include "platform/core/Tween.h"

namespace Engine {

Runtime* Runtime::s_current = nullptr;

namespace {

// Each level reads and drops tens of megabytes in big blocks (package bytes, pictures; SDL's
// picture memory has mappings of its own, see PictureMemory), on helper threads and on the main
// one. A fixed threshold keeps every big block in its own mapping, which goes back to the system
// when the block is freed; the allocator's default raises the threshold to the largest block
// freed, and then keeps the freed blocks' memory in its heaps, fragmented, so that every level
// grows the process.
constexpr int kOwnMappingBytes = 128 * 1024;

void KeepBigBlocksInTheirOwnMappings() {
  // The static makes the call happen once per process, however many runtimes are created.
  static const bool set = mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes) != 0;
  (void)set;
}

}  // namespace

Scene::~Scene() = default;

// "UIRoot/Splash" is split into the root name "UIRoot" and the rest "Splash", which the root
// searches itself. When several roots share the name, the next one is tried if the rest is not
// found under the first.
Node* Scene::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& root : _roots) {
    if (root->Name() != head || root->IsDestroyed()) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Node* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Runtime::Runtime(RuntimeOptions options)
    : _options(options),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad")),
      _scheduler(std::make_unique<Scheduler>()),
      _tweens(std::make_unique<TweenManager>()) {
  KeepBigBlocksInTheirOwnMappings();
  if (s_current) LogWarning("a second runtime replaces the current one");
  s_current = this;
  MainThread::MarkCurrentAsMain();
  // ActiveScene takes the front of the list unchecked, so from here on the list must hold at least
  // one scene.
  _scenes.push_back(std::make_unique<Scene>("Main"));
}

Runtime::~Runtime() {
  // Skipped after Quit, which has already told everyone; the quit hooks run once, while the
  // components still exist.
  if (!_quitNotified) {
    _quitNotified = true;
    _onQuit.Invoke();
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
  }
  // Pending tasks and tweens go before the nodes they may refer to.
  _scheduler->CancelAll();
  _tweens->Clear();
  auto destroyScene = [](Scene& scene) {
    // The copy keeps the loop valid if destroying a root changes _roots, and holds the roots alive
    // until the loop is done.
    auto roots = scene._roots;
    for (auto& root : roots) root->DestroyNow();
    scene._roots.clear();
  };
  for (auto& scene : _scenes) destroyScene(*scene);
  destroyScene(*_persistent);
  // Takes what the destroy hooks queued; the second CancelAll does the same for tasks they
  // started.
  DestroyPass();
  _scheduler->CancelAll();
  MainThread::Drain();
  // Comes after the hooks and the drained queue, so preferences changed by them are written too.
  Prefs::FlushIfDirty();
  // A later runtime may have taken over the pointer and must keep it.
  if (s_current == this) s_current = nullptr;
}

void Runtime::Run() {
  if (_options.virtualClock) {
    // Every frame lasts one frame period, however long it really took; nothing waits.
    const float dt = 1.0f / static_cast<float>(_options.targetFrameRate > 0 ? _options.targetFrameRate : 60);
    while (!_quitRequested) Frame(dt);
    return;
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!_quitRequested) {
    auto frameStart = Clock::now();
    float dt = std::chrono::duration<float>(frameStart - last).count();
    last = frameStart;
    // A long stall is cut short: after 3 seconds without a frame, game time moves on by 0.25
    // seconds only.
    Frame(std::min(dt, 0.25f));
    if (_options.targetFrameRate > 0) {
      auto budget = std::chrono::duration<double>(1.0 / _options.targetFrameRate);
      auto elapsed = Clock::now() - frameStart;
      // At 60 frames per second the budget is about 16.7 ms, so a frame that took 5 ms sleeps
      // about 11.7 ms. A rate of zero or less never sleeps.
      if (elapsed < budget) std::this_thread::sleep_for(budget - elapsed);
    }
  }
}

void Runtime::Step(int frames, float dt) {
  for (int i = 0; i < frames && !_quitRequested; ++i) Frame(dt);
}

void Runtime::Quit() {
  if (_quitRequested) return;
  // Both flags are set before the hooks run, so a hook that calls Quit again returns at once.
  _quitRequested = true;
  _quitNotified = true;
  _onQuit.Invoke();
  ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
  Prefs::Save();
}

void Runtime::Frame(float unscaledDt) {
  ++_frameCount;
  _unscaledDeltaTime = unscaledDt;
  // With a time scale of 0 the scaled clock stands still while the unscaled one runs on.
  _deltaTime = unscaledDt * _timeScale;
  _unscaledTime += unscaledDt;
  _time += _deltaTime;

  RunHooks(FramePhase::Input);
  MainThread::Drain();
  RunUpdates(false);
  _scheduler->Update(_frameCount, _time, _unscaledTime);
  _tweens->Update(_deltaTime, _unscaledDeltaTime);
  RunUpdates(true);
  RunHooks(FramePhase::AfterLateUpdate);
  // Runs before the render hooks, so that they do not meet nodes queued for destruction earlier in
  // the frame.
  DestroyPass();
  if (!_quitRequested) RunHooks(FramePhase::Render);  // the last frame before the window closes shows nothing new
  RunHooks(FramePhase::EndOfFrame);
  Prefs::FlushIfDirty();
}

// Works on a copy: a hook added during the pass waits for the next pass, and one removed during it
// may still run once more.
void Runtime::RunHooks(FramePhase phase) {
  auto hooks = _hooks;  // hooks may add or remove hooks
  for (auto& h : hooks) {
    if (h.phase != phase) continue;
    try {
      h.fn();
    } catch (const std::exception& e) {
      LogError(std::string("a frame hook threw: ") + e.what());
    }
  }
}

// The slot is the component's index in _updates; a negative one means not registered, which makes
// repeated calls harmless.
void Runtime::RegisterUpdate(Component* c) {
  if (c->_updateSlot >= 0) return;
  c->_updateSlot = static_cast<int>(_updates.size());
  _updates.push_back(c);
}

void Runtime::UnregisterUpdate(Component* c) {
  if (c->_updateSlot < 0) return;
  // Erasing here would shift the later components under a running pass and make their slots wrong.
  _updates[c->_updateSlot] = nullptr;  // compacted after the pass
  c->_updateSlot = -1;
  _updatesDirty = true;
}

void Runtime::RunUpdates(bool late) {
  // Components enabled during the pass start next frame (they are appended past `count`).
  std::size_t count = _updates.size();
  // Goes by index because Start and Update may register components, and the growing vector may
  // move its storage.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = _updates[i];
    if (!c || !c->_active) continue;
    try {
      if (!late) {
        if (!c->_started) {
          // Set before the call, so a Start that throws is not run again next frame.
          c->_started = true;
          c->Start();
          // Start may have unregistered or deactivated its own component, which must then not get
          // an Update.
          if (_updates[i] != c || !c->_active) continue;
        }
        // A component enabled during the update pass is within the late pass's count, but it has
        // not started, so its LateUpdate waits until after its first Update.
        c->Update();
      } else if (c->_started) {
        c->LateUpdate();
      }
    } catch (const std::exception& e) {
      LogError(std::string(late ? "LateUpdate" : "Update") + " threw: " + e.what());
    }
  }
  if (_updatesDirty) {
    std::erase(_updates, nullptr);
    // Closing the gaps moves components down: in [A, null, B], B goes from slot 2 to slot 1.
    for (std::size_t i = 0; i < _updates.size(); ++i) _updates[i]->_updateSlot = static_cast<int>(i);
    _updatesDirty = false;
  }
}

void Runtime::QueueDestroy(NodePtr node) { _destroyNodes.push_back(std::move(node)); }
void Runtime::QueueDestroy(std::shared_ptr<Component> component) {
  component->_destroyPending = true;
  _destroyComponents.push_back(std::move(component));
}

// After 64 rounds, whatever is still queued waits for the next pass, so hooks that keep queueing
// cannot hang the frame.
void Runtime::DestroyPass() {
  // Destroy hooks may destroy more; keep going until nothing is left.
  for (int round = 0; round < 64 && (!_destroyNodes.empty() || !_destroyComponents.empty()); ++round) {
    // Moved out first, so that whatever the hooks queue lands in the emptied member list and is
    // handled in the next round.
    auto components = std::move(_destroyComponents);
    _destroyComponents.clear();
    for (auto& c : components)
      if (Node* n = c->GetNode()) n->RemoveComponent(c.get());
    auto nodes = std::move(_destroyNodes);
    _destroyNodes.clear();
    for (auto& n : nodes) n->DestroyNow();
  }
}

void Runtime::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  _onPause.Invoke(paused);
  ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
  // A phone may end a game in the background without further notice, so progress is written now.
  if (paused) Prefs::Save();
}

int Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
  _hooks.push_back({_nextId, phase, std::move(hook)});
  return _nextId++;
}

void Runtime::RemoveHook(int id) {
  std::erase_if(_hooks, [id](const Hook& h) { return h.id == id; });
}

// Gathers the components first and holds them by shared pointer, so fn may change the tree freely.
// Inactive subtrees are skipped whole; a component disabled by an earlier call still gets its own.
void Runtime::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
  std::vector<std::shared_ptr<Component>> all;
  auto collect = [&](auto& self, Node& n) -> void {
    if (!n.ActiveInHierarchy()) return;
    for (auto& c : n.Components())
      if (c->IsActiveAndEnabled()) all.push_back(c);
    for (auto& child : n.Children()) self(self, *child);
  };
  for (auto& scene : _scenes)
    for (auto& root : scene->_roots) collect(collect, *root);
  for (auto& root : _persistent->_roots) collect(collect, *root);
  for (auto& c : all) {
    try {
      fn(*c);
    } catch (const std::exception& e) {
      LogError(std::string("an application hook threw: ") + e.what());
    }
  }
}

Scene& Runtime::LoadScene(const Node& sceneTemplate, bool additive) {
  if (!additive) {
    // The new scene is in place before the old roots are destroyed, so their hooks still find an
    // active scene. The old scenes end with this block, and references to them with it.
    auto old = std::move(_scenes);
    _scenes.clear();
    _scenes.push_back(std::make_unique<Scene>(sceneTemplate.Name()));
    for (auto& scene : old) {
      auto roots = scene->_roots;
      for (auto& root : roots) root->DestroyNow();
    }
  } else {
    _scenes.push_back(std::make_unique<Scene>(sceneTemplate.Name()));
  }
  // Refers to the scene object itself, so swapping the owning pointers below leaves it valid.
  Scene& scene = *_scenes.back();
  // Instantiate into the new scene: make it active while the copy attaches.
  std::swap(_scenes.front(), _scenes.back());
  NodePtr root = Instantiate(sceneTemplate, nullptr);
  root->SetName(sceneTemplate.Name());
  // Restores the order: [A, B, New] was [New, B, A] during the copy. With a single scene both
  // swaps change nothing.
  std::swap(_scenes.front(), _scenes.back());
  return scene;
}

void Runtime::UnloadScene(Scene& scene) {
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == &scene; });
  // The last scene cannot be unloaded, which keeps the list non-empty. The persistent scene is not
  // in the list, so asking for it does nothing either.
  if (it == _scenes.end() || _scenes.size() == 1) return;
  auto roots = scene._roots;
  for (auto& root : roots) root->DestroyNow();
  _scenes.erase(it);
}

Node* Runtime::FindNode(std::string_view path) const {
  for (const auto& scene : _scenes)
    if (Node* n = scene->Find(path)) return n;
  return _persistent->Find(path);
}

}  // namespace Engine
