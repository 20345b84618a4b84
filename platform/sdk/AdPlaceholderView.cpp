#include "platform/sdk/AdPlaceholderView.h"

#include <cmath>

#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Engine::Sdk {
namespace {

constexpr int kSortingOrder = 1000;
// The game's generated UI sprite kit, which the placeholder borrows so that it looks like a card
// of the game's own rather than a debug overlay.
constexpr const char* kKitFolder = "Assets/Marigold/Bundles/Art/UI/";
const Color kInk{0.54f, 0.35f, 0.2f, 1};  // the kit's brown

struct KitSprite {
  const char* name;
  Vec4 border;  // left, bottom, right, top; none for a simple sprite
};

const KitSprite kBackdrop{"backdrop", {}};
const KitSprite kPanel{"popup_frame", {100, 100, 100, 100}};
const KitSprite kRibbon{"popup_title", {130, 0, 130, 0}};
const KitSprite kVideo{"ad_video", {}};
const KitSprite kPill{"counter_bg", {36, 34, 36, 34}};
const KitSprite kClose{"close", {}};

Node* Place(Node* parent, const char* name, Vec2 position, Vec2 size) {
  auto node = Node::Create(name, parent);
  node->Rect().SetAnchoredPosition(position);
  node->Rect().SetSizeDelta(size);
  return node.get();
}

Node* Stretched(Node* parent, const char* name) {
  auto node = Node::Create(name, parent);
  node->Rect().SetStretch();
  node->Rect().SetSizeDelta({0, 0});
  return node.get();
}

// Draws a kit sprite over the node, nine-sliced when it has a border. Only the tap area takes hits.
Image* Paint(Node* node, const KitSprite& kit, bool takesHits = false) {
  auto* image = node->AddComponent<Image>();
  image->SetRaycastTarget(takesHits);
  auto sprite = RenderAssets::LoadSprite(std::string(kKitFolder) + kit.name + ".png");
  if (!sprite) return image;
  if (kit.border.x > 0 || kit.border.y > 0 || kit.border.z > 0 || kit.border.w > 0) {
    sprite =
        Sprite::Create(sprite->GetTexture(), sprite->GetRect(), sprite->Pivot(), sprite->PixelsPerUnit(), kit.border);
    image->SetType(ImageType::Sliced);
  }
  image->SetSprite(std::move(sprite));
  return image;
}

Text* Label(Node* parent, const char* name, Vec2 position, Vec2 size, std::string text, int fontSize, Color color) {
  auto* label = Place(parent, name, position, size)->AddComponent<Text>();
  label->SetText(std::move(text));
  label->SetFontSize(fontSize);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetColor(color);
  label->SetRaycastTarget(false);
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

  // A tap anywhere but on the close button counts as a click on the ad.
  Node* content = Stretched(root.get(), "root");
  Node* tapArea = Stretched(content, "btn_ad");
  Paint(tapArea, kBackdrop, true);
  tapArea->AddComponent<Button>()->OnClick().AddListener([] { Orrin::ClickAd(); });

  Paint(Place(content, "panel", {0, 40}, {900, 1000}), kPanel);
  Node* ribbon = Place(content, "ribbon", {0, 540}, {700, 150});
  Paint(ribbon, kRibbon);
  Label(ribbon, "title", {0, 12}, {560, 100}, "Ad: " + ad.adFormat, 52, Color::White());
  Paint(Place(content, "video", {0, 180}, {320, 320}), kVideo);
  Label(content, "network", {0, -60}, {760, 80}, ad.networkName, 40, kInk);
  if (rewardSeconds > 0) {
    Paint(Place(content, "countdown_bg", {0, -260}, {560, 110}), kPill);
    Text* countdown = Label(content, "countdown", {0, -260}, {540, 100}, "", 46, Color::White());
    content->AddComponent<RewardCountdown>(countdown, rewardSeconds);
  }

  Node* close = Place(content, "btn_close", {-100, -110}, {130, 140});
  close->Rect().SetAnchors({1, 1}, {1, 1});
  Paint(close, kClose, true);
  close->AddComponent<Button>()->OnClick().AddListener([] { Orrin::CloseAd(); });
  _root = Ref<Node>(root);
}

void AdPlaceholderView::Close() {
  if (auto* root = _root.Get()) Destroy(root);
  _root.Reset();
}

}  // namespace Engine::Sdk
