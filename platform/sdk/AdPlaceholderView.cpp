#include "platform/sdk/AdPlaceholderView.h"

#include <cmath>

#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Engine::Sdk {
namespace {

constexpr int kSortingOrder = 1000;

Node* Stretched(Node* parent, const char* name) {
  auto node = Node::Create(name, parent);
  node->Rect().SetStretch();
  node->Rect().SetSizeDelta({0, 0});
  return node.get();
}

Text* Label(Node* parent, const char* name, Vec2 position, Vec2 size, std::string text, int fontSize) {
  auto node = Node::Create(name, parent);
  node->Rect().SetAnchoredPosition(position);
  node->Rect().SetSizeDelta(size);
  auto* label = node->AddComponent<Text>();
  label->SetText(std::move(text));
  label->SetFontSize(fontSize);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetColor(Color::White());
  return label;
}

// Counts the reward down on the unscaled clock, as the ad itself would.
class RewardCountdown : public Component {
 public:
  RewardCountdown(Text* label, double seconds) : _label(label), _seconds(seconds) {}
  void Start() override { _startedAt = Now(); }
  void Update() override {
    auto* label = _label.Get();
    if (!label) return;
    double left = _seconds - (Now() - _startedAt);
    label->SetText(left > 0 ? "Reward in " + FormatInt(static_cast<long long>(std::ceil(left))) : "Reward earned");
  }

 private:
  static double Now() { return Runtime::Current() ? Runtime::Current()->UnscaledTime() : 0.0; }
  Ref<Text> _label;
  double _seconds;
  double _startedAt = 0;
};

}  // namespace

void AdPlaceholderView::Open(const AdInfo& ad, double rewardSeconds) {
  Close();
  auto root = Node::Create(RootName);
  DontDestroyOnLoad(root.get());
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetSortingLayerName("TopLayer");
  canvas->SetSortingOrder(kSortingOrder);
  root->AddComponent<CanvasScaler>();
  root->AddComponent<GraphicRaycaster>();

  Node* content = Stretched(root.get(), "root");
  Node* tapArea = Stretched(content, "btn_ad");
  tapArea->AddComponent<Image>()->SetColor({0.08f, 0.08f, 0.12f, 0.96f});
  tapArea->AddComponent<Button>()->OnClick().AddListener([] { Orrin::ClickAd(); });
  Label(content, "title", {0, 200}, {900, 120}, "Ad placeholder: " + ad.adFormat, 56);
  Label(content, "network", {0, 80}, {900, 80}, ad.networkName, 36);
  if (rewardSeconds > 0) {
    Text* countdown = Label(content, "countdown", {0, -120}, {900, 100}, "", 48);
    content->AddComponent<RewardCountdown>(countdown, rewardSeconds);
  }

  auto close = Node::Create("btn_close", content);
  close->Rect().SetAnchors({1, 1}, {1, 1});
  close->Rect().SetAnchoredPosition({-90, -90});
  close->Rect().SetSizeDelta({120, 120});
  close->AddComponent<Image>()->SetColor({1, 1, 1, 0.25f});
  close->AddComponent<Button>()->OnClick().AddListener([] { Orrin::CloseAd(); });
  Label(close.get(), "label", {0, 0}, {120, 120}, "X", 56);
  _root = Ref<Node>(root);
}

void AdPlaceholderView::Close() {
  if (auto* root = _root.Get()) Destroy(root);
  _root.Reset();
}

}  // namespace Engine::Sdk
