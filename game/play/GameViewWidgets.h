#pragma once
// The play screen's widgets, bound once from its template by GameView::ScriptGenerator and read by
// the screen's parts (board, taps, success sequence, guide hooks). A widget missing from the
// template stays empty; every reader checks before use.
#include "platform/core/Ref.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace Marigold {

struct GameViewWidgets {
  Engine::Ref<Engine::CanvasGroup> cg_base_frame_parent_parent;
  Engine::Ref<Engine::Node> obj_base_frame_parent;
  Engine::Ref<Engine::Node> btn_base;
  Engine::Ref<Engine::Image> img_base;
  Engine::Ref<Engine::Image> img_base_mask;
  Engine::Ref<Engine::Node> obj_click_tutorial_mask;
  Engine::Ref<Engine::Image> img_base_frame;
  Engine::Ref<Engine::Image> img_reset_bg;
  Engine::Ref<Engine::Button> btn_reset;
  Engine::Ref<Engine::Node> img_life_bg;
  Engine::Ref<Engine::Node> obj_life;
  Engine::Ref<Engine::Text> txt_life;
  Engine::Ref<Engine::Button> btn_setting;
  Engine::Ref<Engine::Button> btn_hints;
  Engine::Ref<Engine::Node> obj_hints;
  Engine::Ref<Engine::Node> obj_hints_effect;
  Engine::Ref<Engine::Node> img_red;
  Engine::Ref<Engine::Text> txt_red;
  Engine::Ref<Engine::Node> img_ad;
  Engine::Ref<Engine::Node> img_blow_up;
  Engine::Ref<Engine::Image> img_blow_up_body;
  Engine::Ref<Engine::Node> obj_score;
  Engine::Ref<Engine::Text> txt_score;
  Engine::Ref<Engine::Node> obj_score_complete;
  Engine::Ref<Engine::Node> m_item_patch_template;
  Engine::Ref<Engine::Node> scr_item;
  Engine::Ref<Engine::Node> trans_content;
  Engine::Ref<Engine::Node> trans_top;
  Engine::Ref<Engine::Node> img_mistake;
  Engine::Ref<Engine::Text> txt_combo;
  Engine::Ref<Engine::Node> obj_TutorialClickPatchPopup;
  Engine::Ref<Engine::Node> obj_TutorialDragMovePopup;
  Engine::Ref<Engine::Node> obj_TutorialHintsPatchPopup;
  Engine::Ref<Engine::Node> obj_TutorialZoomPatchPopup;
};

}  // namespace Marigold
