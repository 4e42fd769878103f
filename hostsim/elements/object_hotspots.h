// The hotspots of placed objects as the neig-to-coordinate query ('NTOC', neig type 13) answers
// them: hotspot n, counted from 1, in plan. A test may set an object's hotspots (none at all
// included); otherwise they are the four corners of the object's box.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "host/element_records.h"

namespace hostsim {

class element_store;
struct stored_element;

namespace object_hotspots {

void set_hotspots(const host::guid& object, std::vector<std::array<double, 2>> points);
// Writes the coordinate (two doubles) to `xy`; 0, or the host's refusal.
int32_t coordinate(element_store& store, const host::neig_record& neig, void* xy);
void reset();
// Corners 1 to 4 of the object's box in plan: the position, the A end, the far corner, the B end.
std::vector<std::array<double, 2>> box_corners(const stored_element& object);

}  // namespace object_hotspots
}  // namespace hostsim
