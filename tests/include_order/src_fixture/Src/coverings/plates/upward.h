#pragma once
// The slab and roof coverings stand below the upgrade that hands them old objects.
#include "Src/upgrade/accessory_update.h"
