/*
 * Translates after UIView::Start, so label texts set during that hook are looked up too.
 */
#include "features/common/TranslatedView.h"

#include "features/common/ViewTexts.h"

namespace RevadadIvi::Common {

void TranslatedView::Start() {
  UIView::Start();
  TranslateTexts(Owner());
}

}  // namespace RevadadIvi::Common
