#pragma once
// The rules of the two stocks a level draws on, in one place for every screen that changes them:
// the player's hints (kept by PlayerDataManager) and the running level's hearts (kept in its
// history through GamePlayManager). Screens show the stocks and ask these rules to change them.
namespace Marigold {

class PlayRules {
 public:
  // ---- hints
  static int Hints();
  // A hint may be used without an ad: one is in stock, or this is the tutorial level, where hints
  // are free.
  static bool CanUseHint();
  // A hint used on the running level: one fewer in stock and the use reported; free on the
  // tutorial level.
  static void UseHint();
  // Hints given outright: a rewarded ad's, the doubled claim's second pair, a room's reward.
  static void GrantHints(int count);
  // A claim of `claimed` unclaimed hints (the unclaimed never go below 0) that puts `gained` in
  // stock.
  static void ClaimHints(int claimed, int gained);
  // Every unclaimed hint into the stock at once; returns how many moved.
  static int ClaimAllUnclaimedHints();
  // A full hint-reward segment: hints waiting to be claimed.
  static void CreditUnclaimedHints(int count);
  // The first levels' rewards set the stocks outright.
  static void SetHints(int count);
  static void SetUnclaimedHints(int count);

  // ---- hearts
  static int MaxHearts();
  // A tap that found nothing: one heart less (the out-of-hearts popup may open) and the combo ends.
  static void LoseHeart();
  // A revive: the hearts back to the maximum.
  static void Revive();
};

}  // namespace Marigold
