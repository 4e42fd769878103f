// The simulated host's join graph of walls: which walls meet which, kept as walls are stored
// (a grid of reference-line cells, so a question asks only a wall's neighbourhood), and the
// relation record that element_get_relations hands out from it: the wall's plan outline with its
// corners mitred, and the five lists of walls it meets.
#pragma once
#include <cstdint>
#include <vector>

#include "host/record.h"

namespace hostsim {
class Host;
class element_store;
struct stored_element;
}  // namespace hostsim

namespace hostsim::wall_joins {

// How near two points must be to join, and a point to a reference line to stand on it (metres).
constexpr double tolerance = 1e-4;

struct joined {
  host::guid wall;
  uint8_t flag = 0;
};
// The lists of the relation record, in its order.
struct relations {
  std::vector<joined> at_begin, at_end, stands_on, standing, crossing;
};

// A wall was stored, changed or deleted: its place in the grid follows. Walls a test adds to the
// store directly join the graph at the next question.
void wall_changed(element_store& store, const stored_element& wall);
// The joins of a live straight, trapezoid or curved wall, in store order within each list.
relations relations_of(element_store& store, const stored_element& wall);
// The same lists with every neighbour read through the store (the reference the tests hold
// relations_of to).
relations relations_read_from_store(element_store& store, const stored_element& wall);
// The connection polygon the wall's relation record hands out: coordinates from index 1, the
// first repeated at the end (the band, mitred where an end joins exactly one straight wall).
std::vector<unsigned char> connection_outline(element_store& store, const stored_element& wall);
// A wall the user deletes leaves the graph before its notification: the walls it met meet it no
// more, while its own relations still name them until leaving_done (the end of its batch).
void wall_leaving(const stored_element& wall);
void leaving_done(element_store& store);

// Walls the last question looked at besides the wall itself (for the tests of the grid).
std::size_t last_candidates();

void reset();

}  // namespace hostsim::wall_joins
