#pragma once
// Moved to tests/support; kept until the game's tests include it from there.
#include "tests/support/LogCapture.h"
