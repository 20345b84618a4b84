#pragma once
// The guided first mainline level: six steps, each preparing the play screen, showing one lesson
// (a free hint, a drag of the picture, another hint, a zoom or a tap, the hints button) and
// waiting for the player before it moves on. While it runs only the patch it points at can be
// collected and the play screen's locks follow it. It also keeps the home screen's hint-reward
// guide flag ("HINTS_REWARD_GUIDE" in local storage).
//
// The play screen implements IGuideScreen, calls TryTriggerTutorial(*this) once its set-up is done
// and ScreenClosed(*this) when it goes; a step whose screen has gone ends quietly.
#include <array>
#include <cstdint>

#include "framework/core/Singleton.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"

namespace Marigold {

// What the guide drives on the play screen. Every lock here is called with its ignore-guide flag.
class IGuideScreen {
 public:
  virtual ~IGuideScreen() = default;
  // The play screen's hints-shown flag.
  virtual void SetHintsShow(bool isShow) = 0;
  // The hint flow; free on the tutorial level.
  virtual void OnHintClick(bool isCost) = 0;
  virtual void SetLockClick(bool isLock, bool isIgnoreGuide) = 0;
  virtual void SetLockZoom(bool isLock, bool isIgnoreGuide) = 0;
  virtual void SetLockReset(bool isLock, bool isIgnoreGuide) = 0;
  virtual void SetLockZoomOnly(bool isLock, bool isIgnoreGuide) = 0;
  virtual void SetLockDragXY(bool lockX, bool lockY, bool isIgnoreGuide) = 0;
  // The hints button and the tray join or leave the guide's top layer.
  virtual void SetHintsLayer() = 0;
  virtual void TryResetHintsLayer() = 0;
  virtual void SetScrollLayer() = 0;
  virtual void TryResetScrollLayer() = 0;
  // The drag demonstration and the zoom lesson.
  virtual void OnDragMove() = 0;
  virtual void OnDragMoveEnd() = 0;
  virtual void TriggerZoomTutorial() = 0;
  virtual void OnTutorialZoom() = 0;
  virtual void PlayHintsEnterAnimation() = 0;
  // What the guide overlays also ask of the screen: the hints and settings buttons slide out, the
  // board zooms back to its start (not awaited), a drag of the tray stops.
  virtual void PlayHintsExitAnimation() = 0;
  virtual Engine::Task<void> ResetZoom() = 0;
  virtual void CancelScrollRectDragging() = 0;
  // One-shot waits: the next found patch leaves the tray, the player drags the picture, the player
  // zooms in. Each throws Engine::OperationCanceled when its token is cancelled first.
  virtual Engine::Task<void> AwaitPatchRemoved(Engine::CancellationToken token) = 0;
  virtual Engine::Task<void> AwaitDragMove(Engine::CancellationToken token) = 0;
  virtual Engine::Task<void> AwaitZoomPatchItem(Engine::CancellationToken token) = 0;
};

class GameGuideManager : public Loom::Singleton<GameGuideManager> {
 public:
  static constexpr const char* HINTS_REWARD_GUIDE = "HINTS_REWARD_GUIDE";
  static constexpr int LastStep = 6;
  static constexpr double ShortWait = 0.5, LongWait = 1.0;  // seconds

  void Dispose() override;

  // Not in check mode, and the current mainline level (not the level played) is 1.
  static bool IsTutorialLevel();
  // Starts the guide from step 1 on the tutorial level; elsewhere the guide is complete.
  void TryTriggerTutorial(IGuideScreen& screen);
  // The play screen goes: cancels every wait; a step in a plain delay ends quietly. The guide stays
  // incomplete, so the next start of the tutorial level runs it again from step 1.
  void ScreenClosed(IGuideScreen& screen);
  void ChangeGuideStep(int step);
  // Tray cells may be selected outside the tutorial level and on it from step 3 on.
  bool IsCanSelectPatchItemCell() const;

  bool IsGuideComplete() const { return _isGuideComplete; }
  // The play screen of the running level, or null.
  IGuideScreen* CurrentScreen() const { return _screen; }
  int CurrentGuideStep() const { return _currentGuideStep; }

  static bool GetOrSetHintsRewardGuideComplete();
  static void GetOrSetHintsRewardGuideComplete(bool complete);

 private:
  enum Source { Step1, Step2, Step3, Step41, Step42, Step43, Step5, SourceCount };

  Engine::Task<void> GuideStep1(std::uint64_t run);
  Engine::Task<void> GuideStep2(std::uint64_t run);
  Engine::Task<void> GuideStep3(std::uint64_t run);
  Engine::Task<void> GuideStep4(std::uint64_t run);
  Engine::Task<void> GuideStepZoom3(std::uint64_t run);
  Engine::Task<void> GuideStepClick3(std::uint64_t run);
  Engine::Task<void> GuideStep5(std::uint64_t run);
  void GuideStep6();
  // The screen of this run, or null once it has gone or a new run began.
  IGuideScreen* Screen(std::uint64_t run) const;
  Engine::CancellationToken Token(Source source) const { return _sources[source].Token(); }
  void CancelAll();

  bool _isGuideComplete = true;
  int _currentGuideStep = 0;
  IGuideScreen* _screen = nullptr;
  std::uint64_t _run = 0;
  std::array<Engine::CancellationSource, SourceCount> _sources;
};

}  // namespace Marigold
