// The simulated geometry library's box grid meets every box filed that meets a search, whatever
// the boxes' sizes and spread, the cell size asked for, and where the search lies: the read-back's
// answers are those of a scan only as long as no box is missed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "hostsim/geometry/box_grid.h"

namespace p = hostsim::polygon2d;

namespace {

constexpr double pi = std::numbers::pi;
using box = p::box_grid::box;

enum class spread {
  chords_of_a_circle,   // short boxes along a curve: many cells, most empty
  points_a_hair_apart,  // zero-size boxes, pairs closer than a tolerance
  long_among_short,     // a few boxes across everything, so the cells coarsen
  with_odd_boxes,       // some boxes not finite numbers
  one_point,            // every box the same point: bounds without area
};

std::vector<box> boxes_of(spread kind, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<box> out;
  auto add = [&](double x0, double y0, double x1, double y1) {
    out.push_back({x0, y0, x1, y1, uint32_t(out.size())});
  };
  const int n = 200 + static_cast<int>(800 * unit(rng));
  const double r = 100 * (0.5 + unit(rng)), cx = 1e3 * (unit(rng) - 0.5);
  for (int i = 0; i < n; ++i) {
    double a = 2 * pi * i / n, b = 2 * pi * (i + 1) / n;
    double x0 = cx + r * std::cos(a), y0 = r * std::sin(a), x1 = cx + r * std::cos(b),
           y1 = r * std::sin(b);
    switch (kind) {
      case spread::chords_of_a_circle:
      case spread::with_odd_boxes:
        add(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
        break;
      case spread::points_a_hair_apart:
        add(x0, y0, x0, y0);
        if (i % 3 == 0) add(x0 + 3e-10, y0 - 3e-10, x0 + 3e-10, y0 - 3e-10);
        break;
      case spread::long_among_short:
        add(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
        if (i % 97 == 0) add(cx - r, y0 - 1e-3, cx + r, y0 + 1e-3);
        break;
      case spread::one_point:
        add(cx, 7, cx, 7);
        break;
    }
  }
  if (kind == spread::with_odd_boxes) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = INFINITY;
    add(nan, 0, 1, 1);
    add(cx, 0, inf, 1);
    add(-inf, -inf, inf, inf);
  }
  return out;
}

bool finite(const box& b) {
  return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

bool meets(const box& b, const box& q) {
  return b.x0 <= q.x1 && b.x1 >= q.x0 && b.y0 <= q.y1 && b.y1 >= q.y0;
}

// Searches about the boxes: their corners as points and widened by a tolerance, points inside
// and outside the bounds, a box over everything, one far off, and one not a finite number.
std::vector<box> searches_about(const std::vector<box>& boxes, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<box> out;
  for (const box& b : boxes) {
    if (!finite(b) || unit(rng) > 0.3) continue;
    out.push_back({b.x0, b.y0, b.x0, b.y0, 0});
    out.push_back({b.x1, b.y1, b.x1, b.y1, 0});
    const double t = 1e-9 * (1 + std::fabs(b.x1) + std::fabs(b.y1));
    out.push_back({b.x1 + t / 2, b.y0 - t / 2, b.x1 + 1.5 * t, b.y0 + t, 0});
  }
  for (int i = 0; i < 50; ++i) {
    double x = 3e3 * (unit(rng) - 0.5), y = 400 * (unit(rng) - 0.5), w = 50 * unit(rng);
    out.push_back({x, y, x, y, 0});
    out.push_back({x, y, x + w, y + w / 3, 0});
  }
  out.push_back({-1e6, -1e6, 1e6, 1e6, 0});
  out.push_back({1e12, 1e12, 1e12 + 1, 1e12 + 1, 0});
  out.push_back({-INFINITY, 0, 0, 0, 0});
  return out;
}

TEST(polygon2d_box_grid, every_box_that_meets_a_search_is_met) {
  struct row {
    spread kind;
    double cell;  // the size asked for, as a multiple of the boxes' mean size
  };
  const row rows[] = {
      {spread::chords_of_a_circle, 0},  {spread::chords_of_a_circle, 1},
      {spread::chords_of_a_circle, 4},  {spread::chords_of_a_circle, 1e9},
      {spread::points_a_hair_apart, 0}, {spread::points_a_hair_apart, 4e-9},
      {spread::long_among_short, 4},    {spread::long_among_short, 0},
      {spread::with_odd_boxes, 4},      {spread::one_point, 0},
      {spread::one_point, 4e-9},
  };
  std::mt19937_64 rng(5903);
  for (const row& r : rows)
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE("kind " + std::to_string(int(r.kind)) + " cell " + std::to_string(r.cell) +
                   " round " + std::to_string(round));
      const std::vector<box> boxes = boxes_of(r.kind, rng);
      double extent = 0;
      for (const box& b : boxes)
        if (finite(b)) extent += std::max(b.x1 - b.x0, b.y1 - b.y0);
      const double cell = r.cell < 1e-6 ? r.cell : r.cell * extent / double(boxes.size());
      p::box_grid grid;
      grid.build(boxes, cell);
      for (const box& q : searches_about(boxes, rng)) {
        std::vector<bool> met(boxes.size(), false);
        bool in_range = true;
        grid.near(q.x0, q.y0, q.x1, q.y1, [&](uint32_t id) {
          if (id < met.size()) {
            met[id] = true;
          } else {
            in_range = false;
          }
        });
        ASSERT_TRUE(in_range);
        for (const box& b : boxes) {
          if (!finite(b) || meets(b, q)) {
            ASSERT_TRUE(met[b.id]) << "box " << b.id << " missed by the search at " << q.x0 << ", "
                                   << q.y0 << " to " << q.x1 << ", " << q.y1;
          }
        }
      }
    }
}

}  // namespace
