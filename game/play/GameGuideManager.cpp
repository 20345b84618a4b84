/*
 * Runs the tutorial as a chain of coroutines. ChangeGuideStep locks the screen, cancels the waits
 * of the step before and starts the next one, which opens what its lesson needs, waits for the
 * player and calls ChangeGuideStep again. The screen is a borrowed pointer, so a coroutine fetches
 * it anew through Screen(run) after a wait. Two means stop old steps: cancellation sources end
 * waits for the player, and the run number makes a step waking from a plain delay find no screen.
 */
#include "game/play/GameGuideManager.h"

#include <string>

#include "framework/core/App.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/core/LogKit.h"
#include "game/data/Define.h"
#include "game/data/PlayerDataManager.h"

namespace Marigold {

using Engine::OperationCanceled;

void GameGuideManager::Dispose() {
  CancelAll();
  _screen = nullptr;
  ++_run;
  _currentGuideStep = 0;
  _isGuideComplete = true;
}

bool GameGuideManager::IsTutorialLevel() {
  return !Loom::App::GetData<bool>(Define::Const::ISCHECKMODE) &&
         PlayerDataManager::Instance().CurrMainlineLevel() == 1;
}

// Ending the old run comes first, then the new screen and run number are set. If run 4 is still in
// a delay when run 5 starts, Screen(4) gives null and that step returns without touching the new
// screen.
void GameGuideManager::TryTriggerTutorial(IGuideScreen& screen) {
  CancelAll();
  _screen = &screen;
  ++_run;
  _currentGuideStep = 0;  // a new run always begins at step 1
  if (!IsTutorialLevel()) {
    _isGuideComplete = true;
    return;
  }
  // A cancelled source stays cancelled, so each run needs fresh ones before step 1 takes its
  // token. With the old ones the first wait would end at once.
  for (auto& source : _sources) source = Engine::CancellationSource();
  _isGuideComplete = false;
  ChangeGuideStep(1);
}

// A screen that is no longer the registered one is ignored. If a new screen has already taken
// over, the late closing of the old one must not stop its guide. The registered screen has to call
// this before it is destroyed, as the pointer here is not owning.
void GameGuideManager::ScreenClosed(IGuideScreen& screen) {
  if (_screen != &screen) return;
  CancelAll();
  _screen = nullptr;
  ++_run;
}

void GameGuideManager::CancelAll() {
  for (auto& source : _sources) source.Cancel();
}

IGuideScreen* GameGuideManager::Screen(std::uint64_t run) const { return run == _run ? _screen : nullptr; }

bool GameGuideManager::IsCanSelectPatchItemCell() const { return !IsTutorialLevel() || _currentGuideStep > 2; }

void GameGuideManager::ChangeGuideStep(int step) {
  // Repeating the current step does nothing. Both branches of step 4 can end on the same found
  // patch, and the second request for step 5 must not start that step twice.
  if (step == _currentGuideStep) return;
  _currentGuideStep = step;
  IGuideScreen* screen = _screen;
  if (!screen) return;
  Loom::LogKit::I("GameGuideManager: step " + std::to_string(step));
  // Everything is locked and both raised layers are reset first, so each step starts from the same
  // state and opens just what it needs.
  screen->SetLockClick(true, true);
  screen->SetLockZoom(true, true);
  screen->SetLockReset(true, true);
  screen->TryResetHintsLayer();
  screen->TryResetScrollLayer();
  const std::uint64_t run = _run;
  switch (step) {
    case 1: GuideStep1(run).Forget(); break;
    case 2:
      _sources[Step1].Cancel();
      GuideStep2(run).Forget();
      break;
    case 3:
      _sources[Step2].Cancel();
      GuideStep3(run).Forget();
      break;
    case 4:
      _sources[Step3].Cancel();
      GuideStep4(run).Forget();
      break;
    case 5:
      // Step 4 has two branches under three sources. All are cancelled, since the branch that did
      // not finish is still waiting.
      _sources[Step41].Cancel();
      _sources[Step42].Cancel();
      _sources[Step43].Cancel();
      GuideStep5(run).Forget();
      break;
    case LastStep:
      _sources[Step5].Cancel();
      GuideStep6();
      break;
    default: Loom::LogKit::W("GameGuideManager: no step " + std::to_string(step)); break;
  }
}

Engine::Task<void> GameGuideManager::GuideStep1(std::uint64_t run) {
  if (IGuideScreen* screen = Screen(run)) screen->SetHintsShow(false);
  // This delay takes no token, so it runs out even when the screen has gone. Hence the screen is
  // looked up again afterwards.
  co_await Engine::Delay(ShortWait);
  IGuideScreen* screen = Screen(run);
  if (!screen) co_return;
  screen->OnHintClick(false);
  // Set again after the hint flow, so that these locks hold whatever that flow did to them.
  screen->SetLockClick(true, true);
  screen->SetLockZoom(true, true);
  try {
    auto removed = screen->AwaitPatchRemoved(Token(Step1));
    co_await std::move(removed);
  } catch (const OperationCanceled&) {
    co_return;
  }
  if (Screen(run)) ChangeGuideStep(2);
}

// Zooming as a whole is unlocked, but scaling and the vertical axis stay locked, which leaves a
// horizontal drag.
Engine::Task<void> GameGuideManager::GuideStep2(std::uint64_t run) {
  co_await Engine::Delay(ShortWait);
  IGuideScreen* screen = Screen(run);
  if (!screen) co_return;
  screen->OnDragMove();
  screen->SetLockZoom(false, true);
  screen->SetLockZoomOnly(true, true);
  screen->SetLockDragXY(false, true, true);
  try {
    auto dragged = screen->AwaitDragMove(Token(Step2));
    co_await std::move(dragged);
  } catch (const OperationCanceled&) {
    co_return;
  }
  // The lesson stays up for another second after the drag begins. The player may leave in that
  // time, so the screen is fetched once more.
  co_await Engine::Delay(LongWait);
  screen = Screen(run);
  if (!screen) co_return;
  screen->OnDragMoveEnd();
  screen->SetLockZoom(true, true);
  ChangeGuideStep(3);
}

// Undoes the partial locks of step 2: scaling and both axes are released, while the overall zoom
// lock stays on.
Engine::Task<void> GameGuideManager::GuideStep3(std::uint64_t run) {
  co_await Engine::Delay(ShortWait);
  IGuideScreen* screen = Screen(run);
  if (!screen) co_return;
  screen->OnHintClick(false);
  screen->SetLockZoom(true, true);
  screen->SetLockZoomOnly(false, true);
  screen->SetLockDragXY(false, false, true);
  try {
    auto removed = screen->AwaitPatchRemoved(Token(Step3));
    co_await std::move(removed);
  } catch (const OperationCanceled&) {
    co_return;
  }
  if (Screen(run)) ChangeGuideStep(4);
}

// Starts both branches side by side, and whichever sees its patch found first moves the guide on.
// A player who taps without zooming finishes the tap branch, and the zoom wait is then cancelled.
Engine::Task<void> GameGuideManager::GuideStep4(std::uint64_t run) {
  co_await Engine::Delay(ShortWait);
  IGuideScreen* screen = Screen(run);
  if (!screen) co_return;
  screen->TriggerZoomTutorial();
  GuideStepZoom3(run).Forget();
  GuideStepClick3(run).Forget();
}

// Step 4's zoom branch: a zoom-in, the zoom lesson's next part, then a found patch.
Engine::Task<void> GameGuideManager::GuideStepZoom3(std::uint64_t run) {
  IGuideScreen* screen = Screen(run);
  if (!screen) co_return;
  try {
    auto zoomed = screen->AwaitZoomPatchItem(Token(Step41));
    co_await std::move(zoomed);
    screen = Screen(run);
    if (!screen) co_return;
    screen->OnTutorialZoom();
    auto removed = screen->AwaitPatchRemoved(Token(Step42));
    co_await std::move(removed);
  } catch (const OperationCanceled&) {
    co_return;
  }
  if (Screen(run)) ChangeGuideStep(5);
}

// Step 4's tap branch: a found patch without zooming first.
Engine::Task<void> GameGuideManager::GuideStepClick3(std::uint64_t run) {
  IGuideScreen* screen = Screen(run);
  if (!screen) co_return;
  try {
    auto removed = screen->AwaitPatchRemoved(Token(Step43));
    co_await std::move(removed);
  } catch (const OperationCanceled&) {
    co_return;
  }
  if (Screen(run)) ChangeGuideStep(5);
}

// Brings back the hints button that step 1 had hidden and lifts it to the guide's layer before
// waiting for a patch.
Engine::Task<void> GameGuideManager::GuideStep5(std::uint64_t run) {
  IGuideScreen* screen = Screen(run);
  if (!screen) co_return;
  screen->SetHintsShow(true);
  screen->PlayHintsEnterAnimation();
  screen->SetHintsLayer();
  try {
    auto removed = screen->AwaitPatchRemoved(Token(Step5));
    co_await std::move(removed);
  } catch (const OperationCanceled&) {
    co_return;
  }
  if (Screen(run)) ChangeGuideStep(LastStep);
}

// The last step waits for nothing. The guide counts as complete as soon as it is reached.
void GameGuideManager::GuideStep6() {
  if (_screen) _screen->SetScrollLayer();
  _isGuideComplete = true;
}

// Without storage the guide counts as not done, as it does when the key has never been written.
bool GameGuideManager::GetOrSetHintsRewardGuideComplete() {
  auto* storage = Loom::App::LocalStorage();
  return storage && storage->GetData(HINTS_REWARD_GUIDE, 0) == 1;
}

void GameGuideManager::GetOrSetHintsRewardGuideComplete(bool complete) {
  if (auto* storage = Loom::App::LocalStorage()) {
    storage->SetData(HINTS_REWARD_GUIDE, complete ? 1 : 0);
    storage->Save();
  }
}

}  // namespace Marigold
