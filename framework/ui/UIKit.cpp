/*
 * Takes each view class from template load to removal, using a registry of live views, a stack of
 * classes and lists of pending opens and closes. An open tries TryOpenExist, reserves the class in
 * BeginOpen, loads the template and passes it to OpenAfterLoad, which instantiates, registers and
 * stacks the view. A close ends in DestroyUI, either at once or when the exit animation finishes.
 * Both paths finish in SortUIStack, which works out visibility and canvas orders afresh from the
 * stack. Tickets from one counter tell a late load or animation whether its request still stands.
 */
#include "framework/ui/UIKit.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/res/ResKit.h"
#include "framework/ui/SortingOrderHelper.h"
#include "framework/ui/UIAnimationBase.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/render/PictureDecoding.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"

namespace Loom {
namespace {

// Room left between neighbouring views of one layer. Nested canvases and particles add their own
// order to the view's, so own orders 0 to 199 stay under the next view: the second view of a layer
// starts at 200, the third at 400.
constexpr int kOrderStep = 200;

// A view that leaves for good: it exits, and its pictures go now rather than with its nodes at
// the end of the frame.
void ExitAndDestroy(UIBase& view) {
  view.OnExit();
  // OnExit runs view code that may destroy the object, so Owner is touched only after this test.
  if (view.IsNull()) return;
  Engine::ReleaseSprites(view.Owner());
  Engine::Destroy(&view.Owner());
}

// Templates through the resource kit's default package, tag = path.
class ResKitTemplateSource final : public IUITemplateSource {
 public:
  Engine::NodePtr Load(const std::string& path) override {
    ResKit* res = App::Res();
    if (!res) {
      LogKit::E("[UI] 没有资源模块，无法加载界面：" + path);
      return nullptr;
    }
    // The path doubles as the tag, which lets Release free the template knowing nothing but its
    // path.
    return res->LoadAsset<Engine::Node>(path, path);
  }
  Engine::Task<Engine::NodePtr> LoadAsync(std::string path) override {
    ResKit* res = App::Res();
    if (!res) {
      LogKit::E("[UI] 没有资源模块，无法加载界面：" + path);
      co_return nullptr;
    }
    Engine::Task<Engine::NodePtr> load = res->LoadAssetAsync<Engine::Node>(path, path);
    Engine::NodePtr prefab = co_await std::move(load);
    co_return prefab;
  }
  void Release(const std::string& tag) override {
    if (ResKit* res = App::Res()) res->ReleaseAsset(tag);
  }
};

}  // namespace

UIKit::UIKit() : _source(std::make_shared<ResKitTemplateSource>()) {}
// Exit-animation callbacks hold this flag weakly and touch the kit only while it exists and is
// true.
UIKit::~UIKit() { *_alive = false; }

IKitMaker<UIKit>& UIKit::Maker() {
  class Maker : public IKitMaker<UIKit> {
   public:
    std::shared_ptr<UIKit> Make() override { return std::make_shared<UIKit>(); }
    void Init(UIKit& kit, const std::shared_ptr<ILogger>&) override { kit.Initialize(); }
    void Update(UIKit& kit) override { kit.Update(); }
  };
  static Maker maker;
  return maker;
}

// Reads the template as raw text, parses it for sprite paths and hands the undecoded bytes of
// those not yet loaded to PictureDecoding. Does nothing without a resource kit, for a location the
// default package does not know, or for a template seen before.
void UIKit::PreparePictures(const std::string& templatePath) {
  ResKit* res = App::Res();
  const ResKit::Package package = res ? res->DefaultPackage() : nullptr;
  if (!package || !package->CheckLocationValid(templatePath) ||
      std::find(_preparedTemplates.begin(), _preparedTemplates.end(), templatePath) != _preparedTemplates.end())
    return;
  // Recorded before the read, so a template whose text fails to load is not tried again.
  _preparedTemplates.push_back(templatePath);
  constexpr const char* kTag = "PreparedPictures";
  Engine::PictureDecoding::Pictures pictures;
  if (auto text = res->LoadRawText(templatePath, kTag)) {
    // As template sprites load: "Assets/" paths from the default package.
    for (const std::string& path : Engine::Fields::SpritePaths(Engine::ParseJson(*text, templatePath)))
      if (path.starts_with("Assets/") && package->CheckLocationValid(path) &&
          !res->IsAssetLoaded(path, typeid(Engine::Sprite)))
        if (auto bytes = res->LoadRawData(path, kTag)) pictures.emplace_back(path, std::move(*bytes));
  }
  // The bytes were moved into pictures, so the tag is needed only while reading. It differs from
  // the template's path, so a template loaded for a view keeps its own tag.
  res->ReleaseAsset(kTag);
  Engine::PictureDecoding::Prepare(std::move(pictures), nullptr);
}

void UIKit::SetTemplateSource(std::shared_ptr<IUITemplateSource> source) {
  // Load and Release go to whichever source is set when they are called, so change it while no
  // view is open or loading; otherwise a template is released through a source that did not load
  // it.
  _source = source ? std::move(source) : std::make_shared<ResKitTemplateSource>();
}

// ---- scene objects ---------------------------------------------------------------------------

void UIKit::Initialize() {
  Engine::Node* root = GetUIRoot();
  // The parent is kept rather than Root alone, because the UI camera node sits beside Root under
  // it.
  if (root && root->Parent()) Engine::DontDestroyOnLoad(root->Parent());
}

Engine::Node* UIKit::GetUIRoot() {
  // The reference tests false once its node is destroyed, so the lookup then runs again; a failed
  // lookup is likewise retried on the next call.
  if (!_uiRoot) {
    if (auto* runtime = Engine::Runtime::Current())
      _uiRoot = Engine::Ref<Engine::Node>(runtime->FindNode("UIRoot/Root"));
  }
  return _uiRoot.Get();
}

Engine::Camera* UIKit::GetUICamera() {
  if (!_uiCamera) {
    auto* runtime = Engine::Runtime::Current();
    Engine::Node* node = runtime ? runtime->FindNode("UIRoot/UICamera") : nullptr;
    _uiCamera = Engine::Ref<Engine::Camera>(node ? node->GetComponent<Engine::Camera>() : nullptr);
  }
  return _uiCamera.Get();
}

// ---- registry --------------------------------------------------------------------------------

UIBase* UIKit::GetUI(UIType type) const {
  for (const auto& r : _uis)
    if (r.type == type) return r.view.Get();
  return nullptr;
}

bool UIKit::IsOpening(UIType type) const {
  return std::any_of(_uiOpenning.begin(), _uiOpenning.end(), [&](const Opening& o) { return o.type == type; });
}
bool UIKit::IsClosing(UIType type) const {
  return std::any_of(_uiClosing.begin(), _uiClosing.end(), [&](const Closing& c) { return c.type == type; });
}
// The pointer leads into the vector: adding or erasing a pending open invalidates it.
UIKit::Opening* UIKit::FindOpening(UIType type) {
  auto it = std::find_if(_uiOpenning.begin(), _uiOpenning.end(), [&](const Opening& o) { return o.type == type; });
  return it == _uiOpenning.end() ? nullptr : &*it;
}
UIKit::Closing* UIKit::FindClosing(UIType type) {
  auto it = std::find_if(_uiClosing.begin(), _uiClosing.end(), [&](const Closing& c) { return c.type == type; });
  return it == _uiClosing.end() ? nullptr : &*it;
}

void UIKit::Unregister(UIType type) {
  std::erase_if(_uis, [&](const Registered& r) { return r.type == type; });
}

void UIKit::Purge() {
  for (auto it = _uis.begin(); it != _uis.end();) {
    if (it->view) {
      ++it;
      continue;
    }
    // Copied because erase destroys the entry that holds the path, and the release has to come
    // after the entry is gone.
    std::string tag = it->path;
    it = _uis.erase(it);
    ReleaseUnused(tag);
  }
  // These filters ask GetUI, so they run after the registry is cleaned. A dropped closing entry
  // also turns the DestroyUI of its late animation callback into a no-op.
  std::erase_if(_uiStack, [&](UIType t) { return !GetUI(t); });
  std::erase_if(_uiClosing, [&](const Closing& c) { return !GetUI(c.type); });
}

// ---- open ------------------------------------------------------------------------------------

UIBase* UIKit::TryOpenExist(UIType type, const ObjectArray& args) {
  ENGINE_ASSERT_MAIN_THREAD("the UI kit");
  // Clears out destroyed views first, so that one of them is not taken for an open view and the
  // caller goes on to load it anew.
  Purge();
  // A view closed with HideWhenRemove is still registered though off the stack, so it is found
  // here and reused with no template load.
  if (UIBase* view = GetUI(type)) {
    LogKit::I("界面已经打开中，执行OnRefresh方法");
    // A re-open during the exit animation keeps the view: the pending removal is dropped and the
    // enter animation (which ends the exit animation first) plays again.
    if (FindClosing(type)) {
      std::erase_if(_uiClosing, [&](const Closing& c) { return c.type == type; });
      if (auto* animation = view->Owner().GetComponent<UIAnimationBase>()) animation->PlayEnterAnimation();
    }
    // Moves the class to the top without duplicating it: with A, B, C from the bottom up,
    // re-opening A gives B, C, A.
    std::erase(_uiStack, type);
    _uiStack.push_back(type);
    view->SetParams(true, args);
    SortUIStack(false);
    return view;
  }
  if (IsOpening(type)) LogKit::I("界面正在打开中，无法重复打开");
  return nullptr;
}

bool UIKit::BeginOpen(UIType type, const UIViewAttribute* attribute, std::uint64_t& ticket) {
  if (IsOpening(type)) return false;
  if (!attribute) {
    LogKit::I("找不到UI配置，无法打开");
    return false;
  }
  ticket = _nextTicket++;
  // Storing the path makes ReleaseUnused count the template as in use while it is still loading.
  _uiOpenning.push_back({type, ticket, attribute->path});
  return true;
}

void UIKit::AbortOpen(UIType type, std::uint64_t ticket, const std::string& path) {
  // The ticket must match too. If CloseAll dropped request 5 and a new open holds 6, the failure
  // of 5 removes nothing, and the entry of 6 keeps the shared template from being released.
  std::erase_if(_uiOpenning, [&](const Opening& o) { return o.type == type && o.ticket == ticket; });
  ReleaseUnused(path);
}

UIBase* UIKit::OpenAfterLoad(UIType type, Engine::NodePtr prefab, const UIViewAttribute& attribute, ObjectArray args,
                             std::uint64_t ticket, const ViewFactory& factory) {
  ENGINE_ASSERT_MAIN_THREAD("the UI kit");
  // Each request carries its own ticket, so that a request dropped by CloseAll never takes the
  // place of a later one (nor releases the template that a later one is using).
  Opening* opening = FindOpening(type);
  if (!opening || opening->ticket != ticket) {
    LogKit::I("界面打开失败，已经被关闭");
    ReleaseUnused(attribute.path);
    return nullptr;
  }
  if (!prefab) {
    LogKit::E("[UI] 界面模板加载失败：" + attribute.path);
    AbortOpen(type, ticket, attribute.path);
    return nullptr;
  }
  Engine::NodePtr node = Engine::Instantiate(*prefab, GetUIRoot());
  // The ticket was matched above, so the type alone is enough to pick this request.
  std::erase_if(_uiOpenning, [&](const Opening& o) { return o.type == type; });

  UIBase* view = factory(*node);
  view->SetUIType(type);
  // Must precede AddCanvas, which reads the view's Layer to choose the sorting layer.
  view->SetUIConfig(attribute);
  // Registered ahead of SetParams and Initialize, so GetUI already finds the view when their code
  // asks for it.
  _uis.push_back({type, Engine::Ref<UIBase>(view), attribute.path});
  AddCanvas(view);
  view->SetParams(false, args);
  view->Initialize();
  // Joins the stack only after Initialize, so a sort set off from inside Initialize does not show,
  // hide or order this view.
  _uiStack.push_back(type);
  SortUIStack(false);
  return view;
}

Engine::NodePtr UIKit::LoadTemplate(const std::string& path) { return _source->Load(path); }
Engine::Task<Engine::NodePtr> UIKit::LoadTemplateAsync(std::string path) { return _source->LoadAsync(std::move(path)); }
void UIKit::Release(const std::string& tag) { _source->Release(tag); }

void UIKit::ReleaseUnused(const std::string& tag) {
  // Two classes may share one template: closing the first keeps it while the second is registered
  // or loading. A view hidden on removal stays registered and so holds its template as well.
  bool used =
      std::any_of(_uis.begin(), _uis.end(), [&](const Registered& r) { return r.view && r.view->Path == tag; }) ||
      std::any_of(_uiOpenning.begin(), _uiOpenning.end(), [&](const Opening& o) { return o.path == tag; });
  if (!used) Release(tag);
}

// ---- close -----------------------------------------------------------------------------------

void UIKit::Close(UIType type, std::function<void()> callback, bool isImmediately) {
  ENGINE_ASSERT_MAIN_THREAD("the UI kit");
  // The refused call's callback is dropped, not queued behind the running close.
  if (FindClosing(type)) {
    LogKit::E(Format("{0} 正在关闭中...", {TypeFullName(type)}));
    return;
  }
  if (UIBase* view = GetUI(type)) {
    auto* animation = view->Owner().GetComponent<UIAnimationBase>();
    if (animation && !isImmediately) {
      std::uint64_t ticket = _nextTicket++;
      // Added before the animation starts, so a callback that fires straight away still finds its
      // entry.
      _uiClosing.push_back({type, ticket});
      std::weak_ptr<bool> alive = _alive;
      animation->PlayExitAnimation([this, alive, type, ticket, callback = std::move(callback)] {
        // A re-open or CloseAll since then has taken the view out of the closing set.
        if (auto kit = alive.lock(); kit && *kit) {
          if (Closing* closing = FindClosing(type); closing && closing->ticket == ticket) DestroyUI(type);
        }
        // Runs even when a re-open cancelled the close or the kit is gone; it needs nothing from
        // the kit.
        if (callback) callback();
      });
      return;
    }
    DestroyUI(type);
  }
  if (callback) callback();
}

void UIKit::DestroyUI(UIType type) {
  ENGINE_ASSERT_MAIN_THREAD("the UI kit");
  UIBase* view = GetUI(type);
  // Dropping the entry first means that destroying a view in mid-animation leaves nothing for the
  // animation's callback to match.
  std::erase_if(_uiClosing, [&](const Closing& c) { return c.type == type; });
  if (!view) {
    std::erase(_uiStack, type);
    return;
  }
  // A hidden view gets no OnExit and keeps its registration and template, ready for TryOpenExist.
  if (view->HideWhenRemove) {
    view->Owner().SetActive(false);
  } else {
    ExitAndDestroy(*view);
    std::string tag = view->Path;
    // Unregistered before the release, or the view could still count as a user of its own
    // template.
    Unregister(type);
    ReleaseUnused(tag);
  }
  std::erase(_uiStack, type);
  // Passing true gives OnRefresh to each view the sort leaves shown, including those that were
  // visible already.
  SortUIStack(true);
}

void UIKit::CloseAll() {
  ENGINE_ASSERT_MAIN_THREAD("the UI kit");
  // The lists are emptied before any OnExit runs, so view code that calls back finds none of these
  // views open, and pending loads and animations no longer match a ticket. Views hidden by an
  // earlier close are in the registry too and are destroyed with the rest.
  auto views = std::move(_uis);
  _uis.clear();
  _uiStack.clear();
  _uiOpenning.clear();
  _uiClosing.clear();
  for (auto& r : views) {
    UIBase* view = r.view.Get();
    if (!view) continue;
    ExitAndDestroy(*view);
    Release(view->Path);
  }
}

void UIKit::CloseTop() {
  ENGINE_ASSERT_MAIN_THREAD("the UI kit");
  for (auto it = _uiStack.rbegin(); it != _uiStack.rend(); ++it) {
    UIBase* view = GetUI(*it);
    if (view && view->Owner().ActiveSelf()) {
      view->OnDeviceBack();
      // Has to return here: OnDeviceBack may change the stack, which would invalidate the
      // iterator.
      return;
    }
  }
}

UIBase* UIKit::GetTopUI() const {
  for (auto it = _uiStack.rbegin(); it != _uiStack.rend(); ++it) {
    UIBase* view = GetUI(*it);
    // Unlike CloseTop, this also looks at the parents, so an inactive UI root gives null.
    if (view && view->Owner().ActiveInHierarchy()) return view;
  }
  return nullptr;
}

// ---- sorting ---------------------------------------------------------------------------------

void UIKit::ShowView(UIBase* view, bool isClose) {
  if (isClose) view->OnRefresh();
  // OnRefresh may have destroyed the view, hence the test before Owner is used.
  if (!view->IsNull()) view->Owner().SetActive(true);
}

// Visibility: from the top down, a view hides the views of its own layer under it; a view on a
// higher layer leaves the one under it shown; a view on a lower layer than the one under it
// hides that view and the views of the same layer under it. A TopLayer view is never hidden.
// Order: within each layer, 0, 200, 400, ... from the bottom of the stack up.
void UIKit::SortUIStack(bool isClose) {
  Purge();
  // A copy made of references, because OnRefresh may close views during the walk; the stack can
  // then change safely and a destroyed view reads as null.
  std::vector<Engine::Ref<UIBase>> views;
  for (UIType type : _uiStack)
    if (UIBase* view = GetUI(type)) views.emplace_back(view);

  // Take BaseLayer A, PopupLayer B, PopupLayer C from the bottom up. C is shown and 3 <= 3 starts
  // hiding; B is hidden and 3 == 1 fails, which ends it; A is shown.
  bool hiding = false;
  for (int i = static_cast<int>(views.size()) - 1; i >= 0; --i) {
    UIBase* view = views[i].Get();
    if (!view) continue;
    UIBase* below = i > 0 ? views[i - 1].Get() : nullptr;
    UILayer layer = view->Layer;
    if (hiding) {
      if (layer != UILayer::TopLayer) view->Owner().SetActive(false);
      if (below) hiding = layer == below->Layer;
    } else {
      // Shown also over a higher layer: a view uncovered by a close must come back.
      ShowView(view, isClose);
      if (below) hiding = layer <= below->Layer;
    }
  }

  // Hidden views are counted as well. A stack of BaseLayer, PopupLayer, BaseLayer gets orders 0, 0
  // and 200.
  std::array<int, kUILayerCount> counters{};
  for (auto& ref : views) {
    UIBase* view = ref.Get();
    if (!view) continue;
    int& counter = counters[static_cast<std::size_t>(view->Layer)];
    SetCanvasOrder(view, counter);
    counter += kOrderStep;
  }
}

std::string UIKit::GetSortingLayerName(UILayer layer) {
  // Indexed by the enum's value, so the names must keep the order of UILayer.
  static const std::array<const char*, kUILayerCount> names = {"SceneLayer", "BaseLayer", "MiddleLayer",
                                                               "PopupLayer", "TopLayer",  "NotifyLayer"};
  auto index = static_cast<std::size_t>(layer);
  // A negative value turns into a huge index in the cast and falls to "Default" too.
  return index < names.size() ? names[index] : "Default";
}

Engine::Canvas* UIKit::AddCanvas(UIBase* view) {
  Engine::Node& node = view->Owner();
  // Get-or-add makes repeated calls harmless, which matters because SetCanvasOrder comes through
  // here on each sort.
  auto* canvas = node.GetOrAddComponent<Engine::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName(GetSortingLayerName(view->Layer));
  node.GetOrAddComponent<Engine::GraphicRaycaster>()->SetEnabled(true);
  return canvas;
}

void UIKit::SetCanvasOrder(UIBase* view, int order) {
  AddCanvas(view)->SetSortingOrder(order);
  UpdateChildrenSortingOrder(view);
}

// Nested canvases and particle renderers draw at the view's order plus their own. The view's own
// canvas takes exactly its assigned order, so that draw order always follows the stack.
void UIKit::UpdateChildrenSortingOrder(UIBase* view) {
  Engine::Node& node = view->Owner();
  auto* own = node.GetComponent<Engine::Canvas>();
  for (auto* canvas : node.GetComponentsInChildren<Engine::Canvas>(true))
    if (canvas != own) UpdateSortingOrder(&canvas->Owner(), view);
  for (auto* particles : node.GetComponentsInChildren<Engine::ParticleBurst>(true))
    UpdateSortingOrder(&particles->Owner(), view);
}

void UIKit::UpdateSortingOrder(Engine::Node* node, UIBase* view) {
  auto* helper = node->GetComponent<SortingOrderHelper>();
  // Initialize runs only when the helper is added here. Later sorts reuse it, and a node with both
  // a nested canvas and particles shares one helper.
  if (!helper) {
    helper = node->AddComponent<SortingOrderHelper>();
    helper->Initialize();
  }
  helper->SetSortingOrder(view);
}

bool UIKit::IsShowUIByLayer(UILayer layer) const {
  return std::any_of(_uis.begin(), _uis.end(),
                     [&](const Registered& r) { return r.view && r.view->Layer == layer && r.view->IsActive(); });
}

bool UIKit::IsShowUIByLayers(const std::vector<UILayer>& layers) const {
  return std::any_of(layers.begin(), layers.end(), [&](UILayer l) { return IsShowUIByLayer(l); });
}

void UIKit::Update() {
  if (!Engine::Input::BackKeyDown()) return;
  LogKit::I("返回键被点击");
  CloseTop();
}

std::string UIKit::TypeFullName(UIType type) {
  int status = 0;
  // The result is allocated with malloc, so it is copied into the string and then freed with free.
  // On failure it is null, which free accepts, and the raw name is returned.
  // "N8Marigold8MainViewE" becomes "Marigold::MainView".
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

}  // namespace Loom
