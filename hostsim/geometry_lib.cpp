#include "host/lib/geometry.h"

namespace {
int g_started = 0;
}

void GeometryLibraryStart() { ++g_started; }
void GeometryLibraryRelease() { g_started = 0; }
