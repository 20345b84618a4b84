#pragma once
// The view manager (App::UI). Opens views by class from their templates, keeps the open views in
// an opening-order stack, shows and hides them by layer after every change, gives each its own
// canvas on the sorting layer of its UILayer with orders that follow the stack, plays exit
// animations before removing views, and turns the back key into OnDeviceBack of the top view.
//
//   auto* view = App::UI()->OpenSync<SettingView>({std::any(3)});
//   auto* view = co_await App::UI()->OpenAsync<GameView>();
//   App::UI()->Close<SettingView>([] { ... });
//
// A view class derives from UIView and declares `static inline const UIViewAttribute
// ViewAttribute`. Its template need not name the view component: when the template's root has
// no T, the kit adds one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/core/KitMaker.h"
#include "framework/core/LogKit.h"
#include "framework/core/ObjectArray.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIViewAttribute.h"
#include "platform/core/Node.h"
#include "platform/core/Task.h"

namespace Engine {
class Camera;
class Canvas;
}  // namespace Engine

namespace Loom {

using UIType = std::type_index;

// Where view templates come from; the path is also the resource tag that Release frees.
class IUITemplateSource {
 public:
  virtual ~IUITemplateSource() = default;
  // A detached template tree, or null.
  virtual Engine::NodePtr Load(const std::string& path) = 0;
  virtual Engine::Task<Engine::NodePtr> LoadAsync(std::string path) = 0;
  virtual void Release(const std::string& tag) = 0;
};

class UIKit {
 public:
  UIKit();
  ~UIKit();
  UIKit(const UIKit&) = delete;
  UIKit& operator=(const UIKit&) = delete;

  // What App makes at start-up: a new kit, then Initialize; Update every frame.
  static IKitMaker<UIKit>& Maker();

  // Keeps "UIRoot" across scene loads.
  void Initialize();
  // "UIRoot/Root" and the camera of "UIRoot/UICamera", looked up once and cached.
  Engine::Node* GetUIRoot();
  Engine::Camera* GetUICamera();
  // Null: the resource kit (App::Res), from its default package.
  void SetTemplateSource(std::shared_ptr<IUITemplateSource> source);

  // Decodes the pictures of T's template off the main thread ahead of its first opening, so that
  // the opening takes them ready (once per template, from the default package; pictures already
  // loaded are left out).
  template <class T>
  void PreparePictures() {
    if (const UIViewAttribute* attribute = AttributeOf<T>()) PreparePictures(attribute->path);
  }
  void PreparePictures(const std::string& templatePath);

  template <class T>
  T* OpenSync(ObjectArray args = {});
  template <class T>
  Engine::Task<T*> OpenAsync(ObjectArray args = {});
  // The open view refreshed and brought to the top, or null when T is not open.
  template <class T>
  T* TryOpenExistUI(const ObjectArray& args) {
    return static_cast<T*>(TryOpenExist(typeid(T), args));
  }

  template <class T>
  T* GetUI() const {
    return static_cast<T*>(GetUI(typeid(T)));
  }
  UIBase* GetUI(UIType type) const;

  // The callback runs once the view is gone (after its exit animation), or at once when it is
  // not open; a close of a view already closing is refused with an error log.
  template <class T>
  void Close(std::function<void()> callback = {}, bool isImmediately = false) {
    Close(typeid(T), std::move(callback), isImmediately);
  }
  void Close(UIType type, std::function<void()> callback = {}, bool isImmediately = false);
  template <class T>
  void DestroyUI() {
    DestroyUI(typeid(T));
  }
  void DestroyUI(UIType type);
  // Removes every view at once, with no animation and no refresh.
  void CloseAll();
  // OnDeviceBack of the topmost view whose object is active itself.
  void CloseTop();
  // The topmost view active in the hierarchy, or null.
  UIBase* GetTopUI() const;

  void SortUIStack(bool isClose);
  static std::string GetSortingLayerName(UILayer layer);
  Engine::Canvas* AddCanvas(UIBase* view);
  void SetCanvasOrder(UIBase* view, int order);
  void UpdateChildrenSortingOrder(UIBase* view);
  void UpdateSortingOrder(Engine::Node* node, UIBase* view);

