#pragma once
// The box of a contour point by point, as Archi_rect's include grows it, without building an
// edge or a box per edge: the same comparisons in the same order, so the result is the same to
// the bit, signed zeros and values that are not numbers included.

#include <algorithm>
#include <cstdint>

#include "framework/geometry/path.h"
#include "framework/geometry/point.h"

namespace Archi_frame {

// One axis: Archi_rect's include puts the box in order, then takes the value in. Once in order
// (lo < hi, or both the same bits: putting a zero of either sign and one of the other in order
// gives twice the same zero, and a value that is not a number spreads to both ends) the box stays
// so: lo only falls below hi, hi only rises above lo, and a value that is not a number changes
// nothing. From then on putting it in order changes nothing, so only the first value taken in
// does it.
struct axis_run {
  double lo, hi;

  void order() {
    double l = std::min(lo, hi), h = std::max(lo, hi);
    lo = l;
    hi = h;
  }
  // After take_first. A value below lo lies below hi too, so the two tests need no order:
  // each is a minimum or maximum that keeps the stored end when they compare equal or either is
  // not a number, and no branch waits on them.
  void take(double v) {
    if (v < lo)
      lo = v;
    else if (v > hi)
      hi = v;
  }
  void take_first(double v) {
    order();
    if (v < lo)
      lo = v;
    else if (v > hi)
      hi = v;
  }
};

// All three axes.
struct box_run {
  axis_run x{0, 0}, y{0, 0}, z{0, 0};

  void start(double x0, double y0, double z0, double x1, double y1, double z1) {
    x = {x0, x1};
    y = {y0, y1};
    z = {z0, z1};
  }
  void take(double px, double py, double pz) {
    x.take(px);
    y.take(py);
    z.take(pz);
  }
  void take_first(double px, double py, double pz) {
    x.take_first(px);
    y.take_first(py);
    z.take_first(pz);
  }
};

// The height only.
struct height_run {
  axis_run y{0, 0};

  void start(double, double y0, double, double, double y1, double) { y = {y0, y1}; }
  void take(double, double py, double) { y.take(py); }
  void take_first(double, double py, double) { y.take_first(py); }
};

// A contour of at least two points, on the axes of Run. A straight edge's box is its two ends,
// and taking in its start again, the end of the edge before, changes nothing, so each straight
// edge takes in its end only. An edge with a sweep takes in its box's corners: next_box(low,
// high) gives them, the edges' boxes in the order of the edges.
template <class Run, class Boxes>
void run_contour(const Archi_path& c, Boxes&& next_box, Run& run) {
  int32_t n = c.point_count();
  const double* low;
  const double* high;
  const Archi_path_point& p0 = c.point(0);
  const Archi_path_point& p1 = c.point(1);
  if (p0.angle() == 0.0) {
    run.start(p0.x(), p0.y(), p0.z(), p1.x(), p1.y(), p1.z());
  } else {
    next_box(low, high);
    run.start(low[0], low[1], low[2], high[0], high[1], high[2]);
  }
  // The first point taken in puts the box in order.
  if (p1.angle() == 0.0) {
    const Archi_path_point& p2 = c.point(n > 2 ? 2 : 0);
    run.take_first(p2.x(), p2.y(), p2.z());
  } else {
    next_box(low, high);
    run.take_first(low[0], low[1], low[2]);
    run.take(high[0], high[1], high[2]);
  }
  for (int32_t i = 2; i < n;) {
    // A run of straight edges, up to the last one, whose end is point 0.
    for (; i < n - 1 && c.point(i).angle() == 0.0; ++i) {
      const Archi_path_point& b = c.point(i + 1);
      run.take(b.x(), b.y(), b.z());
    }
    if (i == n - 1 && c.point(i).angle() == 0.0) {
      run.take(p0.x(), p0.y(), p0.z());
      break;
    }
    next_box(low, high);
    run.take(low[0], low[1], low[2]);
    run.take(high[0], high[1], high[2]);
    ++i;
  }
}

}  // namespace Archi_frame
