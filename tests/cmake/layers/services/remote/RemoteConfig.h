#pragma once
#include "services/common/Event.h"
#include "game/data/Define.h"
