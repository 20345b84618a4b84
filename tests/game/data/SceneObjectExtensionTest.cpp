// Layers by name, the transparent mode of a standard material and the object-array invocation.
#include "game/data/SceneObjectExtension.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/data/DelegateExtension.h"
#include "platform/core/LayerNames.h"
#include "platform/ui/Graphic.h"
#include "tests/support/TestRuntime.h"

namespace {

using namespace Marigold;

TEST(SceneObjectExtensionTest, ALayerNameSetsItsLayerAndAnUnknownOneChangesNothing) {
  TestSupport::TestRuntime runtime;
  auto node = Engine::Node::Create("thing");
  // The node comes back whether or not the name is known, so calls can be chained without a check.
  // An unknown name leaves the layer at 5.
  EXPECT_EQ(EntityExtension::Layer(node.get(), "UI"), node.get());
  EXPECT_EQ(node->Layer(), 5);
  EXPECT_EQ(EntityExtension::Layer(node.get(), "No Such Layer"), node.get());
  EXPECT_EQ(node->Layer(), 5);
  Engine::LayerMask::SetLayerName(9, "Enemy");
  EntityExtension::Layer(node.get(), "Enemy");
  EXPECT_EQ(node->Layer(), 9);
  // Layer names are global state; without the reset "Enemy" would remain defined for later tests.
  Engine::LayerMask::ResetLayerNames();
}

TEST(SceneObjectExtensionTest, TheTransparentModeSetsBlendingKeywordsAndQueue) {
  Engine::Material material("glass");
  // Both keywords are switched on first, so the later checks prove that the call turns them off
  // and not merely that they were never set.
  material.EnableKeyword("_ALPHATEST_ON");
  material.EnableKeyword("_ALPHAPREMULTIPLY_ON");
  EXPECT_FALSE(material.IsTransparent());
  MaterialExtension::SetStandardMaterialToTransparentMode(material);
  EXPECT_FLOAT_EQ(material.GetFloat("_Mode"), 3);
  EXPECT_FLOAT_EQ(material.GetFloat("_SrcBlend"), 5);
  EXPECT_FLOAT_EQ(material.GetFloat("_DstBlend"), 10);
  EXPECT_FLOAT_EQ(material.GetFloat("_ZWrite"), 0);
  EXPECT_FALSE(material.IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_FALSE(material.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  EXPECT_TRUE(material.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_EQ(material.RenderQueue(), 3000);
  EXPECT_TRUE(material.IsTransparent());
}

TEST(SceneObjectExtensionTest, AnObjectArrayInvokesTheCallbackWithItsElements) {
  using DelegateExtension::InvokeGracefully;
  std::string heard;
  std::function<void(int, const std::string&)> callback = [&](int n, const std::string& s) {
    heard = s + std::to_string(n);
  };
  // Elements are matched to parameters by position: 3 becomes n and "x" becomes s, which gives
  // "x3".
  EXPECT_TRUE(InvokeGracefully(callback, Loom::ObjectArray{3, std::string("x")}));
  EXPECT_EQ(heard, "x3");
  // An empty callback is reported by the result false and does not throw.
  EXPECT_FALSE(InvokeGracefully(std::function<void(int)>(), Loom::ObjectArray{1}));
  // Cleared so that the last check shows that neither failing call reached the callback. Too few
  // elements raise one error; the right number in the wrong order raises another, because each
  // element must hold exactly the parameter's type.
  heard.clear();
  EXPECT_THROW(InvokeGracefully(callback, Loom::ObjectArray{3}), std::invalid_argument);
  EXPECT_THROW(InvokeGracefully(callback, Loom::ObjectArray{std::string("x"), 3}), std::bad_any_cast);
  EXPECT_EQ(heard, "");
  // A callback that takes the array itself gets it whole.
  std::size_t size = 0;
  // Two elements for one parameter would otherwise be a wrong count. A size of 2 shows that the
  // array was passed on without being unpacked.
  EXPECT_TRUE(InvokeGracefully(
      std::function<void(const Loom::ObjectArray&)>([&](const Loom::ObjectArray& a) { size = a.size(); }),
      Loom::ObjectArray{1, 2}));
  EXPECT_EQ(size, 2u);
}

}  // namespace
