// The host's geometry library: started and released by the application.
#pragma once
#include "host/lib/memory.h"

HOST_LIB void GeometryLibraryStart();
HOST_LIB void GeometryLibraryRelease();
