#pragma once
// What the debug menu's number inputs do, apart from the view: each takes the typed text, does
// nothing for an empty text or one that is not a number, and otherwise sets the value and shows
// the value read back. Main thread only.
#include <string_view>

namespace Marigold::CheatMenuActions {

// Coins; a negative number is stored as 0. Toast "金币数: {0}".
bool SetCoin(std::string_view text);
// The current mainline level, at most the catalogue's row count - 1 and at least 1.
// Toast "关卡进度: {0}".
bool SetMainlineLevel(std::string_view text);
// The hit-area sizes (see CheatManager).
bool SetMinRaycastValue(std::string_view text);
bool SetExtRaycastValue(std::string_view text);

}  // namespace Marigold::CheatMenuActions
