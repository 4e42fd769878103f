// The outline of a slab or roof as its covering's library part receives it: every point of the
// host polygon moved into the covering's frame, one row of "ac_coords" per point (arc edges
// segmented into the corners of their circumscribed polygon), and the box of the moved outline in
// "ac_whole_poly".
#pragma once
#include <cstddef>
#include <cstdint>

#include "Src/coverings/geometry/plan_geometry.h"

namespace coverings {

// The polygon counts an element record holds: coordinates, contours and arcs, three i32.
struct polygon_counts {
  int32_t coords = 0;
  int32_t contours = 0;
  int32_t arcs = 0;
};
polygon_counts read_counts(const void* record, std::size_t offset);
void write_counts(void* record, std::size_t offset, const polygon_counts& counts);

// The status of a row of "ac_coords": a point that closes a contour, and any other.
constexpr double closing_row = 0.0508;
constexpr double inner_row = 0.0254;

// Moves points 1 to the count of the polygon memo into the frame at origin along direction (in
// place) and writes "ac_coords" (rows of status, x, y) and "ac_whole_poly" (xmin, ymin, xmin,
// ymax, xmax, ymax, xmax, ymin) into the covering memo. Points, contour ends and arcs are read
// within the memo's handles whatever the counts say. False, with item 11 of the covering messages
// in the report window, when the buffer for the arc points cannot be had.
bool write_outline_parameters(const plan_point& origin, const plan_point& direction,
                              const polygon_counts& counts, void* polygon_memo,
                              void* covering_memo);

// The direction from one point to another as a covering's angle: atan2, but a quarter turn
// (negative when the second point lies lower by more than 1e-5) when the run in x is not above
// 1e-5.
double covering_angle(const plan_point& from, const plan_point& to);

}  // namespace coverings
