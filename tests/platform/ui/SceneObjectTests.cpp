// Scene objects of 3D templates: trigger colliders, mesh renderers with their materials, the
// layer-name table, and reading a camera's frame back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/core/Collider.h"
#include "platform/core/LayerNames.h"
#include "platform/core/Template.h"
#include "platform/render/Texture.h"
#include "platform/ui/CameraCapture.h"
#include "platform/ui/MeshRenderer.h"
#include "tests/platform/ui/UiHarness.h"

using namespace Engine;
using UiTest::Harness;

namespace {

// Writes what its node's colliders hear.
class TriggerProbe : public Component, public ITriggerListener {
 public:
  // Each entry names the node on the far side of the pair, so one exact comparison checks the
  // direction, the partner and the number of calls.
  void OnTriggerEnter(BoxCollider& other) override { heard.push_back("enter " + other.Owner().Name()); }
  void OnTriggerExit(BoxCollider& other) override { heard.push_back("exit " + other.Owner().Name()); }
  std::vector<std::string> heard;
};

// Only isTrigger is set and the collider keeps its default size, which the distances below take to
// be one unit a side.
NodePtr Box(const std::string& name, Vec3 position, bool trigger) {
  NodePtr node = Node::Create(name);
  node->Rect().SetPosition(position);
  node->AddComponent<BoxCollider>()->isTrigger = trigger;
  return node;
}

TEST(SceneObjectTest, ATriggerHearsEnterOnceWhileOverlappingAndLeaveWhenApart) {
  Harness h;
  NodePtr trigger = Box("trigger", {0, 0, 0}, true);
  auto* probe = trigger->AddComponent<TriggerProbe>();
  NodePtr mover = Box("mover", {3, 0, 0}, false);
  auto* moverProbe = mover->AddComponent<TriggerProbe>();
  NodePtr solid = Box("solid", {10, 0, 0}, false);
  auto* solidProbe = solid->AddComponent<TriggerProbe>();
  // The nearest pair is 3 apart here, so a first step must report nothing.
  h.Step();
  EXPECT_TRUE(probe->heard.empty());

  mover->Rect().SetPosition({0.9f, 0.5f, 0});  // unit boxes: 0.9 apart overlap
  // Three steps with an unbroken overlap must still leave a single entry; a call for each frame
  // would give three.
  h.Step(3);
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"enter mover"}));
  // One trigger in the pair is enough for both sides to be told, so the plain box hears the
  // trigger too.
  EXPECT_EQ(moverProbe->heard, (std::vector<std::string>{"enter trigger"}));

  // The centres are now 2 apart on x, more than the 1 at which unit boxes touch, so the pair
  // separates.
  mover->Rect().SetPosition({2, 0, 0});
  h.Step(2);
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"enter mover", "exit mover"}));

  // Two colliders that are not triggers hear nothing of each other.
  mover->Rect().SetPosition({10.2f, 0, 0});
  // The boxes are 0.2 apart and do overlap, so the silence comes from neither being a trigger and
  // not from distance.
  h.Step(2);
  EXPECT_TRUE(solidProbe->heard.empty());

  // A collider destroyed while it overlaps ends the overlap without a call.
  mover->Rect().SetPosition({0, 0, 0});
  // This step must come before the destruction: it records a second "enter mover", which the last
  // check relies on.
  h.Step();
  Destroy(mover.get());
  // The test's own reference goes too, so moverProbe must not be used from here on.
  mover.reset();
  h.Step(2);
  // An exit call would have been added after the second enter, so the last entry shows that none
  // was made.
  EXPECT_EQ(probe->heard.back(), "enter mover");
}

