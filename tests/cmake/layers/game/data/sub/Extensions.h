#pragma once
#include "game/data/Define.h"
