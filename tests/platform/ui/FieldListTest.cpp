// A component's field list: read from a template, copied into a clone, and the clone's references
// pointed into the clone, down into nested entries and through a chain of field components.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/core/Template.h"
#include "platform/core/FieldList.h"
#include "platform/ui/Image.h"
#include "tests/support/TestRuntime.h"

using namespace Engine;

namespace {

enum class Mode { Idle, Busy };

struct Slot {
  Ref<Node> prefab;
  Ref<Image> icon;
  float padding = 0;
  static auto FieldList() {
    return std::tuple{Field("prefab", &Slot::prefab), Field("icon", &Slot::icon), Field("padding", &Slot::padding)};
  }
};

class Panel : public FieldComponent<Panel> {
 public:
  static auto FieldList() {
    return std::tuple{Field("btn_close", &Panel::btnClose),
                      Field("title", &Panel::title),
                      Field("peer", &Panel::peer),
                      Field("speed", &Panel::speed),
                      Field("count", &Panel::count),
                      Field("label", &Panel::label),
                      Field("mode", &Panel::mode, Names("Idle", "Busy")),
                      Field("alpha", &Panel::alpha, &Panel::SetAlpha),
                      Field("slots", &Panel::slots),
                      Field("tags", &Panel::tags),
                      Field("tints", &Panel::tints),
                      Kept(&Panel::outside)};
  }
  void SetAlpha(float a) { alpha = a < 0 ? 0 : a > 1 ? 1 : a; }

  Ref<Node> btnClose;
  Ref<Image> title;
  Ref<Panel> peer;
  float speed = 1;
  int count = 3;
  std::string label = "none";
  Mode mode = Mode::Idle;
  float alpha = 1;
  std::vector<Slot> slots;
  std::vector<std::string> tags{"default"};
  std::vector<Color> tints;
  Ref<Node> outside;    // set by code, to a node of another tree
  int runtimeOnly = 0;  // unlisted: a clone starts without it
};

// A field component on top of another: both lists are read, copied and remapped.
class DetailPanel : public FieldComponent<DetailPanel, Panel> {
 public:
  static auto FieldList() { return std::tuple{Field("detail", &DetailPanel::detail)}; }
  Ref<Node> detail;
};

const char* kTemplate = R"({
  "name": "Shop",
  "components": [{"type": "Panel", "btn_close": "root/btn_close", "title": "root/title", "peer": "root/inner",
                  "speed": 2.5, "count": 7, "label": "shop", "mode": "Busy", "alpha": 4,
                  "slots": [{"prefab": "root/list/item", "icon": "root/list/item/icon", "padding": 6},
                            {"prefab": "root/list/item2"}]},
                 {"type": "DetailPanel", "enabled": false, "detail": "root/list", "btn_close": "root/btn_close"}],
  "children": [{"name": "root", "children": [
    {"name": "btn_close"},
    {"name": "title", "components": [{"type": "Image"}]},
    {"name": "inner", "components": [{"type": "Panel", "btn_close": "root/btn_close", "count": 1}]},
    {"name": "list", "children": [{"name": "item", "children": [{"name": "icon", "components": [{"type": "Image"}]}]},
                                  {"name": "item2"}]}]}]
})";

class FieldListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Panel>("Panel");
    ComponentRegistry::Register<DetailPanel>("DetailPanel");
  }
  NodePtr Load(const std::string& text) {
    return TemplateLoader::Load(nlohmann::json::parse(text), "Test/Shop.prefab");
  }
  TestSupport::TestRuntime rt;
};

