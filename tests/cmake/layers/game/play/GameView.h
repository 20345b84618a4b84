#pragma once
#include "services/remote/RemoteConfig.h"
