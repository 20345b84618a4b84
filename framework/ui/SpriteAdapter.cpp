/*
 * Scales an image by the ratio of the camera's visible size to the image's present world size,
 * with the fill model choosing which side decides.
 */
#include "framework/ui/SpriteAdapter.h"

#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"

namespace Loom {

void SpriteAdapter::Awake() { Viewport = Engine::Ref<Engine::Camera>(Owner().GetComponent<Engine::Camera>()); }

void SpriteAdapter::AdaptSpriteRender(const SpriteInfo& info) const {
  Engine::Image* image = info.Value.Get();
  Engine::Camera* camera = Viewport.Get();
  if (!image || !camera || !image->GetSprite() || !image->GetSprite()->GetTexture()) return;
  float H = 2 * camera->OrthographicSize();
  float W = H * camera->Aspect();
  const auto& texture = image->GetSprite()->GetTexture();
  float e = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
  float f = W / H;
  Engine::Vec3 corners[4];
  image->Owner().Rect().GetWorldCorners(corners);
  float worldWidth = corners[3].x - corners[0].x;
  float worldHeight = corners[1].y - corners[0].y;
  if (worldWidth <= 0 || worldHeight <= 0) return;
  // For a 16 x 9 view and a square 4 x 4 sprite, widthFit is 4 and heightFit 2.25. Full takes 4
  // and covers the view; ShowAll takes 2.25 and stays inside it. Show90Percent takes 4.44, leaving
  // 90% of the sprite's width in view.
  float widthFit = W / worldWidth;
  float heightFit = H / worldHeight;
  float factor;
  switch (info.Model) {
    case EFillModel::WithWidth: factor = widthFit; break;
    case EFillModel::WithHeight: factor = heightFit; break;
    case EFillModel::Full: factor = f >= e ? widthFit : heightFit; break;
    case EFillModel::Show90Percent: factor = W / (0.9f * worldWidth); break;
    default: factor = f >= e ? heightFit : widthFit; break;
  }
  Engine::RectTransform& rect = image->Owner().Rect();
  rect.SetLocalScale(rect.LocalScale() * factor);
}

}  // namespace Loom
