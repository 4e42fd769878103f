// The records of an outline in an element's memo and record: the three counts the record holds,
// the arc records, the roof's edge records and the mesh's level counts and coordinates. The memo
// parts themselves are in host/element_records.h.
#pragma once
#include <array>
#include <cstdint>

#include "host/record.h"

namespace host {

// Inside the element record (the kind gives the offset). Coordinates count from 1, closing
// coordinates included.
namespace polygon_counts {
constexpr std::size_t size = 24;
using coords = field<int32_t, 0>;
using contours = field<int32_t, 4>;  // 1 + the holes
using arcs = field<int32_t, 8>;      // arc records
using zero = field<std::array<unsigned char, 12>, 12>;
}  // namespace polygon_counts
using polygon_counts_record = record<polygon_counts::size>;

// One coordinate of an outline: plan x and y.
namespace coord {
constexpr std::size_t size = 16;
using x = field<double, 0>;
using y = field<double, 8>;
}  // namespace coord
using coord_record = record<coord::size>;

// One curved edge: from coordinate begin to coordinate end (the next) with its sweep.
namespace arc {
constexpr std::size_t size = 16;
using begin = field<int32_t, 0>;
using end = field<int32_t, 4>;
using angle = field<double, 8>;
}  // namespace arc
using arc_record = record<arc::size>;

// One roof edge: carried, never read.
namespace roof_edge {
constexpr std::size_t size = 16;
}  // namespace roof_edge
using roof_edge_record = record<roof_edge::size>;

// Inside a mesh's record.
namespace mesh_level_counts {
constexpr std::size_t size = 8;
using coords = field<int32_t, 0>;  // points of all level lines
using lines = field<int32_t, 4>;
}  // namespace mesh_level_counts
using mesh_level_counts_record = record<mesh_level_counts::size>;

// One point of a mesh's level lines.
namespace mesh_level_coord {
constexpr std::size_t size = 32;
using x = field<double, 0>;
using y = field<double, 8>;
using z = field<double, 16>;
using vertex = field<uint32_t, 24>;  // its own position from 1, as written
using zero = field<std::array<unsigned char, 4>, 28>;
}  // namespace mesh_level_coord
using mesh_level_coord_record = record<mesh_level_coord::size>;

}  // namespace host
