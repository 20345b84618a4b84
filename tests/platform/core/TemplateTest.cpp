/*
 * Loads templates from JSON with TemplateLoader, checks the node tree that comes back and then
 * clones it with Instantiate. Tint holds a plain value and a node reference, so it exercises both
 * steps a reference goes through: BindNode while loading and Remap while cloning. Text that does
 * not parse gives null, while fields of the wrong shape still give a node.
 */
#include <gtest/gtest.h>

#include "platform/core/Template.h"
#include "tests/support/TestRuntime.h"

using namespace Engine;

namespace {

class Tint : public ClonableComponent<Tint> {
 public:
  Color color;
  Ref<Node> target;
  void Load(const nlohmann::json& data, TemplateContext& ctx) override {
    Component::Load(data, ctx);
    // An unreadable color is reported and the component stays: the entry with color 12 is the
    // second of the two Tints counted below.
    if (data.contains("color") && !TemplateFields::ReadColor(data["color"], color)) ctx.Error("bad color");
    if (data.contains("target")) ctx.BindNode(data["target"], target);
  }
  // Moves the reference from the template's button to the clone's own, which the last expectation
  // of the tree test checks.
  void OnCloned(const CloneContext& ctx) override { ctx.Remap(target); }
};

TEST(TemplateTest, BuildsTreeWithRectsComponentsAndReferences) {
  TestSupport::TestRuntime rt;
  ComponentRegistry::Register<Tint>("Tint");
  auto data = nlohmann::json::parse(R"({
    "name": "SettingView", "layer": 5,
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    "components": [{"type": "Tint", "color": "#ff000080", "target": "root/btn_close"},
                   {"type": "NoSuchType"},
                   {"type": "Tint", "color": 12}],
    "children": [{"name": "root", "active": false,
                  "children": [{"name": "btn_close", "rect": {"pos": [10, 20], "size": [80, 40]}}]}]
  })");
  auto templ = TemplateLoader::Load(data, "Assets/Test/SettingView.prefab");
  ASSERT_NE(templ, nullptr);
  EXPECT_FALSE(templ->IsLive());
  EXPECT_EQ(templ->Layer(), 5);
  auto tints = templ->GetComponents<Tint>();
  ASSERT_EQ(tints.size(), 2u);  // the unknown type is skipped, the rest still loads
  // The last two hex digits of the color are its alpha: 0x80 is 128.
  EXPECT_NEAR(tints[0]->color.a, 128 / 255.0f, 1e-6);
  Node* button = templ->Find("root/btn_close");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(tints[0]->target.Get(), button);
  EXPECT_FALSE(templ->Find("root")->ActiveSelf());
  EXPECT_EQ(button->Rect().SizeDelta(), (Vec2{80, 40}));

  auto view = Instantiate(*templ);
  EXPECT_EQ(view->GetComponent<Tint>()->target.Get(), view->Find("root/btn_close"));
}

TEST(TemplateTest, InvalidJsonGivesNull) {
  EXPECT_EQ(TemplateLoader::LoadText("{ nope", "Assets/bad.prefab"), nullptr);
  auto odd = TemplateLoader::LoadText(R"({"name": "x", "children": 5, "components": {}})", "Assets/odd.prefab");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->ChildCount(), 0u);
}

}  // namespace
