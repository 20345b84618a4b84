#pragma once
// Procedures that show the framework's kits at work, driven by the keyboard. Nothing in the game
// enters them; `marigold --sample NAME` does, after the launcher (SampleProcedure).
//
//   ProcedureAudioTest       A: "put.mp3" on the UI channel
//   ProcedureConfigTest      on enter: three typed values saved and one read back;
//                            A: "test0".."test19" = 0..19, B: upload the server copy of storage,
//                            C: check the server copy, D: log "test15", R: refresh the gateway token
//   ProcedureEmptySceneTest  on enter: the empty scene replaces the scenes; A: the battle sample
//   ProcedureSceneTest       on enter: the battle scene added, ten enemies and a player;
//                            A: the empty scene
#include <optional>
#include <random>
#include <string_view>

#include "framework/core/App.h"
#include "framework/samples/SampleTables.h"
#include "platform/core/Task.h"

namespace Marigold {

class ProcedureAudioTest : public Loom::FsmState<Loom::App> {
 public:
  static constexpr const char* kSound = "Assets/Marigold/Bundles/Audio/Sound/put.mp3";
  void OnUpdate() override;
};

class ProcedureConfigTest : public Loom::FsmState<Loom::App> {
 public:
  static constexpr const char* kSkillTable = "Assets/Marigold/Bundles/Configs/Skill.json";
  void OnEnter(const Loom::ObjectArray& args) override;
  void OnUpdate() override;
  // Loads the skill table and logs the buffs of row 1001 (nothing calls it).
  Engine::Task<void> LoadAllConfig();
  // Error-logs each buff of the row, in order; nothing for no row.
  static void LogBuffs(const SkillTableItem* row);
};

class ProcedureEmptySceneTest : public Loom::FsmState<Loom::App> {
 public:
  static constexpr const char* kScene = "Assets/Marigold/Bundles/Scene/Empty.stage";
  void OnEnter(const Loom::ObjectArray& args) override;
  void OnUpdate() override;

 private:
  Engine::Task<void> LoadScene();
};

class ProcedureSceneTest : public Loom::FsmState<Loom::App> {
 public:
  static constexpr const char* kScene = "Assets/Marigold/Bundles/Scene/Battle.stage";
  static constexpr const char* kEnemy = "Assets/Marigold/Bundles/Prefab/Enemy.prefab";
  static constexpr const char* kPlayer = "Assets/Marigold/Bundles/Prefab/Player.prefab";
  void OnEnter(const Loom::ObjectArray& args) override;
  void OnUpdate() override;

 private:
  Engine::Task<void> LoadBattle();
  std::mt19937 _random{std::random_device{}()};
};

// "audio", "config", "empty-scene" or "scene"; nullopt for another name.
std::optional<Loom::App::Procedures::StateType> SampleProcedure(std::string_view name);
// Lets templates name EnemyTrigger and PlayerController.
void RegisterSampleComponentTypes();

}  // namespace Marigold
