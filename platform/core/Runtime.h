#pragma once
// The frame loop. One frame: input hooks, main-thread queue, component updates, awaitables and
// timers, tweens, late update, hooks after late update, destroy pass, render hooks, end of frame
// (preferences flushed). Tests drive it on a virtual clock with Step().
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Signal.h"

namespace Engine {

class Scheduler;
class TweenManager;

// A set of root nodes. The runtime keeps the active scene, additive scenes and one scene
// for the nodes kept across scene loads.
class Scene {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  ~Scene();
  const std::string& Name() const { return _name; }
  const std::vector<NodePtr>& Roots() const { return _roots; }
  // A root by name, or a node by path starting with a root's name ("UIRoot/Root").
  Node* Find(std::string_view path) const;

 private:
  friend class Node;
  friend class Runtime;
  friend void DontDestroyOnLoad(Node*);
  std::string _name;
  std::vector<NodePtr> _roots;
};

enum class FramePhase { Input, AfterLateUpdate, Render, EndOfFrame };

struct RuntimeOptions {
  // On a virtual clock every frame of Run() advances time by exactly one frame period and none
  // waits for the wall clock; Step() always advances by the time it is given.
  bool virtualClock = false;
  int targetFrameRate = 60;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime of this process (null when none runs).
  static Runtime* Current() { return s_current; }

  // Runs frames until Quit(): paced to the target frame rate on the real clock, unpaced on a virtual one.
  void Run();
  // Runs `frames` frames, each advancing the clock by dt seconds (scaled by the time scale).
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  void Quit();
  bool QuitRequested() const { return _quitRequested; }

  // Time.
  float DeltaTime() const { return _deltaTime; }
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  double Time() const { return _time; }                  // scaled, since start-up
  double UnscaledTime() const { return _unscaledTime; }  // unscaled, since start-up
  double RealtimeSinceStartup() const { return _unscaledTime; }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
  std::uint64_t FrameCount() const { return _frameCount; }
  int TargetFrameRate() const { return _options.targetFrameRate; }
  void SetTargetFrameRate(int fps) { _options.targetFrameRate = fps; }
  // Frames follow Step() instead of the real clock: work handed to other threads is waited for,
  // so that such runs show the same frames every time.
  bool VirtualClock() const { return _options.virtualClock; }

  // Application state.
  void SetPaused(bool paused);  // the phone sent the game to the background (or back)
  bool Paused() const { return _paused; }
  // Raised with the new state when the game is paused or resumed, and once on quit (by Quit() or
  // on destruction), before the components hear of it.
  Signal<bool>& OnPause() { return _onPause; }
  Signal<>& OnQuit() { return _onQuit; }

  // Scenes.
  Scene& ActiveScene() { return *_scenes.front(); }
  Scene& PersistentScene() { return *_persistent; }
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
  // Instantiates the template as the root of a new scene.
  // Single mode destroys the other scenes (but the persistent one).
  Scene& LoadScene(const Node& sceneTemplate, bool additive = false);
  void UnloadScene(Scene& scene);
  // First active and enabled component of T in every loaded scene, pre-order.
  template <class T>
  T* FindFirstActive() const;
  // Finds a node by path through every scene ("UIRoot/Splash").
  Node* FindNode(std::string_view path) const;

  // Hooks of other engine libraries (input, rendering, audio, assets).
  int AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(int id);

  Scheduler& Tasks() { return *_scheduler; }
  TweenManager& Tweens() { return *_tweens; }

  // Internal: update slots for live, enabled components.
  void RegisterUpdate(Component* c);
  void UnregisterUpdate(Component* c);
  void QueueDestroy(NodePtr node);
  void QueueDestroy(std::shared_ptr<Component> component);

 private:
  void Frame(float unscaledDt);
  void RunHooks(FramePhase phase);
  void RunUpdates(bool late);
  void DestroyPass();
  void ForEachLiveComponent(const std::function<void(Component&)>& fn);

  static Runtime* s_current;
  RuntimeOptions _options;
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::unique_ptr<Scene> _persistent;
  std::unique_ptr<Scheduler> _scheduler;
  std::unique_ptr<TweenManager> _tweens;
  std::vector<Component*> _updates;
  bool _updatesDirty = false;
  std::vector<NodePtr> _destroyNodes;
  std::vector<std::shared_ptr<Component>> _destroyComponents;
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> _hooks;
  Signal<bool> _onPause;
  Signal<> _onQuit;
  int _nextId = 1;
  float _deltaTime = 0, _unscaledDeltaTime = 0, _timeScale = 1;
  double _time = 0, _unscaledTime = 0;
  std::uint64_t _frameCount = 0;
  bool _paused = false;
  bool _quitRequested = false;
  bool _quitNotified = false;
};

template <class T>
T* Runtime::FindFirstActive() const {
  auto search = [](const Scene& scene) -> T* {
    for (const auto& root : scene.Roots()) {
      for (auto* c : root->GetComponentsInChildren<T>(false))
        if (c->IsActiveAndEnabled()) return c;
    }
    return nullptr;
  };
  for (const auto& scene : _scenes)
    if (auto* found = search(*scene)) return found;
  return search(*_persistent);
}

}  // namespace Engine
