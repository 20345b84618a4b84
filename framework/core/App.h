#pragma once
// The application object: one component on a root object of the first scene. Its creation hook
// fixes the process-wide settings, creates the kits in one fixed order (CreateKits) and publishes
// each as a static accessor, then enters the launch procedure. Every frame it drives the kits;
// a pause flushes local storage; its destruction tears the kits down.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "framework/core/EventKit.h"
#include "framework/core/Fsm.h"
#include "framework/core/KitMaker.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/core/LogKit.h"
#include "framework/core/ObjectArray.h"
#include "framework/core/PoolKit.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

namespace Loom {

class ConfigKit;  // framework/core/ConfigKit.h
class AudioKit;   // framework/core/AudioKit.h
class NetKit;     // framework/net/NetKit.h

class App : public Engine::FieldComponent<App> {
 public:
  using Procedures = Fsm<App>;

  App() = default;
  explicit App(std::string startUpAppName) : startUpAppName(std::move(startUpAppName)) {}

  // The game's asset folder word ("Marigold"): the root template lives under
  // "Assets/" + startUpAppName + "/Bundles/Root/". Set by the scene ("startUpAppName").
  std::string startUpAppName;

  // The live application object, or null.
  static App* Instance();

  // The kits, null before start-up. Written only by App; after teardown they still hold the
  // torn-down kits.
  static LocalStorageKit* LocalStorage();
  static Procedures* Procedure();
  static PoolKit* Pool();
  static EventKit* Event();
  static ResKit* Res();
  static ConfigKit* Config();
  static UIKit* UI();
  static AudioKit* Audio();
  static LingoKit* Lingo();
  static HttpKit* Http();
  static MailKit* Mail();
  // The main and the sub socket connection: empty after start-up; whoever opens the game server's
  // connections publishes them here (SetNet), and NetManager uses them.
  static NetKit* Net();
  static NetKit* SubNet();
  static void SetNet(std::shared_ptr<NetKit> main, std::shared_ptr<NetKit> sub);

  // Shortcuts to App::Procedure().
  template <class T>
  static void ChangeProcedure(ObjectArray args = {}) {
    ChangeProcedure(Procedures::StateType::Of<T>(), std::move(args));
  }
  static void ChangeProcedure(const Procedures::StateType& type, ObjectArray args = {});
  template <class T>
  static T* GetProcedure() {
    return Procedure() ? Procedure()->GetState<T>() : nullptr;
  }
  template <class T>
  static T GetData(std::string_view key) {
    return Procedure() ? Procedure()->GetData<T>(key) : T{};
  }
  template <class T>
  static void SetData(std::string_view key, T value) {
    if (Procedure()) Procedure()->SetData(key, std::move(value));
  }

  // The procedure that start-up enters, with an empty argument array (the launcher).
  static void SetLaunchProcedure(std::optional<Procedures::StateType> type);
  // The logger that start-up installs; null (the default) installs a new DefaultLogger.
  static void SetStartUpLogger(std::shared_ptr<ILogger> logger);
  // The makers of the kits that live in the libraries above this one (see KitMaker.h); a kit
  // whose maker is null is absent. Set once before the application object is made.
  static void SetKitMakers(KitMakers makers);
  // Lets templates name the component "App".
  static void RegisterComponentType();

  std::string TypeName() const override { return "App"; }
  static auto FieldList() { return std::tuple{Engine::Field("startUpAppName", &App::startUpAppName)}; }

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void CreateKits(const std::shared_ptr<ILogger>& logger);
  void StartUp();
  bool IsTheInstance() const;
};

}  // namespace Loom
