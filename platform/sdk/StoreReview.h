#pragma once
// Stand-in of the store's in-app review service: a request for review info, then the launch of the
// review flow with that info. Both answer on the main thread after a delay, with an error code
// (0 = none). Knobs under "stand_ins.store_review": "request_delay" (0.1 s), "request_error" (0),
// "launch_delay" (0.5 s), "launch_error" (0). The journal records "RequestReviewFlow" and
// "LaunchReviewFlow" {"info": id}. Main thread only.
#include <functional>
#include <memory>
#include <string>

namespace Engine::Sdk {

class StoreReview {
 public:
  static constexpr const char* kSdk = "store_review";

  enum ErrorCode { NoError = 0, ApiNotAvailable = -1, StoreNotFound = -2, InvalidRequest = -3, InternalError = -100 };

  // A prepared review request; each one may be launched once.
  struct ReviewInfo {
    int id = 0;
  };
  using InfoCallback = std::function<void(int errorCode, std::shared_ptr<const ReviewInfo> info)>;
  using LaunchCallback = std::function<void(int errorCode)>;

  static void RequestReviewFlow(InfoCallback onDone);
  // A null info, or one launched before, answers InvalidRequest.
  static void LaunchReviewFlow(std::shared_ptr<const ReviewInfo> info, LaunchCallback onDone);

  static std::string ErrorText(int errorCode);
};

}  // namespace Engine::Sdk
