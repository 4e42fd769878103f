#pragma once
// The settings chooser stands below the covering engine that asks it.
#include "Src/coverings/engine/covering_command.h"
