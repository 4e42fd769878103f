#pragma once
// The wall coverings stand below the task shell that calls them.
#include "Src/coverings/host_accessory.h"
