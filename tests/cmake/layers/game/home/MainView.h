#pragma once
#include "game/play/GameView.h"
