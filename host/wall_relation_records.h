// What the host tells of a wall's joins (element_get_relations with the other type 1): the plan
// outline of the wall after its joins and five lists of the walls it meets. The record and the
// handles it carries go back through dispose_element_relations.
#pragma once
#include <cstdint>

#include "host/record.h"
#include "host/types.h"

namespace host {

namespace wall_relations {
constexpr std::size_t size = 160;
constexpr uint32_t wall_type = 1;
using coords = field<handle, 0>;  // x, y doubles from entry 1; the last repeats the first
using arcs = field<handle, 16>;   // host::arc records
using coord_count = field<int32_t, 32>;
using arc_count = field<int32_t, 40>;
// The five lists of connected walls, in this order: joined at the begin, joined at the end, the
// walls this wall's ends stand on, the walls whose ends stand on this wall, the walls it crosses.
using at_begin = field<handle, 56>;
using at_end = field<handle, 64>;
using stands_on = field<handle, 72>;
using standing = field<handle, 80>;
using crossing = field<handle, 88>;
using at_begin_count = field<int32_t, 116>;
using at_end_count = field<int32_t, 120>;
using stands_on_count = field<int32_t, 124>;
using standing_count = field<int32_t, 128>;
using crossing_count = field<int32_t, 132>;
constexpr std::size_t list_offsets[5] = {56, 64, 72, 80, 88};
constexpr std::size_t count_offsets[5] = {116, 120, 124, 128, 132};
}  // namespace wall_relations
using wall_relations_record = record<wall_relations::size>;

// One entry of a connected-wall list. The flag is non-zero when the other wall meets this one
// with its begin (the begin and end lists, the standing list); 0 with its end, and 0 in the
// crossing list.
namespace connected_wall {
constexpr std::size_t size = 24;
using guid = field<host::guid, 0>;
using flag = field<uint8_t, 16>;
}  // namespace connected_wall
using connected_wall_record = record<connected_wall::size>;

}  // namespace host