TEST_F(FieldListTest, ReadsEveryListedFieldByItsKind) {
  NodePtr shop = Load(kTemplate);
  auto* panel = shop->GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->btnClose.Get(), shop->Find("root/btn_close"));
  EXPECT_EQ(panel->title.Get(), shop->Find("root/title")->GetComponent<Image>());
  EXPECT_EQ(panel->peer.Get(), shop->Find("root/inner")->GetComponent<Panel>());
  EXPECT_FLOAT_EQ(panel->speed, 2.5f);
  EXPECT_EQ(panel->count, 7);
  EXPECT_EQ(panel->label, "shop");
  EXPECT_EQ(panel->mode, Mode::Busy);
  EXPECT_FLOAT_EQ(panel->alpha, 1);  // through the setter, which clamps
  ASSERT_EQ(panel->slots.size(), 2u);
  EXPECT_EQ(panel->slots[0].prefab.Get(), shop->Find("root/list/item"));
  EXPECT_EQ(panel->slots[0].icon.Get(), shop->Find("root/list/item/icon")->GetComponent<Image>());
  EXPECT_FLOAT_EQ(panel->slots[0].padding, 6);
  EXPECT_EQ(panel->slots[1].prefab.Get(), shop->Find("root/list/item2"));
  EXPECT_EQ(panel->slots[1].icon.Get(), nullptr);

  auto* detail = shop->GetComponent<DetailPanel>();
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(detail->Enabled());
  EXPECT_EQ(detail->detail.Get(), shop->Find("root/list"));
  EXPECT_EQ(detail->btnClose.Get(), shop->Find("root/btn_close"));  // the base's list is read too
}

TEST_F(FieldListTest, AClonesReferencesPointIntoTheCloneAndItsValuesAreCopied) {
  NodePtr shop = Load(kTemplate);
  NodePtr elsewhere = Node::CreateDetached("elsewhere");
  auto* original = shop->GetComponent<Panel>();
  original->outside = Ref<Node>(elsewhere.get());
  original->runtimeOnly = 42;
  original->speed = 9;  // changed by code after loading: the clone takes the current value

  NodePtr copy = Instantiate(*shop);
  auto* panel = copy->GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel, original);
  EXPECT_EQ(panel->btnClose.Get(), copy->Find("root/btn_close"));
  EXPECT_EQ(panel->title.Get(), copy->Find("root/title")->GetComponent<Image>());
  EXPECT_EQ(panel->peer.Get(), copy->Find("root/inner")->GetComponent<Panel>());
  ASSERT_EQ(panel->slots.size(), 2u);
  EXPECT_EQ(panel->slots[0].prefab.Get(), copy->Find("root/list/item"));
  EXPECT_EQ(panel->slots[0].icon.Get(), copy->Find("root/list/item/icon")->GetComponent<Image>());
  EXPECT_EQ(panel->slots[1].prefab.Get(), copy->Find("root/list/item2"));
  // The nested panel's own reference points into the clone as well.
  EXPECT_EQ(panel->peer->btnClose.Get(), copy->Find("root/btn_close"));

  EXPECT_FLOAT_EQ(panel->speed, 9);
  EXPECT_EQ(panel->count, 7);
  EXPECT_EQ(panel->label, "shop");
  EXPECT_EQ(panel->mode, Mode::Busy);
  EXPECT_FLOAT_EQ(panel->slots[0].padding, 6);
  EXPECT_EQ(panel->outside.Get(), elsewhere.get());  // outside the copied tree: kept as it is
  EXPECT_EQ(panel->runtimeOnly, 0);

  auto* detail = copy->GetComponent<DetailPanel>();
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(detail->Enabled());
  EXPECT_EQ(detail->detail.Get(), copy->Find("root/list"));
  EXPECT_EQ(detail->btnClose.Get(), copy->Find("root/btn_close"));

  // Nothing in the clone points back at the original.
  for (Node* n : {panel->btnClose.Get(), panel->slots[0].prefab.Get(), detail->detail.Get()})
    EXPECT_FALSE(n->IsChildOf(shop.get()));
  // And the original is untouched by the copy.
  EXPECT_EQ(original->btnClose.Get(), shop->Find("root/btn_close"));
  EXPECT_EQ(original->slots[0].icon.Get(), shop->Find("root/list/item/icon")->GetComponent<Image>());
}

