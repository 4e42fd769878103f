// Record fields of the construction elements and of placed objects, with offsets from the start
// of the element record: those the simulated host's edits move.
#pragma once
#include <cstdint>

#include "host/record.h"

namespace host {

// A wall (element type 1).
namespace wall {
constexpr uint32_t type = 1;
using base_level = field<double, 152>;  // the z of its begin and end points
using begin_x = field<double, 248>;     // the reference line
using begin_y = field<double, 256>;
using end_x = field<double, 264>;
using end_y = field<double, 272>;
using arc_angle = field<double, 328>;  // signed; 0 for a straight reference line
}  // namespace wall

// A column (element type 2).
namespace column {
constexpr uint32_t type = 2;
using base_level = field<double, 176>;  // the z of its origin
using origin_x = field<double, 240>;
using origin_y = field<double, 248>;
using angle = field<double, 256>;
}  // namespace column

// A placed object (element type 6; lamps place the same way). Doors and windows stand in a wall
// (host/wall_records.h).
namespace placed_object {
constexpr uint32_t type = 6;
using mirrored = field<unsigned char, 123>;
using angle = field<double, 128>;
using level = field<double, 136>;  // the z of its position
using x = field<double, 272>;
using y = field<double, 280>;
}  // namespace placed_object

}  // namespace host
