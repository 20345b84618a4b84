#pragma once
#include "platform/core/Node.h"