TEST_F(FieldListTest, MissingAndOddFieldsLeaveTheDefaultsAndOddOnesAreLogged) {
  testing::internal::CaptureStderr();
  NodePtr node =
      Load(R"({"name": "Odd", "components": [{"type": "Panel", "speed": "fast", "count": 2.9, "mode": "Sleepy",
                          "btn_close": 12, "title": "nowhere", "peer": "root", "slots": {"prefab": "root"}}],
                          "children": [{"name": "root"}]})");
  std::string log = testing::internal::GetCapturedStderr();
  auto* panel = node->GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->speed, 1);
  EXPECT_EQ(panel->count, 2);  // a number, truncated as before
  EXPECT_EQ(panel->label, "none");
  EXPECT_EQ(panel->mode, Mode::Idle);
  EXPECT_FLOAT_EQ(panel->alpha, 1);
  EXPECT_EQ(panel->btnClose.Get(), nullptr);  // not a path: passed over
  EXPECT_EQ(panel->title.Get(), nullptr);
  EXPECT_EQ(panel->peer.Get(), nullptr);  // the node lacks the component
  EXPECT_TRUE(panel->slots.empty());      // not an array: passed over
  EXPECT_NE(log.find("field \"speed\" should be a number"), std::string::npos) << log;
  EXPECT_NE(log.find("field \"mode\" should be one of Idle, Busy"), std::string::npos) << log;
  EXPECT_NE(log.find("no object at \"nowhere\""), std::string::npos) << log;
  EXPECT_NE(log.find("the object at \"root\" lacks the component"), std::string::npos) << log;
}

// A list of values is read entry by entry, each as a field of its kind; an entry of the wrong kind
// is logged and left out, and a list that is not one leaves the default.
TEST_F(FieldListTest, AListOfValuesKeepsTheEntriesOfItsKind) {
  testing::internal::CaptureStderr();
  NodePtr node = Load(R"({"name": "Tags", "components": [
                          {"type": "Panel", "tags": ["new", 7, "sale"], "tints": ["#ff0000", "pink", [0, 0, 1, 1]]},
                          {"type": "Panel", "tags": "new", "tints": []}]})");
  std::string log = testing::internal::GetCapturedStderr();
  auto panels = node->GetComponents<Panel>();
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0]->tags, (std::vector<std::string>{"new", "sale"}));
  ASSERT_EQ(panels[0]->tints.size(), 2u);
  EXPECT_FLOAT_EQ(panels[0]->tints[0].r, 1);
  EXPECT_FLOAT_EQ(panels[0]->tints[1].b, 1);
  EXPECT_EQ(panels[1]->tags, (std::vector<std::string>{"default"}));
  EXPECT_TRUE(panels[1]->tints.empty());
  EXPECT_NE(log.find("field \"tags\" should be a string"), std::string::npos) << log;
  EXPECT_NE(log.find("field \"tints\" should be a colour"), std::string::npos) << log;
  EXPECT_NE(log.find("field \"tags\" should be a list"), std::string::npos) << log;

  NodePtr copy = Instantiate(*node);
  EXPECT_EQ(copy->GetComponent<Panel>()->tags, (std::vector<std::string>{"new", "sale"}));
}

// A graphic owns its material: a clone gets a copy of its own, made by the list's copier, while
// the values up the chain (the graphic's colour, the image's setter-read fill) are copied.
TEST_F(FieldListTest, AClonesOwnedStateIsCopiedApartByItsCopier) {
  Material::Register("FieldListTint", [] { return std::make_shared<Material>("FieldListTint"); });
  NodePtr node = Load(R"({"name": "Tinted", "components": [{"type": "Image", "color": "#ff000080",
                          "fillAmount": 3, "material": "FieldListTint",
                          "materialProperties": {"_Strength": 0.5}}]})");
  auto* original = node->GetComponent<Image>();
  ASSERT_NE(original, nullptr);
  ASSERT_NE(original->GetMaterial(), nullptr);
  EXPECT_FLOAT_EQ(original->FillAmount(), 1);  // through the setter, which clamps
  original->SetStateTint({0.5f, 0.5f, 0.5f, 1});

  NodePtr copy = Instantiate(*node);
  auto* image = copy->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->GetMaterial(), nullptr);
  EXPECT_NE(image->GetMaterial(), original->GetMaterial());
  EXPECT_EQ(image->GetMaterial()->Name(), "FieldListTint");
  EXPECT_FLOAT_EQ(image->GetMaterial()->GetFloat("_Strength"), 0.5f);
  image->GetMaterial()->SetFloat("_Strength", 1);
  EXPECT_FLOAT_EQ(original->GetMaterial()->GetFloat("_Strength"), 0.5f);
  EXPECT_FLOAT_EQ(image->GetColor().r, 1);
  EXPECT_NEAR(image->GetColor().a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(image->FillAmount(), 1);
  EXPECT_FLOAT_EQ(image->StateTint().r, 1);  // set by a selectable at run time: a clone starts fresh
}

}  // namespace
