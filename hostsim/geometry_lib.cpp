/*
 * Counts starts of the geometry library; a release zeroes the count instead of lowering it.
 */
#include "hostsim/geometry_lib.h"

#include "host/lib/geometry.h"

namespace {
int32_t g_started = 0;
}

void GeometryLibraryStart() { ++g_started; }
void GeometryLibraryRelease() { g_started = 0; }

int32_t hostsim::geometry::starts() { return g_started; }
