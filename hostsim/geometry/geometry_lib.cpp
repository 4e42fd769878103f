/*
 * Counts the library's starts in one process-wide counter: a start adds one, while a release sets
 * it to zero however many starts came before, just as reset does.
 */
#include "hostsim/geometry/geometry_lib.h"

#include "host/lib/geometry.h"
#include "hostsim/core/library_call.h"

namespace hostsim::geometry {
namespace {

int32_t g_started = 0;

}  // namespace

int32_t starts() { return g_started; }
void reset() { g_started = 0; }

}  // namespace hostsim::geometry

void GeometryLibraryStart() {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "GeometryLibraryStart");
  ++hostsim::geometry::g_started;
}

void GeometryLibraryRelease() {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "GeometryLibraryRelease");
  hostsim::geometry::reset();
}
