#pragma once
// The plan geometry needs only the host layer.
#include "Src/coverings/engine/param_list.h"
