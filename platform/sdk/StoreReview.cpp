/*
 * Simulates the two-step review flow: a request hands out a numbered info, and a launch uses that
 * info up. Both decide their result, and read the knobs for it, when called; the delayed delivery
 * just reports it. The id counter and the set of launched ids share one per-epoch state, so
 * numbering restarts after a test reset.
 */
#include "platform/sdk/StoreReview.h"

#include <set>

#include "platform/sdk/StandIn.h"

namespace Engine::Sdk {
namespace {

struct State {
  int lastId = 0;
  std::set<int> launched;
};

}  // namespace

void StoreReview::RequestReviewFlow(InfoCallback onDone) {
  Journal::Record(kSdk, "RequestReviewFlow");
  int error = static_cast<int>(Knob(kSdk, "request_error", 0));
  std::shared_ptr<const ReviewInfo> info;
  // Pre-increment makes the first id 1, which leaves 0 free to mean a null info in the launch
  // journal. A failed request uses no id and delivers null.
  if (error == NoError) info = std::make_shared<const ReviewInfo>(ReviewInfo{++EpochState<State>().lastId});
  Deliver(Knob(kSdk, "request_delay", 0.1), [onDone = std::move(onDone), error, info] {
    if (onDone) onDone(error, info);
  });
}

void StoreReview::LaunchReviewFlow(std::shared_ptr<const ReviewInfo> info, LaunchCallback onDone) {
  Journal::Record(kSdk, "LaunchReviewFlow", {{"info", info ? info->id : 0}});
  int error = static_cast<int>(Knob(kSdk, "launch_error", 0));
  // The insert both tests and marks the id: launching id 1 twice gives InvalidRequest (-3) the
  // second time, overriding the knob. An info is used up even when "launch_error" makes its launch
  // fail.
  if (!info || !EpochState<State>().launched.insert(info->id).second) error = InvalidRequest;
  Deliver(Knob(kSdk, "launch_delay", 0.5), [onDone = std::move(onDone), error] {
    if (onDone) onDone(error);
  });
}

std::string StoreReview::ErrorText(int errorCode) {
  switch (errorCode) {
    case NoError: return "NO_ERROR";
    case ApiNotAvailable: return "API_NOT_AVAILABLE";
    case StoreNotFound: return "STORE_NOT_FOUND";
    case InvalidRequest: return "INVALID_REQUEST";
    case InternalError: return "INTERNAL_ERROR";
    default: return "ERROR_" + std::to_string(errorCode);
  }
}

}  // namespace Engine::Sdk
