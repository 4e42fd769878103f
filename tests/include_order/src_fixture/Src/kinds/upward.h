#pragma once
// The covering kinds stand below every tool that reads them.
#include "Src/settings/covering_settings.h"
