/*
 * Answers bid requests without a real network: the outcome is settled when Fetch is called,
 * recorded in the journal, and handed to the callback after a delay. Scripted outcomes wait in one
 * queue per kind, in state shared by all requests. Each request carries a shared flag that lets at
 * most one answer through.
 */
#include "platform/sdk/Corvane.h"

#include <deque>

#include "platform/sdk/Network.h"
#include "platform/sdk/StandIn.h"

namespace Engine::Sdk {
namespace {

constexpr const char* kSdk = "corvane";

struct State {
  std::deque<bool> banner;
  std::deque<bool> video;
};

State& Current() { return EpochState<State>(); }

// Takes the oldest scripted outcome first and looks at the knob and the network only when that
// kind's queue is empty. With {true, false} scripted for video, two video fetches give a bid and
// then an error even while offline.
bool NextOutcome(BidKind kind) {
  auto& script = kind == BidKind::Banner ? Current().banner : Current().video;
  if (!script.empty()) {
    bool outcome = script.front();
    script.pop_front();
    return outcome;
  }
  return KnobBool(kSdk, "fill", true) && Network::IsReachable();
}

}  // namespace

nlohmann::json BidResponse::ToJson() const {
  return {{"slot", slotId}, {"width", width}, {"height", height}, {"price", price}};
}

nlohmann::json BidError::ToJson() const { return {{"code", code}, {"message", message}}; }

BidRequest::BidRequest(BidKind kind, int width, int height, std::string slotId)
    : _kind(kind), _width(width), _height(height), _slotId(std::move(slotId)) {}

void BidRequest::Fetch(Callback callback) {
  bool fill = NextOutcome(_kind);
  Journal::Record(kSdk, "Fetch",
                  {{"kind", _kind == BidKind::Banner ? "banner" : "video"},
                   {"width", _width},
                   {"height", _height},
                   {"slotId", _slotId},
                   {"fill", fill}});
  BidResponse response{_slotId, _width, _height, Knob(kSdk, "price", 1.5)};
  // The closure holds the flag itself and not the request, so the answer still arrives if the
  // request object is gone by then. Clearing the flag before the callback means a second Fetch on
  // the same request is journaled and uses up an outcome, but gets no answer.
  Deliver(Knob(kSdk, "bid_delay", 0.3), [alive = _alive, callback = std::move(callback), fill, response] {
    if (!*alive) return;
    *alive = false;
    if (fill)
      callback(response, std::nullopt);
    else
      callback(std::nullopt, BidError{204, "no bid"});
  });
}

void BidRequest::DestroyFetchManager() {
  Journal::Record(kSdk, "DestroyFetchManager", {{"slotId", _slotId}});
  *_alive = false;
}

void Corvane::Initialize(const std::string& appId) { Journal::Record(kSdk, "Initialize", {{"appId", appId}}); }

void Corvane::DeclareConsumer(const std::string& network) {
  Journal::Record(kSdk, "DeclareConsumer", {{"network", network}});
}

void Corvane::SetLogging(bool enabled) { Journal::Record(kSdk, "SetLogging", {{"enabled", enabled}}); }

std::shared_ptr<BidRequest> Corvane::BannerRequest(int width, int height, std::string slotId) {
  return std::make_shared<BidRequest>(BidKind::Banner, width, height, std::move(slotId));
}

std::shared_ptr<BidRequest> Corvane::VideoRequest(int width, int height, std::string slotId) {
  return std::make_shared<BidRequest>(BidKind::Video, width, height, std::move(slotId));
}

void Corvane::ScriptBids(BidKind kind, std::vector<bool> outcomes) {
  auto& script = kind == BidKind::Banner ? Current().banner : Current().video;
  script.insert(script.end(), outcomes.begin(), outcomes.end());
}

}  // namespace Engine::Sdk
