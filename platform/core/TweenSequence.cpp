/*
 * Lays tweens and callbacks out on a shared timeline, then plays that timeline by moving each
 * nested tween to its own place in it. The building methods all check Editable first, so the
 * layout is settled before the sequence starts; those that add a tween then adopt it and Place the
 * entry, while _lastStart remembers where Join goes. During play, Render turns loops into forward
 * and backward moves, and MoveTo passes each move on to the entries through Goto.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/TweenCore.h"

namespace Engine {
namespace {

// Negative, infinite and NaN times become 0, since a NaN start would break the ordering that Place
// searches by.
double SafeTime(double seconds, const char* what) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  LogWarning(std::string("Sequence::") + what + " was given a bad time; 0 is used");
  return 0;
}

}  // namespace

// ---- building ----------------------------------------------------------------------------------

bool SequenceCore::Editable(const char* what) const {
  // Callers test this before Adopt, so a refused call leaves the tween outside any sequence.
  if (!_killed && !IsNested() && !HasStarted()) return true;
  LogWarning(std::string("Sequence::") + what + " ignored: the sequence is dead, nested or already playing");
  return false;
}

bool SequenceCore::Adopt(const std::shared_ptr<TweenCore>& tween) {
  if (!tween) {
    LogWarning("an empty tween handle was added to a sequence");
    return false;
  }
  if (!tween->Nest(*this)) return false;
  // Without a target of its own, the sequence takes that of the first nested tween that has one.
  if (!Target() && tween->Target()) SetTarget(Ref<Node>(tween->Target()), tween->TargetId());
  return true;
}

void SequenceCore::Place(double start, std::shared_ptr<TweenCore> tween, TweenCallback callback, bool atFront) {
  // The length only grows: a 3 s tween placed at 2 in a 4 s sequence makes it 5 s.
  _duration = std::max(_duration, start + (tween ? tween->FullDuration() : 0));
  // upper_bound lands behind entries with the same start, so ties play in the order they were
  // added.
  auto at = atFront ? _entries.begin()
                    : std::upper_bound(_entries.begin(), _entries.end(), start,
                                       [](double s, const Entry& e) { return s < e.start; });
  Entry entry;
  entry.start = start;
  entry.tween = std::move(tween);
  entry.callback = std::move(callback);
  _entries.insert(at, std::move(entry));
}

void SequenceCore::Shift(double seconds) {
  for (auto& e : _entries) e.start += seconds;
  _duration += seconds;
}

void SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
  if (!Editable("Append") || !Adopt(tween)) return;
  // Taken before Place lengthens the sequence. Appending 1 s and 2 s tweens, then joining a 3 s
  // one, gives starts 0, 1 and 1 and a length of 4.
  _lastStart = _duration;
  Place(_duration, tween, nullptr);
}

void SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
  if (!Editable("Join") || !Adopt(tween)) return;
  Place(_lastStart, tween, nullptr);
}

void SequenceCore::Insert(double time, const std::shared_ptr<TweenCore>& tween) {
  if (!Editable("Insert") || !Adopt(tween)) return;
  _lastStart = SafeTime(time, "Insert");
  Place(_lastStart, tween, nullptr);
}

void SequenceCore::Prepend(const std::shared_ptr<TweenCore>& tween) {
  if (!Editable("Prepend") || !Adopt(tween)) return;
  Shift(tween->FullDuration());
  _lastStart = 0;
  // Goes to the very front, because after a zero-length shift other entries may still start at 0.
  Place(0, tween, nullptr, true);
}

void SequenceCore::AppendInterval(double seconds) {
  if (!Editable("AppendInterval")) return;
  // A Join after this starts together with the interval, not behind it.
  _lastStart = _duration;
  _duration += SafeTime(seconds, "AppendInterval");
}

void SequenceCore::PrependInterval(double seconds) {
  if (!Editable("PrependInterval")) return;
  Shift(SafeTime(seconds, "PrependInterval"));
  _lastStart = 0;
}

void SequenceCore::AppendCallback(TweenCallback callback) {
  if (!Editable("AppendCallback")) return;
  _lastStart = _duration;
  Place(_duration, nullptr, std::move(callback));
}

void SequenceCore::InsertCallback(double time, TweenCallback callback) {
  if (!Editable("InsertCallback")) return;
  _lastStart = SafeTime(time, "InsertCallback");
  Place(_lastStart, nullptr, std::move(callback));
}

// ---- playing -----------------------------------------------------------------------------------

void SequenceCore::Render(int prevLoop, double prevLocal, int loop, double local, const TweenStep& step) {
  const double length = _duration;
  const bool yoyo = _loopType == LoopType::Yoyo;
  // Where the playhead of loop l stands `x` seconds into it.
  auto at = [&](int l, double x) { return yoyo && l % 2 == 1 ? length - x : x; };
  // Silent move: starts nothing and fires nothing, but re-arms callbacks on the way back.
  const TweenStep rewind{false, false, false};
  if (loop == prevLoop) {
    MoveTo(at(prevLoop, prevLocal), at(loop, local), step);
    return;
  }
  if (loop < prevLoop) {  // sent back (restart): rewind, then play up to the new place
    MoveTo(at(prevLoop, prevLocal), 0, rewind);
    if (!_killed) MoveTo(0, at(loop, local), step);
    return;
  }
  MoveTo(at(prevLoop, prevLocal), at(prevLoop, length), step);
  for (int l = prevLoop + 1; l <= loop && !_killed; ++l) {
    // A yoyo needs no rewind, as each loop begins where the last one ended.
    if (!yoyo) MoveTo(length, 0, rewind);
    if (!_killed) MoveTo(at(l, 0), at(l, l == loop ? local : length), step);
  }
}

void SequenceCore::MoveTo(double from, double to, const TweenStep& step) {
  const bool forward = to >= from;
  const TweenStep inner{step.allowStart && forward, step.nestedCallbacks, step.nestedCallbacks};
  auto visit = [&](Entry& e) {
    if (e.tween) {
      TweenCore& tween = *e.tween;
      double t = std::clamp(to - e.start, 0.0, tween.FullDuration());
      // A tween resting at 0 when the playhead reaches its start has no distance to move, yet must
      // still be started.
      bool mayStart = !tween.StartupDone() && inner.allowStart && to >= e.start;
      if (t != tween.Position() || mayStart) tween.Goto(t, inner);
    } else if (forward) {
      if (!e.fired && e.start <= to) {
        e.fired = true;
        if (step.nestedCallbacks) Fire(e.callback, "sequence");
      }
    } else if (e.start > to || to <= 0) {
      e.fired = false;  // fires again when the playhead passes it forward
    }
  };
  if (forward) {
    for (auto& e : _entries) {
      visit(e);
      if (_killed) return;
    }
  } else {
    // Latest first, so where tweens share a value the earliest one writes last.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
      visit(*it);
      if (_killed) return;
    }
  }
}

void SequenceCore::OnKilled() {
  for (auto& e : _entries)
    if (e.tween) e.tween->KillNow();
}

// Kept apart from OnKilled because MoveTo may still be walking the entries when a callback kills
// the sequence.
void SequenceCore::Release() { _entries.clear(); }

}  // namespace Engine
