#pragma once
// The covering engine stands below the wall and plate coverings.
#include "Src/coverings/wall/wall_covering.h"
