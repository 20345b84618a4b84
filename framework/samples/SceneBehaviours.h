#pragma once
// The behaviours of the sample battle scene's objects (templates name them "EnemyTrigger" and
// "PlayerController").
//
// EnemyTrigger: keeps its object's mesh renderer material from creation on; a collider entering
// the object's trigger turns its "_Color" red, one leaving it blue.
// PlayerController: while a touch is down, moves its object Speed world units a frame (not
// scaled by time) toward the first touch's screen quarter: left of the integer half width along
// -x, else +x; below the integer half height (screen y grows upwards) along +y, else -y.
#include <memory>
#include <string>

#include "platform/core/Collider.h"
#include "platform/core/Component.h"

namespace Engine {
class Material;
}

namespace Marigold {

class EnemyTrigger : public Engine::ClonableComponent<EnemyTrigger>, public Engine::ITriggerListener {
 public:
  std::string TypeName() const override { return "EnemyTrigger"; }
  void Awake() override;
  void OnTriggerEnter(Engine::BoxCollider& other) override;
  void OnTriggerExit(Engine::BoxCollider& other) override;

  const std::shared_ptr<Engine::Material>& GetMaterial() const { return _material; }

 private:
  std::shared_ptr<Engine::Material> _material;
};

class PlayerController : public Engine::ClonableComponent<PlayerController> {
 public:
  float Speed = 0.02f;

  std::string TypeName() const override { return "PlayerController"; }
  void Awake() override { Speed = 0.1f; }
  void Update() override;
};

}  // namespace Marigold