TEST(SceneObjectTest, AMeshRendererGivesWorldBoundsAndItsOwnMaterialCopies) {
  Harness h;
  const nlohmann::json data = {{"name", "hill"},
                               {"rect", {{"pos", {1, 2, 0}}, {"scale", {2, 2, 2}}}},
                               {"components",
                                {{{"type", "MeshRenderer"},
                                  {"vertices", {{0, 0, 0}, {1, 3, 0}, {-1, -0.5, 2}}},
                                  {"materials",
                                   {{{"name", "color 1"},
                                     {"shader", "Standard"},
                                     {"floats", {{"_gaodu", 0.5}}},
                                     {"colors", {{"_Color", {1, 1, 1, 1}}}}}}}}}}};
  NodePtr hill = Instantiate(*TemplateLoader::Load(data, "hill.prefab"));
  auto* renderer = hill->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Bounds are the vertices after scale and position: y runs from 2 + 2 * -0.5 = 1 to 2 + 2 * 3 =
  // 8, the smallest x is 1 + 2 * -1 = -1 and the largest z is 0 + 2 * 2 = 4.
  const Bounds bounds = renderer->GetBounds();
  EXPECT_FLOAT_EQ(bounds.Min().y, 1.0f);
  EXPECT_FLOAT_EQ(bounds.Max().y, 8.0f);
  EXPECT_FLOAT_EQ(bounds.Min().x, -1.0f);
  EXPECT_FLOAT_EQ(bounds.Max().z, 4.0f);

  // Read before GetMaterial is called, so that this is the material the template gave and not the
  // renderer's copy.
  auto shared = renderer->SharedMaterial();
  ASSERT_NE(shared, nullptr);
  auto own = renderer->GetMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->Name(), "color 1 (Instance)");
  // The copy is made once; a second request returns the same object, so values set on it are not
  // lost.
  EXPECT_EQ(renderer->GetMaterial(), own);
  own->SetFloat("_gaodu", 7);
  EXPECT_FLOAT_EQ(own->GetFloat("_gaodu"), 7);
  // The write to the copy must not reach the shared material, which keeps the 0.5 from the
  // template.
  EXPECT_FLOAT_EQ(shared->GetFloat("_gaodu"), 0.5f);
  EXPECT_EQ(own->Shader(), "Standard");

  // No vertices: a zero box at the node's position.
  NodePtr empty = Node::Create("empty");
  empty->Rect().SetPosition({4, 5, 6});
  const Bounds none = empty->AddComponent<MeshRenderer>()->GetBounds();
  EXPECT_FLOAT_EQ(none.center.y, 5.0f);
  EXPECT_FLOAT_EQ(none.Size().y, 0.0f);
}

TEST(SceneObjectTest, LayersAreFoundByName) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  // An unknown name gives -1, which can't be mistaken for a layer because 0 is a real one.
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_TRUE(LayerMask::SetLayerName(8, "Enemy"));
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
  // Index 32 is refused.
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Nowhere"));
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  // The table is static and outlives the test, so without this "Enemy" would stay at layer 8 for
  // tests that run later.
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
}

TEST(SceneObjectTest, ACameraCaptureCopiesARectangleOfTheFrameCountedFromTheBottom) {
  Harness h(true, 200, 100);
  NodePtr cameraNode = Node::Create("Camera");
  auto* camera = cameraNode->AddComponent<Camera>();
  Node* canvas = h.MakeCanvas("Canvas");
  // The lower half red, the upper half blue (canvas units: 1920 tall, the screen 100 pixels).
  h.MakeBox(canvas, "low", {0, -480}, {4000, 960}, Color{1, 0, 0, 1});
  // 100 pixels stand for 1920 units, so 4000 units are about 208 pixels and cover the whole
  // 200-pixel width; the colours meet at screen row 50.
  h.MakeBox(canvas, "high", {0, 480}, {4000, 960}, Color{0, 0, 1, 1});
  // A frame has to be drawn before there is anything to capture.
  h.Step();

  auto texture = CaptureCameraFrame(*camera, Rect{10.7f, 5, 30.9f, 60});
  ASSERT_NE(texture, nullptr);
  const PixelBuffer pixels = texture->Pixels();
  // Fractions are dropped, not rounded: 30.9 gives 30 columns.
  EXPECT_EQ(pixels.width, 30);
  EXPECT_EQ(pixels.height, 60);
  // The texture's last row is the rectangle's bottom (screen row 5, red); its first row the top
  // (screen row 64, blue).
  EXPECT_EQ(pixels.At(0, 59), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(pixels.At(0, 0), (Color32{0, 0, 255, 255}));
  // The capture must leave no texture set as the render target, or later drawing would go there
  // instead of to the display.
  EXPECT_EQ(h.display->GetRenderer().Target(), nullptr);
}

}  // namespace
