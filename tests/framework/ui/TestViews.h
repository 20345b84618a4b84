/*
 * Lets tests check the order in which the UI kit drives its views. A macro stamps out view types
 * from a tag holding a name, layer, prefab file and hide flag. When a view is asked for its logic
 * it writes "<name>.logic", and the logic it returns then adds an entry for each hook called on
 * it. All of them write to one list that lives as long as the process, so a test has to clear it
 * before reading.
 */
#pragma once
// Views for the UI kit tests: each records its logic's life cycle in a journal ("A.enter", ...).
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UIView.h"

namespace UiKitTest {

// Being inline, the function shares a single list among all the test sources that include this
// header.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class RecordingLogic : public Loom::BaseLogic {
 public:
  explicit RecordingLogic(std::string name) : _name(std::move(name)) {}
  void OnBeforeStart() override { Add("before"); }
  void OnEnter() override { Add("enter"); }
  void OnRefresh() override { Add("refresh"); }
  void OnDeviceBack() override { Add("back"); }
  void OnExit() override { Add("exit"); }
  void OnDestroy() override {
    // Written before the base class does its own cleanup, which still has to run.
    Add("destroy");
    BaseLogic::OnDestroy();
  }

 private:
  void Add(const char* what) { Journal().push_back(_name + "." + what); }
  std::string _name;
};

template <class Tag>
class TestView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute = Tag::Attribute();
  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray&) override {
    Journal().push_back(std::string(Tag::Name) + ".logic");
    return std::make_unique<RecordingLogic>(Tag::Name);
  }
  void AddEvent() override {
    // The handler does nothing; what matters is that a registration exists in this view's name.
    Loom::App::Event()->AddEvent("Ping", Loom::EventDelegate<>([] {}), this);
  }
};

// BaseA, for example, becomes BaseATag plus an alias for TestView<BaseATag>. Separate tags make
// separate classes, each with its own ViewAttribute. The closing semicolon comes from the line
// that uses the macro.
#define UIKIT_TEST_VIEW(Type, NameText, Layer, File, Hide)                                  \
  struct Type##Tag {                                                                        \
    static constexpr const char* Name = NameText;                                           \
    static Loom::UIViewAttribute Attribute() { return {Loom::UILayer::Layer, File, Hide}; } \
  };                                                                                        \
  using Type = TestView<Type##Tag>

UIKIT_TEST_VIEW(BaseA, "A", BaseLayer, "BaseA.prefab", false);
UIKIT_TEST_VIEW(BaseB, "B", BaseLayer, "BaseB.prefab", false);
UIKIT_TEST_VIEW(SceneS, "S", SceneLayer, "SceneS.prefab", false);
UIKIT_TEST_VIEW(SceneS2, "S2", SceneLayer, "SceneS2.prefab", false);
UIKIT_TEST_VIEW(PopupP, "P", PopupLayer, "PopupP.prefab", false);
UIKIT_TEST_VIEW(PopupQ, "Q", PopupLayer, "PopupQ.prefab", false);
UIKIT_TEST_VIEW(TopT1, "T1", TopLayer, "TopT1.prefab", false);
UIKIT_TEST_VIEW(TopT2, "T2", TopLayer, "TopT2.prefab", false);
UIKIT_TEST_VIEW(TopT3, "T3", TopLayer, "TopT3.prefab", false);
UIKIT_TEST_VIEW(HiddenH, "H", PopupLayer, "HiddenH.prefab", true);
UIKIT_TEST_VIEW(NestedN, "N", MiddleLayer, "Nested.prefab", false);
UIKIT_TEST_VIEW(MissingM, "M", PopupLayer, "NoSuchView.prefab", false);

#undef UIKIT_TEST_VIEW

// A view class without an attribute.
class NoAttributeView : public Loom::UIView {
 public:
};

}  // namespace UiKitTest
