// Walls and their doors and windows in the simulated element store: the footprint a wall's
// record describes and its counts in the record, the host's key of each wall (bytes 292 to 303),
// the 'POLY' outline request, the door and window lists of the wall's memo and the openings'
// owner. Slabs and roofs keep their outlines in hostsim/elements/outlines.*.
#pragma once
#include <cstdint>
#include <vector>

#include "host/element_records.h"
#include "hostsim/elements/elements.h"

namespace hostsim {

class Host;

namespace wall_bits {
// The memo parts of a wall's window and door GUID lists.
constexpr uint32_t windows = 1u << 16, doors = 1u << 17;
}  // namespace wall_bits

// A wall's plan footprint: coordinates from index 1 with each contour's first repeated at its
// end, the contour ends (entry 0 is 0) and the arc records, as a memo holds them.
struct wall_footprint {
  std::vector<unsigned char> coords, ends, arcs;
};
// The footprint of a stored wall: the band along a straight, trapezoid or curved reference line,
// or the memo polygon of a polygon wall.
wall_footprint footprint_of(const stored_element& wall);

// After a wall is stored (created, changed, seeded): its key and its footprint's counts go into
// its record, and any door or window list handed in with its memo is dropped (the host derives
// them); its has-doors and has-windows bytes stay as written. After a door or window is stored
// or deleted: its owner's bytes follow its openings. Other types are left as they are.
void wall_stored(element_store& store, stored_element& element);
// The parts of a wall's memo the mask asks for, as the host hands them out: its stored parts
// and the GUID lists of its doors and of its windows (those it has). Another element's memo is
// handed out from its stored parts as they are.
memo_parts wall_memo_handed_out(element_store& store, const stored_element& wall, uint32_t mask);
// The live doors (type 5) and windows (type 4) the wall owns, in store order.
std::vector<stored_element*> openings_of(element_store& store, const host::guid& wall,
                                         uint32_t type);
// A wall's doors, then its windows (none for another type): they go when it is deleted.
std::vector<stored_element*> openings_of(element_store& store, const stored_element& wall);
// The fields a new default wall, door or window carries; other types are left as they are.
void wall_defaults(host::element_record& record);
// Installs 'POLY' on a fresh host.
void install_walls(Host& host);

}  // namespace hostsim
