// The landscape behaviours against mesh renderers built from templates.
#include "game/flow/Land.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/flow/Root.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestRuntime.h"

namespace {

using Engine::MeshRenderer;

// A mesh renderer component spanning y from `bottom` to `top` with the named materials.
nlohmann::json Mesh(float bottom, float top, std::vector<std::string> materials = {}) {
  // Starting from an explicit array keeps an empty material list an array; a default json value
  // would be null. Each material begins with _gaodu at -1, a height no mesh here has, so a
  // material that was never written can be told from one that was.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& name : materials) list.push_back({{"name", name}, {"floats", {{"_gaodu", -1}}}});
  // Two opposite corners are enough, since the tests only depend on the lowest and highest y.
  return {{"type", "MeshRenderer"}, {"vertices", {{0, bottom, 0}, {1, top, 1}}}, {"materials", list}};
}

class LandTest : public ::testing::Test {
 protected:
  // Templates name their components by type string, so the types have to be registered before Make
  // loads one.
  void SetUp() override {
    Engine::RegisterUiComponents();
    Marigold::Root::RegisterComponentTypes();
  }
  // Builds the node tree from json through the template loader, then steps one frame so the
  // components have done their first work before a test reads the results.
  Engine::NodePtr Make(const nlohmann::json& data) {
    auto templ = Engine::TemplateLoader::Load(data, "Land.prefab");
    EXPECT_NE(templ, nullptr);
    auto node = Engine::Instantiate(*templ);
    runtime.Step();
    return node;
  }
  // The path starts below root and must lead to an existing node, because the result of Find is
  // used directly.
  MeshRenderer* RendererAt(Engine::Node& root, const std::string& path) {
    return root.Find(path)->GetComponent<MeshRenderer>();
  }

  TestSupport::TestRuntime runtime;
};

// The rock has no renderer, so Land also has to pass over children without one.
TEST_F(LandTest, LandGivesEachChildsHeightMaterialItsOwnHeight) {
  auto island =
      Make({{"name", "Island"},
            {"components", {{{"type", "Land"}}}},
            {"children",
             {{{"name", "hill"}, {"components", {Mesh(0, 4, {"color 1", "grass"})}}},
              {{"name", "rock"}},
              {{"name", "pond"}, {"rect", {{"pos", {0, 10, 0}}}}, {"components", {Mesh(-1, 1.5f, {"color 1"})}}}}}});
  auto* hill = RendererAt(*island, "hill");
  // Asking for Materials gives the renderer its own copies, which is where the "(Instance)" suffix
  // comes from.
  auto hillHeight = hill->Materials()[0];
  EXPECT_EQ(hillHeight->Name(), "color 1 (Instance)");
  EXPECT_FLOAT_EQ(hillHeight->GetFloat("_gaodu"), 4.0f);
  EXPECT_FLOAT_EQ(hillHeight->GetFloat("_jin_du"), 1.0f);
  EXPECT_FLOAT_EQ(hill->Materials()[1]->GetFloat("_gaodu"), -1.0f);       // another material is left alone
  EXPECT_FLOAT_EQ(hill->SharedMaterials()[0]->GetFloat("_gaodu"), 4.0f);  // the copies are the renderer's now
  // The height is the extent of the mesh, not its top in the world: 1.5 - (-1) = 2.5, and the
  // node's offset of 10 does not count.
  EXPECT_FLOAT_EQ(RendererAt(*island, "pond")->GetMaterial()->GetFloat("_gaodu"), 2.5f);
}

TEST_F(LandTest, Land2SharesOneMaterialWithTheBoundsOfTheLandAndFollowsTheThreshold) {
  auto scene = Make(
      {{"name", "Scene"},
       {"children",
        {{{"name", "Terrain"},
          {"components", {Mesh(90, 100, {"ground"})}},
          {"children",
           {{{"name", "a"}, {"components", {Mesh(0, 2, {"x"})}}},
            {{"name", "b"}, {"components", {Mesh(-3, 1, {"x"})}}},
            {{"name", "Carrier"},
             {"components",
              {Mesh(500, 600, {"x"}), {{"type", "Land2"}, {"targetLand", "Terrain"}, {"heightThreshold", 0}}}}}}}}}}});
  auto* land2 = scene->Find("Terrain/Carrier")->GetComponent<Marigold::Land2>();
  ASSERT_NE(land2, nullptr);
  const auto material = land2->GetMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->Shader(), "Custom/MobileDiffuse_HeightBased");
  EXPECT_TRUE(material->HasProperty("_MainTex"));
  // This compares pointers, not contents: one material object serves all three renderers, so a
  // single write to it reaches each of them.
  for (const char* path : {"Terrain/a", "Terrain/b", "Terrain/Carrier"})
    EXPECT_EQ(RendererAt(*scene, path)->GetMaterial(), material) << path;
  // The land's own renderer counts towards the bounds but keeps its own material.
  EXPECT_NE(RendererAt(*scene, "Terrain")->GetMaterial(), material);
  // The carrier's own renderer is left out of the bounds; the land's own one is not.
  EXPECT_FLOAT_EQ(material->GetFloat("_YMin"), -3.0f);
  // The meshes that count span 90 to 100, 0 to 2 and -3 to 1, giving -3 and 100; with the
  // carrier's 500 to 600 the maximum would be 600.
  EXPECT_FLOAT_EQ(material->GetFloat("_YMax"), 100.0f);

  // While the threshold still has the template's 0, the first frame leaves the property unset. The
  // change to 7 is picked up by the next step, with no call on the component.
  EXPECT_FALSE(material->HasProperty("_HeightThreshold"));
  land2->heightThreshold = 7;
  runtime.Step();
  EXPECT_FLOAT_EQ(material->GetFloat("_HeightThreshold"), 7.0f);
}

TEST_F(LandTest, Land2WithoutRenderersUnderItsLandNeverSetsTheThreshold) {
  auto scene = Make({{"name", "Scene"},
                     {"children",
                      {{{"name", "Bare"}},
                       {{"name", "Carrier"},
                        {"rect", {{"pos", {0, 6, 0}}}},
                        {"components", {{{"type", "Land2"}, {"targetLand", "Bare"}}}}}}}});
  auto* land2 = scene->Find("Carrier")->GetComponent<Marigold::Land2>();
  const auto material = land2->GetMaterial();
  ASSERT_NE(material, nullptr);
  // With no renderer to measure, both bounds collapse to the y of the carrier, 6, and not to that
  // of the land, which has no offset.
  EXPECT_FLOAT_EQ(material->GetFloat("_YMin"), 6.0f);
  EXPECT_FLOAT_EQ(material->GetFloat("_YMax"), 6.0f);
  land2->heightThreshold = 3;
  runtime.Step(2);
  EXPECT_FALSE(material->HasProperty("_HeightThreshold"));

  // No land at all: nothing is made.
  auto lost = Make({{"name", "Lost"}, {"components", {{{"type", "Land2"}}}}});
  // Users of GetMaterial have to expect null when no land is named.
  EXPECT_EQ(lost->GetComponent<Marigold::Land2>()->GetMaterial(), nullptr);
}

}  // namespace
