#include "services/analytics/QuillMgr.h"

#include "platform/core/Runtime.h"
#include "platform/sdk/Quill.h"
#include "services/analytics/Analytics.h"

namespace Third {

using Engine::Sdk::Quill;

void QuillMgr::Start() {
  if (Quill::IsInitialized())
    Quill::ActivateApp();
  else
    Quill::Init([] { Instance().InitCallback(); }, [](bool isGameShown) { Instance().OnHideStage(isGameShown); });
  isInitialized = true;
}

void QuillMgr::InitCallback() {
  if (!Quill::IsInitialized()) return;
  Quill::ActivateApp();
  Quill::SetAdvertiserIdCollectionEnabled(true);
  Quill::SetAutoLogAppEventsEnabled(true);
}

void QuillMgr::OnHideStage(bool isGameShown) {
  if (auto* runtime = Engine::Runtime::Current()) runtime->SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void QuillMgr::LogAdImpression(float value) {
  Params parameters{{Quill::ParameterCurrency, "USD"}};
  Quill::LogAppEvent("AdImpression", value, parameters.ToJson());
  AnalyticsMgr::AddLog("[Quill] eventName: AdImpression extras: " + Analytics::DictToString(parameters));
}

}  // namespace Third
