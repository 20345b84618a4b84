#pragma once
// Where the game's data hands analytics user properties to the outside services. The services
// install their sink when they start (ThirdSDK::Initialize); until then values are dropped, as the
// analytics service itself drops them before it has started.
#include <string>

namespace Marigold {

class IUserPropertySink {
 public:
  virtual ~IUserPropertySink() = default;
  virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;

  // Installs the sink (null removes it); the caller keeps it alive while installed.
  static void Install(IUserPropertySink* sink);
};

// The property to the installed sink, or nowhere while none is installed.
void SetUserProperty(const std::string& key, const std::string& value);

}  // namespace Marigold
