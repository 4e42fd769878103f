/*
 * Turns a host polygon into the two outline arrays a covering's library part reads, and reads and
 * writes the count triple that goes with such a polygon. The points are first moved into the
 * covering's frame inside the polygon memo itself; the rows, the arc points and the bounding box
 * are then all taken from those moved points. Callers that still need the original coordinates
 * must read them before the call. The angle helper gives the rotation that turns the frame back
 * into the plan.
 */
#include "Src/coverings/plates/covering_outline.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/engine/report_lines.h"
#include "host/lib/memory.h"
#include "host/outline_records.h"

namespace coverings {
namespace {

using counts_coords = host::polygon_counts::coords;
using counts_contours = host::polygon_counts::contours;
using counts_arcs = host::polygon_counts::arcs;

void add_row(std::vector<double>& cells, double status, const plan_point& p) {
  cells.push_back(status);
  cells.push_back(p.x);
  cells.push_back(p.y);
}

}  // namespace

// The offset is the caller's, because slab and roof records keep the same triple in different
// places.
polygon_counts read_counts(const void* record, std::size_t offset) {
  const auto* at = static_cast<const unsigned char*>(record) + offset;
  return {host::read<counts_coords>(at), host::read<counts_contours>(at),
          host::read<counts_arcs>(at)};
}

void write_counts(void* record, std::size_t offset, const polygon_counts& counts) {
  auto* at = static_cast<unsigned char*>(record) + offset;
  host::write<counts_coords>(at, counts.coords);
  host::write<counts_contours>(at, counts.contours);
  host::write<counts_arcs>(at, counts.arcs);
}

bool write_outline_parameters(const plan_point& origin, const plan_point& direction,
                              const polygon_counts& counts, void* polygon_memo,
                              void* covering_memo) {
  const double length = plan_length(direction.x, direction.y);
  plan_point d = direction;
  // A direction of 1e-5 or shorter is not divided, which keeps a near-zero length out of the
  // divisor.
  if (length > 1e-5) d = {direction.x / length, direction.y / length, direction.z / length};

  HostPtr buffer = nullptr;
  if (counts.arcs > 0) {
    buffer = BMAllocatePtr(int32_t(arc_points_capacity * sizeof(plan_point)), 0, 0);
    if (!buffer) {
      report_line(memory_short, 1);
      return false;
    }
  }

  memo_polygon polygon(polygon_memo);
  // Only the points the coordinate handle holds are read and moved.
  const int64_t count = std::min<int64_t>(std::max(counts.coords, 0),
                                          std::max<int64_t>(polygon.coord_entries() - 1, 0));
  for (int64_t i = 1; i <= count; ++i) {
    plan_point p;
    polygon.coord(i, p);
    const double dx = p.x - origin.x, dy = p.y - origin.y;
    // Rotates the offset from the origin so that the direction becomes the x axis. With origin (2,
    // 3) and direction (0, 1), the point (2, 8) has the offset (0, 5) and becomes (5, 0).
    polygon.set_coord(i, {dx * d.x + dy * d.y, dy * d.x - dx * d.y, p.z});
  }

  // Which points close a contour, and the first arc that starts at each point.
  std::vector<char> closes(std::size_t(count) + 2, 0);
  // Entry 0 of the contour ends is not used, hence the minus one; arcs below are counted from 0
  // and need none.
  const int64_t contours = std::min<int64_t>(std::max(counts.contours, 0),
                                             std::max<int64_t>(polygon.end_entries() - 1, 0));
  for (int64_t k = 1; k <= contours; ++k) {
    int32_t end = 0;
    if (polygon.contour_end(k, end) && end >= 1 && end <= count) closes[std::size_t(end)] = 1;
  }
  std::vector<int32_t> arc_at(std::size_t(count) + 2, -1);
  const int64_t arcs = std::min<int64_t>(std::max(counts.arcs, 0), polygon.arc_entries());
  for (int64_t a = 0; a < arcs; ++a) {
    int32_t begin = 0, end = 0;
    double sweep = 0;
    // The test for a negative entry lets the first arc win when several begin at the same point.
    if (polygon.arc(a, begin, end, sweep) && begin >= 1 && begin <= count &&
        arc_at[std::size_t(begin)] < 0)
      arc_at[std::size_t(begin)] = int32_t(a);
  }

  std::vector<double> cells;
  cells.reserve(std::size_t(count) * 3);
  auto* points = static_cast<plan_point*>(static_cast<void*>(buffer));
  for (int64_t i = 1; i <= count; ++i) {
    const bool e = closes[std::size_t(i)] != 0;
    plan_point p, next;
    polygon.coord(i, p);
    int32_t begin = 0, end = 0;
    double sweep = 0;
    const int32_t a = arc_at[std::size_t(i)];
    // An arc needs its far point, stored right after point i. Where that point, the buffer or the
    // arc cannot be had, the point is written as a plain corner.
    if (a >= 0 && points && polygon.coord(i + 1, next) && polygon.arc(a, begin, end, sweep)) {
      int32_t m = 0;
      arc_points(m, points, p, next, sweep);
      // One closing row per contour end: when an arc at such a point yields three points, the rows
      // are closing, inner, inner.
      for (int32_t j = 0; j < m; ++j)
        add_row(cells, j == 0 && e ? closing_row : inner_row, points[j]);
    } else {
      add_row(cells, e ? closing_row : inner_row, p);
    }
  }
  if (buffer) BMKillPtr(&buffer);

  // Resized to one row first: a polygon without points leaves one row of zeros.
  int32_t rows = int32_t(cells.size() / 3);
  if (rows == 0) {
    rows = 1;
    cells.assign(3, 0.0);
  }
  set_memo_array_param(covering_memo, "ac_coords", rows, 3, cells.data());

  plan_box box;
  polygon_bounds(int32_t(count), polygon, counts.arcs, box);
  // The box goes round from its lower left corner by way of the upper left.
  const double corners[8] = {box.xmin, box.ymin, box.xmin, box.ymax,
                             box.xmax, box.ymax, box.xmax, box.ymin};
  set_memo_array_param(covering_memo, "ac_whole_poly", 1, 8, corners);
  return true;
}

double covering_angle(const plan_point& from, const plan_point& to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  // Equal points also miss this branch and get a positive quarter turn; a run of (0, -2) gets the
  // negative one.
  if (std::fabs(dx) > 1e-5) return std::atan2(dy, dx);
  return dy < -1e-5 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
}

}  // namespace coverings
