#pragma once
// Starts the social SDK and reports ad impressions to it.
#include "framework/core/Singleton.h"

namespace Third {

class QuillMgr : public Loom::Singleton<QuillMgr> {
 public:
  bool isInitialized = false;

  void Start();
  void InitCallback();
  // The game's time stands still while the SDK covers it.
  void OnHideStage(bool isGameShown);
  void LogAdImpression(float value);

  void ResetForTests() { isInitialized = false; }

 private:
  friend class Loom::Singleton<QuillMgr>;
  QuillMgr() = default;
};

}  // namespace Third
