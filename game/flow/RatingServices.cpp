/*
 * Stores two callbacks in the object Root::Pending() returns; neither rating service is
 * initialised until its callback is called.
 */
#include "game/flow/RatingServices.h"

#include "game/flow/Root.h"
#include "game/home/AndroidRatingMgr.h"
#include "game/home/RateModel.h"

namespace Marigold {

void InstallRatingServices() {
  auto& pending = Root::Pending();
  pending.rateModel = [] { RateModel::Instance().Initialize(); };
  pending.androidRatingMgr = [] { AndroidRatingMgr::Instance()->Initialize(); };
}

}  // namespace Marigold
