#pragma once
// How the application object makes and drives the kits of the framework libraries above this one
// (resources, views, localisation, HTTP, mail). Each of those kits offers its maker
// (ResKit::Maker(), UIKit::Maker(), ...); the program hands the makers to App once, before the
// application object is made (App::SetKitMakers), and App runs them at the kits' places in its
// start-up, frame and teardown orders. A kit without a maker stays absent.
#include <memory>

#include "framework/core/LogKit.h"

namespace Loom {

class ResKit;    // framework/res/ResKit.h
class UIKit;     // framework/ui/UIKit.h
class LingoKit;  // framework/ui/LingoKit.h
class HttpKit;   // framework/net/HttpKit.h
class MailKit;   // framework/net/MailKit.h

template <class Kit>
class IKitMaker {
 public:
  virtual ~IKitMaker() = default;
  virtual std::shared_ptr<Kit> Make() = 0;
  // The kit's initialising call, right after App has published it; `logger` is the start-up logger.
  virtual void Init(Kit&, const std::shared_ptr<ILogger>& /*logger*/) {}
  // Every frame, last (the UI kit's back key).
  virtual void Update(Kit&) {}
  // At teardown, last (the resource kit).
  virtual void Destroy(Kit&) {}
};

// The maker of a kit that needs no initialising call: it only constructs the kit.
template <class Kit>
class PlainKitMaker : public IKitMaker<Kit> {
 public:
  std::shared_ptr<Kit> Make() override { return std::make_shared<Kit>(); }
};

struct KitMakers {
  IKitMaker<ResKit>* res = nullptr;
  IKitMaker<UIKit>* ui = nullptr;
  IKitMaker<HttpKit>* http = nullptr;
  IKitMaker<LingoKit>* lingo = nullptr;
  IKitMaker<MailKit>* mail = nullptr;
};

}  // namespace Loom
