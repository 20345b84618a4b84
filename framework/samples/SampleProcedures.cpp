#include "framework/samples/SampleProcedures.h"

#include <stdexcept>
#include <string>

#include "framework/core/AudioKit.h"
#include "framework/core/ConfigKit.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/core/LogKit.h"
#include "framework/net/Gateway.h"
#include "framework/res/ConfigLoader.h"
#include "framework/res/ResKit.h"
#include "framework/samples/SceneBehaviours.h"
#include "platform/core/Node.h"
#include "platform/core/Numbers.h"
#include "platform/core/Template.h"
#include "platform/ui/Input.h"

namespace Marigold {
namespace {

using Engine::Input;
using Engine::KeyCode;
using Loom::LogKit;

Loom::ResKit& Res() {
  auto* res = Loom::App::Res();
  if (!res) throw std::runtime_error("the samples need the resource kit");
  return *res;
}

// A copy of the loaded template at the world position.
Engine::Task<std::shared_ptr<Engine::Node>> LoadTemplate(const char* path) {
  auto load = Res().LoadAssetAsync<Engine::Node>(path, "battle");
  auto templ = co_await std::move(load);
  if (!templ) throw std::runtime_error(std::string("cannot load ") + path);
  co_return templ;
}

void Place(const Engine::Node& templ, Engine::Vec3 position) {
  Engine::Instantiate(templ)->Rect().SetPosition(position);
}

}  // namespace

void ProcedureAudioTest::OnUpdate() {
  FsmState::OnUpdate();
  if (!Input::GetKeyDown(KeyCode::A)) return;
  if (auto* audio = Loom::App::Audio()) audio->PlaySound(kSound, Loom::SoundType::UI, false);
}

void ProcedureConfigTest::OnEnter(const Loom::ObjectArray& args) {
  FsmState::OnEnter(args);
  auto* storage = Loom::App::LocalStorage();
  if (!storage) return;
  storage->SetData("test001", "this is string");
  storage->SetData("test002", 988);
  storage->SetData("test003", 666.666f);
  storage->Save();
  LogKit::E(storage->GetData("test001", ">>>"));
}

void ProcedureConfigTest::OnUpdate() {
  FsmState::OnUpdate();
  auto* storage = Loom::App::LocalStorage();
  if (!storage) return;
  if (Input::GetKeyDown(KeyCode::A))
    for (int i = 0; i < 20; ++i) storage->SetData("test" + Engine::FormatInt(i), i);
  if (Input::GetKeyDown(KeyCode::B)) storage->UploadStorage().Forget();
  if (Input::GetKeyDown(KeyCode::C)) storage->CheckRemoteStorage().Forget();
  if (Input::GetKeyDown(KeyCode::D)) LogKit::E(Engine::FormatInt(storage->GetData("test15", -1)));
  if (Input::GetKeyDown(KeyCode::R)) {
    if (Loom::Gateway::GetGateway(""))
      Loom::Gateway::UpdateStorageToken().Forget();
    else
      LogKit::E("no gateway record to refresh the token of");
  }
}

Engine::Task<void> ProcedureConfigTest::LoadAllConfig() {
  auto* config = Loom::App::Config();
  if (!config) throw std::runtime_error("the samples need the config kit");
  Loom::ConfigLoader loader(*config);
  auto load = loader.LoadConfig<SkillTable>(kSkillTable);
  co_await std::move(load);
  LogBuffs(config->GetTableItem<SkillTable, SkillTableItem>(1001).get());
}

void ProcedureConfigTest::LogBuffs(const SkillTableItem* row) {
  if (!row) return;
  for (int buff : row->Buff) LogKit::E(Engine::FormatInt(buff));
}

void ProcedureEmptySceneTest::OnEnter(const Loom::ObjectArray& args) {
  FsmState::OnEnter(args);
  LoadScene().Forget();
}

Engine::Task<void> ProcedureEmptySceneTest::LoadScene() {
  auto load = Res().LoadSceneAsync(kScene, Engine::Assets::LoadSceneMode::Single, false, 100);
  Engine::Scene* loaded = co_await std::move(load);
  if (!loaded) throw std::runtime_error(std::string("cannot load ") + kScene);
  LogKit::I("空场景加载完毕");
  Res().ReleaseAsset("battle");
}

void ProcedureEmptySceneTest::OnUpdate() {
  FsmState::OnUpdate();
  if (Input::GetKeyDown(KeyCode::A)) Loom::App::ChangeProcedure<ProcedureSceneTest>();
}

void ProcedureSceneTest::OnEnter(const Loom::ObjectArray& args) {
  FsmState::OnEnter(args);
  LogKit::E("Enter SceneTest...");
  LoadBattle().Forget();
}

Engine::Task<void> ProcedureSceneTest::LoadBattle() {
  // A raw text that names no real asset; its text is not used.
  auto text = Res().LoadRawTextAsync("path", "tag");
  co_await std::move(text);

  auto scene = Res().LoadSceneAsync(kScene, Engine::Assets::LoadSceneMode::Additive, false, 100);
  Engine::Scene* loaded = co_await std::move(scene);
  if (!loaded) throw std::runtime_error(std::string("cannot load ") + kScene);
  LogKit::I("场景加载完毕");
  Res().ReleaseAsset("empty");

  auto enemyLoad = LoadTemplate(kEnemy);
  auto enemy = co_await std::move(enemyLoad);
  std::uniform_real_distribution<float> x(-2.5f, 2.5f), y(-3.5f, 5.5f);
  for (int i = 0; i < 10; ++i) Place(*enemy, {x(_random), y(_random), 0});

  auto playerLoad = LoadTemplate(kPlayer);
  auto player = co_await std::move(playerLoad);
  Place(*player, {0, 0, 0});
}

void ProcedureSceneTest::OnUpdate() {
  FsmState::OnUpdate();
  if (Input::GetKeyDown(KeyCode::A)) Loom::App::ChangeProcedure<ProcedureEmptySceneTest>();
}

std::optional<Loom::App::Procedures::StateType> SampleProcedure(std::string_view name) {
  using StateType = Loom::App::Procedures::StateType;
  if (name == "audio") return StateType::Of<ProcedureAudioTest>();
  if (name == "config") return StateType::Of<ProcedureConfigTest>();
  if (name == "empty-scene") return StateType::Of<ProcedureEmptySceneTest>();
  if (name == "scene") return StateType::Of<ProcedureSceneTest>();
  return std::nullopt;
}

void RegisterSampleComponentTypes() {
  Engine::ComponentRegistry::Register<EnemyTrigger>("EnemyTrigger");
  Engine::ComponentRegistry::Register<PlayerController>("PlayerController");
}

}  // namespace Marigold
