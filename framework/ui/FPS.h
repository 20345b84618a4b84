#pragma once
// A frames-per-second counter shown in a text on its object (added when missing): "FPS:" and the
// rate with one decimal, green above 50, yellow above 25, else red, updated every updateInterval
// seconds of real time.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Engine {
class Text;
}

namespace Loom {

class FPS : public Engine::FieldComponent<FPS> {
 public:
  std::string TypeName() const override { return "FPS"; }
  static auto FieldList() { return std::tuple{Engine::Field("updateInterval", &FPS::updateInterval)}; }

  // Whether the live counter is enabled.
  static bool Enable();
  static void SetEnable(bool enable);

  float updateInterval = 0.5f;
  double lastInterval = 0;
  int frames = 0;
  float fps = 0;

  static constexpr Engine::Color Green{0, 1, 0, 1};
  static constexpr Engine::Color Yellow{1, 1, 0, 1};
  static constexpr Engine::Color Red{1, 0, 0, 1};
  // "FPS:55.0" and its colour.
  std::string LabelText() const;
  Engine::Color LabelColor() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Draw();
  Engine::Ref<Engine::Text> _label;
};

}  // namespace Loom
