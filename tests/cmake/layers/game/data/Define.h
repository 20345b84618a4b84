#pragma once
#include "framework/ui/LingoKit.h"
