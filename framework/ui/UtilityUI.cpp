/*
 * Converts points by choosing a camera, the main one for world points and the UI kit's for UI
 * points, and leaving the projection to the platform. Null nodes give zero results or no action.
 * The layout rebuild and child removal both allow for nodes that disappear at a later time than
 * the call.
 */
#include "framework/ui/UtilityUI.h"

#include <algorithm>

#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "platform/core/Task.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiSpace.h"

namespace Loom::Utility {
namespace {

Engine::Task<void> RebuildNextFrame(Engine::Ref<Engine::Node> rect, Engine::CancellationToken token) {
  co_await Engine::NextFrame(token);
  // The node may be destroyed during the wait, so it is looked up again through the reference.
  if (Engine::Node* node = rect.Get()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(node);
}

const Engine::Camera* UICamera() {
  UIKit* ui = App::UI();
  return ui ? ui->GetUICamera() : nullptr;
}

}  // namespace

void UI::RefreshLayout(Engine::Node* rect) {
  if (!rect) return;
  App* app = App::Instance();
  // Ties the wait to the App object's life; without an App the default token is used.
  Engine::CancellationToken token = app ? app->Owner().DestroyToken() : Engine::CancellationToken{};
  RebuildNextFrame(Engine::Ref<Engine::Node>(rect), token).Forget();
}

Engine::Vec2 WorldPointToScreenPoint(Engine::Vec3 world) {
  return Engine::ViewOf(Engine::Camera::Main()).WorldToScreenPoint(world).XY();
}

Engine::Vec3 ScreenPointToWorldPoint(Engine::Vec2 screen, float planeZ) {
  return Engine::ViewOf(Engine::Camera::Main()).ScreenToWorldPoint({screen, planeZ});
}

Engine::Vec2 UIPointToScreenPoint(Engine::Vec3 world) { return Engine::UiSpace::WorldToScreenPoint(UICamera(), world); }

Engine::Vec3 ScreenPointToUIPoint(const Engine::Node* rt, Engine::Vec2 screen) {
  Engine::Vec3 world;
  // A zero result can also be a real hit at the origin, so callers cannot tell a miss from it.
  if (!rt || !Engine::UiSpace::ScreenPointToWorldPointInRectangle(rt->Rect(), screen, UICamera(), world)) return {};
  return world;
}

Engine::Vec2 ScreenPointToUILocalPoint(const Engine::Node* parentRT, Engine::Vec2 screen) {
  Engine::Vec2 local;
  if (!parentRT || !Engine::UiSpace::ScreenPointToLocalPointInRectangle(parentRT->Rect(), screen, UICamera(), local))
    return {};
  return local;
}

void EntityAndTransform::RemoveAllChildren(Engine::Node* transform, const std::vector<std::string>& excludeNames,
                                           const std::function<void(Engine::Node*)>& onChildRemoved) {
  if (!transform) return;
  // Counting down keeps the remaining indexes valid even if onChildRemoved detaches the child it
  // is given.
  for (int i = static_cast<int>(transform->ChildCount()) - 1; i >= 0; --i) {
    Engine::Node* child = transform->Child(static_cast<std::size_t>(i));
    if (!child || std::find(excludeNames.begin(), excludeNames.end(), child->Name()) != excludeNames.end()) continue;
    if (onChildRemoved) onChildRemoved(child);
    Engine::Destroy(child);
  }
}

Engine::Vec2 EntityAndTransform::APosInBLocal(const Engine::Node* rectA, const Engine::Node* rectB) {
  if (!rectA || !rectB) return {};
  // Goes through world space, so the two nodes need no common parent; z is dropped.
  return rectB->Rect().InverseTransformPoint(rectA->Rect().Position()).XY();
}

}  // namespace Loom::Utility
