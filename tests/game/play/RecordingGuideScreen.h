/*
 * Lets a test drive a guide without a real play screen. Most requests append a word to one list,
 * so their order can be checked, while lock requests overwrite flags that show only the latest
 * state. In the other direction the test raises a counter to play a player's action, which ends
 * the wait that the guide has begun on it. The wait must already be running when the counter
 * rises, and the screen must outlive it.
 */
#pragma once
// A play screen for the first-level guide that records what the guide asks of it; the player's
// finds, drags and zooms are its one-shot signals.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/play/GameGuideManager.h"
#include "platform/core/Task.h"

namespace TestSupport {

class RecordingGuideScreen : public Marigold::IGuideScreen {
 public:
  // The two directions get different words, so Count can tell a show from a hide.
  void SetHintsShow(bool isShow) override { Note(isShow ? "hints_show" : "hints_hide"); }
  void OnHintClick(bool) override { Note("hint"); }
  void SetLockClick(bool lock, bool) override { clickLocked = lock; }
  void SetLockZoom(bool lock, bool) override { zoomLocked = lock; }
  // Leaves no trace, so a test cannot tell whether the guide asked for it. The same holds for
  // TryResetScrollLayer.
  void SetLockReset(bool, bool) override {}
  void SetLockZoomOnly(bool lock, bool) override { zoomOnlyLocked = lock; }
  void SetLockDragXY(bool x, bool y, bool) override { dragLock = {x, y}; }
  void SetHintsLayer() override { Note("hints_layer"); }
  void TryResetHintsLayer() override { Note("reset_hints_layer"); }
  void SetScrollLayer() override { Note("scroll_layer"); }
  void TryResetScrollLayer() override {}
  void OnDragMove() override { Note("drag_demo"); }
  void OnDragMoveEnd() override { Note("drag_demo_end"); }
  void TriggerZoomTutorial() override { Note("zoom_lesson"); }
  void OnTutorialZoom() override { Note("zoom_next"); }
  void PlayHintsEnterAnimation() override { Note("hints_enter"); }
  void PlayHintsExitAnimation() override { Note("hints_exit"); }
  // Has no waiting point of its own, so a guide that awaits it is not held up by an animation.
  Engine::Task<void> ResetZoom() override {
    Note("reset_zoom");
    co_return;
  }
  void CancelScrollRectDragging() override { Note("cancel_drag"); }
  Engine::Task<void> AwaitPatchRemoved(Engine::CancellationToken token) override { return Await(removed, token); }
  Engine::Task<void> AwaitDragMove(Engine::CancellationToken token) override { return Await(dragged, token); }
  Engine::Task<void> AwaitZoomPatchItem(Engine::CancellationToken token) override { return Await(zoomed, token); }

  void Note(const std::string& what) { calls.push_back(what); }
  int Count(const std::string& what) const { return static_cast<int>(std::count(calls.begin(), calls.end(), what)); }

  std::vector<std::string> calls;
  int removed = 0, dragged = 0, zoomed = 0;
  bool clickLocked = false, zoomLocked = false, zoomOnlyLocked = false;
  std::pair<bool, bool> dragLock{false, false};

 private:
  // The next signal after the wait begins.
  static Engine::Task<void> Await(const int& counter, Engine::CancellationToken token) {
    // Signals given before this point do not count. If removed is 2 here, the wait ends once it
    // reaches 3.
    const int start = counter;
    // The counter is captured by reference so that later changes are seen, and the start by value
    // so that it stays fixed.
    co_await Engine::WaitUntil([&counter, start] { return counter > start; }, token);
  }
};

}  // namespace TestSupport
