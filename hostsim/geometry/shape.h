// The simulated geometry library's own view of a polygon record: contours of vertices, each
// with the sweep of the edge that starts at it, and the plane geometry the operations share.
#pragma once
#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

#include "host/lib/geometry.h"

namespace hostsim::polygon2d {

struct vec {
  double x = 0, y = 0;
};
inline vec operator+(vec a, vec b) { return {a.x + b.x, a.y + b.y}; }
inline vec operator-(vec a, vec b) { return {a.x - b.x, a.y - b.y}; }
inline vec operator*(vec a, double s) { return {a.x * s, a.y * s}; }
inline double dot(vec a, vec b) { return a.x * b.x + a.y * b.y; }
inline double cross(vec a, vec b) { return a.x * b.y - a.y * b.x; }
double length(vec a);
// The counterclockwise angle from a to b, in (-pi, pi].
double turn(vec a, vec b);

// One vertex and the sweep of the edge that starts at it (0 straight, positive counterclockwise
// about the arc's centre).
struct vertex {
  double x = 0, y = 0, sweep = 0;
  vec at() const { return {x, y}; }
};
using contour = std::vector<vertex>;
// contours[0] is the outer contour, the rest are holes.
struct shape {
  std::vector<contour> contours;
};

// Edges whose sweep is below this are straight.
constexpr double straight_sweep = 1e-9;
inline bool curved(double sweep) { return sweep > straight_sweep || sweep < -straight_sweep; }

struct circle {
  vec centre;
  double radius = 0;
};
// The circle of the arc from a to b with the given (curved) sweep.
circle arc_circle(vec a, vec b, double sweep);

// Signed area, arcs included: positive for a counterclockwise contour.
double signed_area(const contour& c);
// Reverses the travel, the first vertex staying first; every edge keeps its shape.
void reverse(contour& c);

struct box {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  bool empty = true;
  // Inline: the bounds take in every vertex of a record.
  void include(vec p) {
    if (empty) {
      x_min = x_max = p.x;
      y_min = y_max = p.y;
      empty = false;
      return;
    }
    x_min = std::min(x_min, p.x);
    x_max = std::max(x_max, p.x);
    y_min = std::min(y_min, p.y);
    y_max = std::max(y_max, p.y);
  }
};
// The box of the vertices and of the arcs' bulges.
box bounds(const shape& s);

// The record's contours. Nothing for a malformed record: counts that do not fit the arrays,
// contour ends out of order, or arcs that are not edges of one contour.
std::optional<shape> read(const Polygon2DData& rec);
// A fresh record for the shape, arrays allocated from host memory, box filled and status bit 1
// set. False when memory fails; the record then holds nothing.
bool write(const shape& s, Polygon2DData& rec);
// bounds(*read(rec)) and the signed_area of each of read(rec)'s contours, read where the record
// holds them rather than from a copy; nothing for a record read refuses.
std::optional<box> record_bounds(const Polygon2DData& rec);
std::optional<std::vector<double>> record_areas(const Polygon2DData& rec);
// Writes the shape into the record's own arrays; false (nothing written) when its counts differ.
bool rewrite(const shape& s, Polygon2DData& rec);

// A line through a and b, or a circle: what an edge of a result lies on. Only the one is_circle
// names is set and read: the two share their room, which keeps the arrays of carriers small.
struct line_ends {
  vec a, b;
};
struct carrier {
  carrier() : line{} {}
  bool is_circle = false;
  union {
    line_ends line;
    circle c;
  };
};
static_assert(sizeof(carrier) <= 40 && std::is_trivially_copyable_v<carrier>);
// The crossing points of two carriers (none for parallel lines or circles that miss).
std::vector<vec> crossings(const carrier& p, const carrier& q);

}  // namespace hostsim::polygon2d
