/*
 * Enters the engine's UI components and then the framework's own in the component registry, each
 * under a string name. ReverseRoot and SortingOrderHelper are not in this list; ReverseRoot
 * declares a registration function of its own.
 */
#include "framework/ui/UIComponents.h"

#include "framework/ui/AdaptComp.h"
#include "framework/ui/AlignToTop.h"
#include "framework/ui/FPS.h"
#include "framework/ui/LayoutElementSize.h"
#include "framework/ui/LongPressButton.h"
#include "framework/ui/LoopGridList.h"
#include "framework/ui/LoopList.h"
#include "framework/ui/PageList.h"
#include "framework/ui/PinchZoom.h"
#include "framework/ui/ReferenceResolution.h"
#include "framework/ui/SafeAreaSizer.h"
#include "framework/ui/SlicedFilledImage.h"
#include "framework/ui/SpriteAdapter.h"
#include "framework/ui/UIAnimationBase.h"
#include "framework/ui/UIButtonClickScaleEffect.h"
#include "platform/core/Template.h"
#include "platform/ui/UiSystem.h"

namespace Loom {

void RegisterUiComponents() {
  // The Engine:: qualifier is essential: the bare name would find this function and recurse
  // without end.
  Engine::RegisterUiComponents();
  using Engine::ComponentRegistry;
  // The string is separate from the C++ name, so renaming a class does not change it.
  // UIAnimationBase, SafeAreaSizer, SpriteAdapter and SlicedFilledImage return the same text from
  // TypeName(), so keep the two equal.
  ComponentRegistry::Register<UIAnimationBase>("UIAnimationBase");
  ComponentRegistry::Register<SafeAreaSizer>("SafeAreaSizer");
  ComponentRegistry::Register<AdaptComp>("AdaptComp");
  ComponentRegistry::Register<ReferenceResolution>("ReferenceResolution");
  ComponentRegistry::Register<LayoutElementSize>("LayoutElementSize");
  ComponentRegistry::Register<AlignToTop>("AlignToTop");
  ComponentRegistry::Register<SpriteAdapter>("SpriteAdapter");
  ComponentRegistry::Register<SlicedFilledImage>("SlicedFilledImage");
  ComponentRegistry::Register<LongPressButton>("LongPressButton");
  ComponentRegistry::Register<FPS>("FPS");
  ComponentRegistry::Register<PinchZoom>("PinchZoom");
  ComponentRegistry::Register<LoopViewItem>("LoopViewItem");
  ComponentRegistry::Register<LoopListView>("LoopListView");
  ComponentRegistry::Register<LoopGridView>("LoopGridView");
  ComponentRegistry::Register<LoopList>("LoopList");
  ComponentRegistry::Register<LoopGridList>("LoopGridList");
  ComponentRegistry::Register<PageList>("PageList");
  // Both press effects come from one header, and their TypeName() texts match these strings too.
  ComponentRegistry::Register<UIButtonClickScaleEffect>("UIButtonClickScaleEffect");
  ComponentRegistry::Register<UIButtonClickScaleInnerEffect>("UIButtonClickScaleInnerEffect");
}

}  // namespace Loom
