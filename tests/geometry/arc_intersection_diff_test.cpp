// Differential test of segment-arc and arc-arc meeting points against closed forms
// computed here from each arc's own centre, radius and angular range. Inputs near the
// rounding bands are left out: tangency, meeting points near an edge's ends (sweep and
// range tests at 5 and 6 digits) and arcs near the half-circle band of the centre.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "framework/geometry/arc_edge.h"

using namespace Archi_frame;

namespace {

constexpr double pi = std::numbers::pi;

struct Circle_arc {
  double cx, cy, r, phi, sweep;  // counterclockwise for a positive sweep

  Archi_point at_angle(double a) const { return {cx + r * std::cos(a), cy + r * std::sin(a), 0}; }
  Archi_arc_edge edge() const {
    return Archi_arc_edge(at_angle(phi), at_angle(phi + sweep), sweep);
  }
  // Position of the direction a along the arc, as a fraction of the sweep (in [0, 1] on it).
  double fraction(double a) const {
    double turn = sweep > 0 ? a - phi : phi - a;
    turn = std::fmod(std::fmod(turn, 2 * pi) + 2 * pi, 2 * pi);
    return turn / std::fabs(sweep);
  }
};

double angle_of(const Circle_arc& c, double x, double y) { return std::atan2(y - c.cy, x - c.cx); }

// Near an arc end (as an angle) within the sweep test's 5-digit band, with room to spare.
bool near_arc_end(const Circle_arc& c, double a) {
  double f = c.fraction(a) * std::fabs(c.sweep);
  return f < 1e-4 || std::fabs(f - std::fabs(c.sweep)) < 1e-4 || std::fabs(f - 2 * pi) < 1e-4;
}

Circle_arc random_arc(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> centre(-10, 10), radius(0.5, 8), phi(0, 2 * pi),
      sweep(0.2, 2 * pi - 0.2), sign(-1, 1);
  Circle_arc c{centre(rng), centre(rng), radius(rng), phi(rng), sweep(rng)};
  if (sign(rng) < 0) c.sweep = -c.sweep;
  return c;
}

bool in_half_circle_band(const Circle_arc& c) { return std::fabs(std::fabs(c.sweep) - pi) < 1e-3; }

void expect_same_points(const std::vector<Archi_point>& got, const std::vector<Archi_point>& want,
                        int i) {
  ASSERT_EQ(got.size(), want.size()) << "case " << i;
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].x(), want[k].x(), 1e-7) << "case " << i << " point " << k;
    EXPECT_NEAR(got[k].y(), want[k].y(), 1e-7) << "case " << i << " point " << k;
  }
}

}  // namespace

TEST(Arc_intersection_diff, SegmentAgainstArc) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> coord(-15, 15);
  int compared = 0, met = 0;
  for (int i = 0; i < 4000; ++i) {
    Circle_arc c = random_arc(rng);
    if (in_half_circle_band(c)) continue;
    Archi_point p(coord(rng), coord(rng), 0), q(coord(rng), coord(rng), 0);
    double dx = q.x() - p.x(), dy = q.y() - p.y(), len = std::hypot(dx, dy);
    if (len < 0.5) continue;
    // |p + t d - c|^2 = r^2 with t in units of length along the segment.
    double ux = dx / len, uy = dy / len, fx = p.x() - c.cx, fy = p.y() - c.cy;
    double b = fx * ux + fy * uy, k = fx * fx + fy * fy - c.r * c.r, disc = b * b - k;
    if (std::fabs(disc) < 1e-4 * c.r * c.r) continue;  // tangency band
    std::vector<Archi_point> want;
    bool skip = false;
    if (disc > 0) {
      // The point farther along the segment comes first.
      for (double t : {-b + std::sqrt(disc), -b - std::sqrt(disc)}) {
        if (std::fabs(t) < 1e-4 || std::fabs(t - len) < 1e-4) skip = true;
        double x = p.x() + t * ux, y = p.y() + t * uy;
        double a = angle_of(c, x, y);
        if (near_arc_end(c, a)) skip = true;
        if (t >= 0 && t <= len && c.fraction(a) <= 1) want.emplace_back(x, y, 0);
      }
    }
    if (skip) continue;
    ++compared;
    if (!want.empty()) ++met;
    std::vector<Archi_point> got;
    Archi_arc_edge(p, q, 0).intersections(c.edge(), got, false);
    expect_same_points(got, want, i);
    c.edge().intersections(Archi_arc_edge(p, q, 0), got, false);
    expect_same_points(got, want, i);
  }
  EXPECT_GT(compared, 2500);
  EXPECT_GT(met, 500);
}

TEST(Arc_intersection_diff, ArcAgainstArc) {
  std::mt19937_64 rng(12);
  int compared = 0, met = 0;
  for (int i = 0; i < 4000; ++i) {
    Circle_arc c1 = random_arc(rng), c2 = random_arc(rng);
    if (in_half_circle_band(c1) || in_half_circle_band(c2)) continue;
    double ex = c2.cx - c1.cx, ey = c2.cy - c1.cy, d = std::hypot(ex, ey);
    if (d < 1e-3) continue;
    // Tangency bands: circles touching from outside or inside.
    if (std::fabs(d - (c1.r + c2.r)) < 1e-3 || std::fabs(d - std::fabs(c1.r - c2.r)) < 1e-3)
      continue;
    std::vector<Archi_point> want;
    bool skip = false;
    if (d < c1.r + c2.r && d > std::fabs(c1.r - c2.r)) {
      double x = (c1.r * c1.r - c2.r * c2.r + d * d) / (2 * d);
      double y = std::sqrt(c1.r * c1.r - x * x);
      // The point left of the direction c1 -> c2 comes first.
      for (double side : {1.0, -1.0}) {
        double px = c1.cx + (x * ex - side * y * ey) / d;
        double py = c1.cy + (x * ey + side * y * ex) / d;
        double a1 = angle_of(c1, px, py), a2 = angle_of(c2, px, py);
        if (near_arc_end(c1, a1) || near_arc_end(c2, a2)) skip = true;
        if (c1.fraction(a1) <= 1 && c2.fraction(a2) <= 1) want.emplace_back(px, py, 0);
      }
    }
    if (skip) continue;
    ++compared;
    if (!want.empty()) ++met;
    std::vector<Archi_point> got;
    c1.edge().intersections(c2.edge(), got, false);
    expect_same_points(got, want, i);
  }
  EXPECT_GT(compared, 2500);
  EXPECT_GT(met, 300);
}
