#pragma once
// The game's own rating prompt. RatingUsPopup asks for one to five stars; five lead to the
// thank-you popup, fewer to RatingUsLowScorePopup, where the player may change the stars, write
// feedback and confirm, which opens the feedback mail. Every answer is appended to the rating
// history. ScorePopup only binds its widgets. None of them has a logic object, so the back key
// does nothing while one is on top.
#include <memory>
#include <vector>

#include "framework/ui/UIView.h"

namespace Marigold {

class RatingUsPopup : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/RatingUs/RatingUsPopup.prefab"};
  void AddEvent() override;
  void OnEnter() override;
  void OnDestroy() override;

  // One answer per prompt: later taps on the stars or the close button change nothing.
  void OnGiveStarNum(int star);
  void OnShowStarImg(int star);
  void OnClose();

 private:
  std::vector<Engine::Node*> starList;
  bool _answered = false;
};

class RatingUsLowScorePopup : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/RatingUs/RatingUsLowScorePopup.prefab"};
  // Open argument [0]: the stars already given (int).
  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void AddEvent() override;
  void OnEnter() override;

  void OnRefreshView();
  void OnConfirm();
  int UserGiveStar() const { return userGiveStar; }

 private:
  int userGiveStar = 1;
  std::vector<Engine::Node*> starList;
};

class GoodThanksPopup : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Common/GoodThanksPopup.prefab"};
  void AddEvent() override;
  void OnEnter() override;
};

class ScorePopup : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::PopupLayer,
                                                          "Assets/Marigold/Bundles/Prefab/UI/score/ScorePopup.prefab"};
};

}  // namespace Marigold
