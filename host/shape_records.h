// Record fields of hatches, polylines, splines, circles and arcs, with offsets from the start of
// the element record, and the arc description an arc can be built from. Fields whose meaning is
// the host's own are named by their offset.
#pragma once
#include <cstdint>

#include "host/arc_group_records.h"
#include "host/record.h"

namespace host {

// A fill element (type 18): an outline with holes and arcs, drawn with a fill or a composite.
namespace hatch {
constexpr uint32_t type = 18;
constexpr std::size_t copied_size = 504;
constexpr uint32_t neig_type = 37;  // of one outline vertex in the neig-to-coordinate query
using pen_1 = field<int16_t, 104>;
using pen_2 = field<int16_t, 106>;
using pen_3 = field<int16_t, 108>;
using structure = field<int16_t, 110>;  // a fill index, or a composite's stored negative
using line_type = field<int16_t, 112>;
constexpr std::size_t id_offset = 120;
using pen_4 = field<int16_t, 144>;
constexpr std::size_t counts_offset = 320;
using direction_kind = field<uint32_t, 368>;  // 0: the default direction
using direction_c = field<double, 400>;
using direction_d = field<double, 408>;
}  // namespace hatch

// A polyline (type 20): one open line of straight and curved edges.
namespace polyline {
constexpr uint32_t type = 20;
constexpr std::size_t copied_size = 240;
using line_type = field<int16_t, 106>;
constexpr std::size_t id_offset = 136;
constexpr std::size_t counts_offset = 184;
}  // namespace polyline

// A spline (type 23): its control points are memo data only the host reads.
namespace spline {
constexpr uint32_t type = 23;
constexpr std::size_t copied_size = 184;
using pen_2 = field<int16_t, 104>;
using line_type = field<int16_t, 106>;
using pen_1 = field<int16_t, 118>;
constexpr std::size_t id_offset = 136;
}  // namespace spline

// A circle or ellipse (type 22).
namespace circle {
constexpr uint32_t type = 22;
constexpr std::size_t copied_size = 240;
using pen = field<int16_t, 104>;
using line_type = field<int16_t, 106>;
constexpr std::size_t id_offset = 120;
using centre_x = field<double, 168>;
using centre_y = field<double, 176>;
using radius = field<double, 184>;
using at_192 = field<double, 192>;
using ratio = field<double, 200>;  // 1.0 exactly: round
}  // namespace circle

// Arcs (type 21): host::arc_element (arc_group_records.h).

// What an arc is built from.
namespace arc_description {
constexpr std::size_t size = 88;
using line_type = field<uint16_t, 16>;
using at_19 = field<unsigned char, 19>;
using at_24 = field<double, 24>;
using centre_x = field<double, 32>;
using centre_y = field<double, 40>;
using radius = field<double, 48>;
using at_56 = field<double, 56>;
using at_64 = field<double, 64>;
using at_72 = field<double, 72>;
using ratio = field<double, 80>;
}  // namespace arc_description
using arc_description_record = record<arc_description::size>;

}  // namespace host