  bool IsShowUIByLayer(UILayer layer) const;
  bool IsShowUIByLayers(const std::vector<UILayer>& layers) const;

  // Once a frame: the back key closes the top view.
  void Update();

  // Classes in opening order, bottom first (for tests and diagnostics).
  const std::vector<UIType>& Stack() const { return _uiStack; }
  bool IsOpening(UIType type) const;
  bool IsClosing(UIType type) const;
  // "Marigold::MainView".
  static std::string TypeFullName(UIType type);

 private:
  struct Registered {
    UIType type;
    Engine::Ref<UIBase> view;
    std::string path;
  };
  struct Opening {
    UIType type;
    std::uint64_t ticket;
    std::string path;
  };
  struct Closing {
    UIType type;
    std::uint64_t ticket;
  };
  using ViewFactory = std::function<UIBase*(Engine::Node&)>;

  template <class T>
  static const UIViewAttribute* AttributeOf() {
    if constexpr (HasViewAttribute<T>) {
      return &T::ViewAttribute;
    } else {
      return nullptr;
    }
  }
  template <class T>
  static UIBase* MakeView(Engine::Node& node) {
    if (T* existing = node.GetComponent<T>()) return existing;
    return node.AddComponent<T>();
  }

  UIBase* TryOpenExist(UIType type, const ObjectArray& args);
  // Null when the open cannot start (already opening, no attribute); else the request's ticket.
  bool BeginOpen(UIType type, const UIViewAttribute* attribute, std::uint64_t& ticket);
  UIBase* OpenAfterLoad(UIType type, Engine::NodePtr prefab, const UIViewAttribute& attribute, ObjectArray args,
                        std::uint64_t ticket, const ViewFactory& factory);
  void AbortOpen(UIType type, std::uint64_t ticket, const std::string& path);
  Engine::NodePtr LoadTemplate(const std::string& path);
  Engine::Task<Engine::NodePtr> LoadTemplateAsync(std::string path);
  // Releases the tag unless a registered view or a pending open still uses it.
  void ReleaseUnused(const std::string& tag);
  void Release(const std::string& tag);
  // Forgets views whose objects were destroyed behind the kit's back.
  void Purge();
  void Unregister(UIType type);
  void ShowView(UIBase* view, bool isClose);
  Opening* FindOpening(UIType type);
  Closing* FindClosing(UIType type);

  Engine::Ref<Engine::Node> _uiRoot;
  Engine::Ref<Engine::Camera> _uiCamera;
  std::vector<UIType> _uiStack;
  std::vector<Registered> _uis;  // in registration order
  std::vector<Opening> _uiOpenning;
  std::vector<Closing> _uiClosing;
  std::uint64_t _nextTicket = 1;
  std::shared_ptr<IUITemplateSource> _source;
  std::vector<std::string> _preparedTemplates;
  // Completions that outlive the kit check it.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

template <class T>
T* UIKit::OpenSync(ObjectArray args) {
  if (T* view = TryOpenExistUI<T>(args)) return view;
  std::uint64_t ticket = 0;
  const UIViewAttribute* attribute = AttributeOf<T>();
  if (!BeginOpen(typeid(T), attribute, ticket)) return nullptr;
  Engine::NodePtr prefab = LoadTemplate(attribute->path);
  UIBase* view = OpenAfterLoad(typeid(T), std::move(prefab), *attribute, std::move(args), ticket, &MakeView<T>);
  return static_cast<T*>(view);
}

template <class T>
Engine::Task<T*> UIKit::OpenAsync(ObjectArray args) {
  if (T* view = TryOpenExistUI<T>(args)) co_return view;
  std::uint64_t ticket = 0;
  const UIViewAttribute* attribute = AttributeOf<T>();
  if (!BeginOpen(typeid(T), attribute, ticket)) co_return nullptr;
  Engine::NodePtr prefab;
  try {
    Engine::Task<Engine::NodePtr> load = LoadTemplateAsync(attribute->path);
    prefab = co_await std::move(load);
  } catch (...) {
    AbortOpen(typeid(T), ticket, attribute->path);
    throw;
  }
  UIBase* view = OpenAfterLoad(typeid(T), std::move(prefab), *attribute, std::move(args), ticket, &MakeView<T>);
  co_return static_cast<T*>(view);
}

}  // namespace Loom
