#pragma once
// Stand-in of the Corvane header-bidding SDK. A bid request answers once, after the knob
// "stand_ins.corvane.bid_delay" (0.3 s), with a bid or an error: scripted per kind by a test, else
// a bid when the knob "fill" (true) is set and the network is reachable.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine::Sdk {

struct BidResponse {
  std::string slotId;
  int width = 0;
  int height = 0;
  double price = 0;  // US dollars per thousand impressions
  nlohmann::json ToJson() const;
};

struct BidError {
  int code = 0;
  std::string message;
  nlohmann::json ToJson() const;
};

enum class BidKind { Banner, Video };

class BidRequest {
 public:
  using Callback = std::function<void(const std::optional<BidResponse>&, const std::optional<BidError>&)>;

  BidRequest(BidKind kind, int width, int height, std::string slotId);
  BidKind Kind() const { return _kind; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::string& SlotId() const { return _slotId; }

  // Starts the request; the callback runs once on the main thread.
  void Fetch(Callback callback);
  // Drops the answer of a request still under way.
  void DestroyFetchManager();

 private:
  BidKind _kind;
  int _width;
  int _height;
  std::string _slotId;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class Corvane {
 public:
  static void Initialize(const std::string& appId);
  // The mediation SDK that consumes the bids.
  static void DeclareConsumer(const std::string& network);
  static void SetLogging(bool enabled);
  static std::shared_ptr<BidRequest> BannerRequest(int width, int height, std::string slotId);
  static std::shared_ptr<BidRequest> VideoRequest(int width, int height, std::string slotId);

  // Tests: the outcomes of the next requests of a kind (true: a bid), used before the knobs.
  static void ScriptBids(BidKind kind, std::vector<bool> outcomes);
};

}  // namespace Engine::Sdk
