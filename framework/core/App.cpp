#include "framework/core/App.h"

#include "framework/core/ConfigKit.h"

#include <locale>
#include <optional>

#include <nlohmann/json.hpp>

#include "framework/core/AudioKit.h"
#include "framework/core/PermisionKit.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"

namespace Loom {
namespace {

struct Kits {
  Engine::Ref<App> instance;
  const App* owner = nullptr;  // the App that ran start-up (read also while it is being destroyed)
  std::unique_ptr<LocalStorageKit> localStorage;
  std::unique_ptr<App::Procedures> procedure;
  std::unique_ptr<PoolKit> pool;
  std::unique_ptr<EventKit> event;
  KitMakers makers;
  std::shared_ptr<ResKit> res;
  std::unique_ptr<ConfigKit> config;
  std::shared_ptr<UIKit> ui;
  std::unique_ptr<AudioKit> audio;
  std::shared_ptr<LingoKit> lingo;
  std::shared_ptr<HttpKit> http;
  std::shared_ptr<MailKit> mail;
  std::shared_ptr<NetKit> net;
  std::shared_ptr<NetKit> subNet;
  std::optional<App::Procedures::StateType> launchProcedure;
  std::shared_ptr<ILogger> startUpLogger;
};

// Kept for the life of the process (never destroyed, so no static destructor tears kits down
// after the engine is gone).
Kits& TheKits() {
  static Kits* kits = new Kits();
  return *kits;
}

}  // namespace

App* App::Instance() { return TheKits().instance.Get(); }
bool App::IsTheInstance() const { return TheKits().owner == this; }
LocalStorageKit* App::LocalStorage() { return TheKits().localStorage.get(); }
App::Procedures* App::Procedure() { return TheKits().procedure.get(); }
PoolKit* App::Pool() { return TheKits().pool.get(); }
EventKit* App::Event() { return TheKits().event.get(); }
ResKit* App::Res() { return TheKits().res.get(); }
ConfigKit* App::Config() { return TheKits().config.get(); }
UIKit* App::UI() { return TheKits().ui.get(); }
AudioKit* App::Audio() { return TheKits().audio.get(); }
LingoKit* App::Lingo() { return TheKits().lingo.get(); }
HttpKit* App::Http() { return TheKits().http.get(); }
MailKit* App::Mail() { return TheKits().mail.get(); }
NetKit* App::Net() { return TheKits().net.get(); }
NetKit* App::SubNet() { return TheKits().subNet.get(); }
void App::SetNet(std::shared_ptr<NetKit> main, std::shared_ptr<NetKit> sub) {
  TheKits().net = std::move(main);
  TheKits().subNet = std::move(sub);
}

void App::ChangeProcedure(const Procedures::StateType& type, ObjectArray args) {
  if (!Procedure()) {
    LogKit::E("App::ChangeProcedure before start-up");
    return;
  }
  Procedure()->ChangeState(type, std::move(args));
}

void App::SetLaunchProcedure(std::optional<Procedures::StateType> type) { TheKits().launchProcedure = std::move(type); }
void App::SetStartUpLogger(std::shared_ptr<ILogger> logger) { TheKits().startUpLogger = std::move(logger); }
void App::SetKitMakers(KitMakers makers) { TheKits().makers = makers; }
void App::RegisterComponentType() { Engine::ComponentRegistry::Register<App>("App"); }

void App::Awake() {
  if (App* live = Instance(); live && live != this) {
    Engine::LogError("a second App component is ignored; the first one owns the kits");
    return;
  }
  Engine::DontDestroyOnLoad(&Owner());
  if (auto* runtime = Engine::Runtime::Current()) runtime->SetTargetFrameRate(60);
  // Numbers are formatted and parsed with a decimal point, whatever the device language.
  std::locale::global(std::locale::classic());
  TheKits().instance = Engine::Ref<App>(this);
  TheKits().owner = this;

  auto logger = TheKits().startUpLogger ? TheKits().startUpLogger : std::make_shared<DefaultLogger>();
  LogKit::SetLogger(logger);
  CreateKits(logger);
  PermisionKit::RequestPushNotifications();
  StartUp();
}

namespace {

// Makes the kit with its maker (none without one), publishes it, then runs its initialising call.
template <class Kit>
void MakeKit(IKitMaker<Kit>* maker, std::shared_ptr<Kit>& slot, const std::shared_ptr<ILogger>& logger) {
  slot = maker ? maker->Make() : nullptr;
  if (slot) maker->Init(*slot, logger);
}

}  // namespace

// The one place that fixes the kits' creation order. Each kit is published before its
// initialising call, so that code run by the call finds it under App.
void App::CreateKits(const std::shared_ptr<ILogger>& logger) {
  auto& kits = TheKits();
  kits.localStorage = std::make_unique<LocalStorageKit>();
  kits.procedure = std::make_unique<Procedures>(this);
  kits.pool = std::make_unique<PoolKit>();
  kits.event = std::make_unique<EventKit>();
  // App::Res: ResKit, then ResKit::Init(logger) with this same logger object.
  MakeKit(kits.makers.res, kits.res, logger);
  // App::Config: ConfigKit.
  kits.config = std::make_unique<ConfigKit>();
  // App::Audio: AudioKit, then AudioKit::Init (restores volumes and mutes).
  kits.audio = std::make_unique<AudioKit>();
  kits.audio->Init();
  // App::UI: UIKit, then UIKit::Initialize.
  MakeKit(kits.makers.ui, kits.ui, logger);
  // App::Http: HttpKit.
  MakeKit(kits.makers.http, kits.http, logger);
  // App::Lingo: LingoKit, then ChangeLanguage(GetLanguageCodeBySystemLanguage()).
  MakeKit(kits.makers.lingo, kits.lingo, logger);
  // App::Mail: MailKit.
  MakeKit(kits.makers.mail, kits.mail, logger);
  // App::Net and App::SubNet stay empty.
}

void App::StartUp() {
  auto& launch = TheKits().launchProcedure;
  if (!launch) {
    Engine::LogWarning("App has no launch procedure to enter");
    return;
  }
  ChangeProcedure(*launch, {});
}

// Every frame: audio players, the current procedure, the queued events, the back key.
void App::Update() {
  if (!IsTheInstance()) return;
  if (auto* audio = Audio()) audio->Update();
  if (auto* procedure = Procedure()) procedure->Update();
  if (auto* event = Event()) event->Update();
  if (auto* ui = UI(); ui && TheKits().makers.ui) TheKits().makers.ui->Update(*ui);
}

void App::OnApplicationPause(bool pause) {
  if (!IsTheInstance()) return;
  if (auto* storage = LocalStorage()) storage->OnApplicationPause(pause);
}

// The engine has no crash-report capture to switch off.
void App::OnApplicationQuit() {}

// Teardown, in this order: audio, pools, local storage (flushed), procedures, config tables,
// resources. The event bus, UI, HTTP, localisation and mail get no teardown.
void App::OnDestroy() {
  if (!IsTheInstance()) return;
  TheKits().owner = nullptr;
  if (auto* audio = Audio()) audio->Destroy();
  if (auto* pool = Pool()) pool->Destroy();
  if (auto* storage = LocalStorage()) storage->Destroy();
  if (auto* procedure = Procedure()) procedure->Destroy();
  if (auto* config = Config()) config->Destroy();
  if (auto* res = Res(); res && TheKits().makers.res) TheKits().makers.res->Destroy(*res);
}

}  // namespace Loom
