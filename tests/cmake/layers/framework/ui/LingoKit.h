#pragma once
#include "framework/core/App.h"
