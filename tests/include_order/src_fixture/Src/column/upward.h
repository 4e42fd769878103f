#pragma once
// The column tool stands below the module that registers it.
#include "Src/module/entry.h"
