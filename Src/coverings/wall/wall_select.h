// The walls a wall covering command covers and the side of each: the coverable walls of the
// selection, chained through the joins where one ends and the next begins, and one point the
// user picks that decides the side of a whole chain. The point-side test also serves the free
// polyline coverings.
#pragma once
#include <cstdint>

#include "Src/coverings/geometry/plan_geometry.h"
#include "host/lib/memory.h"
#include "host/record.h"

namespace coverings {

// One selected wall; the entries sit in a host memory handle numbered from 1 (entry 0 unused).
// A link is the number of the joined entry, negative when the two walls run in opposite
// directions (begin meets begin, or end meets end); 0 for none.
struct wall_entry {
  host::guid guid;
  plan_point begin;
  plan_point end;
  double sweep = 0;
  plan_point centre;  // set for a curved wall only
  uint32_t location = 0;
  int32_t previous = 0;
  int32_t next = 0;
  uint8_t visited = 0;
  uint8_t side = 1;
  uint8_t decided = 0;
};

// The prompt of the side point in the covering messages.
constexpr int16_t side_point_prompt = 10;

// Collects the coverable walls of the selection, chains them and, when there is one, asks for
// the side point and gives every wall its side. False ends the command with no covering (a wall
// that cannot be read, entries that cannot grow, the pick cancelled); true with count 0: no
// coverable wall was selected. The entries handle is the caller's to release (null after false).
bool select_walls(int32_t& count, HostHandle& entries);
// Links entries joined end to begin (or begin to begin, end to end) through the host's joins.
void link_wall_chain(int32_t count, HostHandle entries);
// Decides the side of each chain from the picked point and carries it along the chain.
void assign_wall_sides(const plan_point& picked, int32_t count, HostHandle entries);
// Whether p lies on the "true" side of the wall from a to b (location code, sweep and centre of
// its reference line), corrected where the neighbour at one end folds back past p.
bool side_of_wall(const plan_point& p, uint32_t location, const plan_point& a, const plan_point& b,
                  double sweep, const plan_point& centre, bool has_neighbour,
                  bool neighbour_at_begin, const plan_point& q, double neighbour_sweep);

// Entry i of the handle (1 .. count), or null when the handle does not hold it.
wall_entry* wall_entry_at(HostHandle entries, int64_t i);

}  // namespace coverings
