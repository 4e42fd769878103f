#pragma once
// The upgrade stands below the module that registers it.
#include "Src/module/entry.h"
