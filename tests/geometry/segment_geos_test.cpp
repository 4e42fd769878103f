// Differential test of segment crossings and distances against GEOS on seeded random
// inputs. Inputs inside the rounding bands (near-parallel pairs, crossings within reach
// of a box border at 6 digits) are filtered out with the same rules the code uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "framework/base/errors.h"
#include "framework/geometry/segment.h"
#include "geos_support.h"

using namespace Archi_frame;
namespace go = geos_oracle;

namespace {

struct Pair {
  Archi_point p1, p2, q1, q2;
};

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// True when the pair lies clear of every rounding band of the segment crossing.
bool clear_of_bands(const Pair& s) {
  double d1x = s.p2.x() - s.p1.x(), d1y = s.p2.y() - s.p1.y();
  double d2x = s.q2.x() - s.q1.x(), d2y = s.q2.y() - s.q1.y();
  double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
  if (l1 < 1e-3 || l2 < 1e-3) return false;
  double c = cross(d1x, d1y, d2x, d2y);
  if (std::fabs(c) / (l1 * l2) < 1e-3) return false;  // the 5-digit parallel test
  double t = cross(s.q1.x() - s.p1.x(), s.q1.y() - s.p1.y(), d2x, d2y) / c;
  double x = s.p1.x() + t * d1x, y = s.p1.y() + t * d1y;
  // The crossing must not sit within reach of either box's borders.
  const Archi_point* ends[] = {&s.p1, &s.p2, &s.q1, &s.q2};
  for (const Archi_point* e : ends)
    if (std::fabs(e->x() - x) < 1e-4 || std::fabs(e->y() - y) < 1e-4) return false;
  return true;
}

// Lines carry their coordinate differences rounded to 8 digits (an error of up to 5e-9
// each), which tilts a line of difference d by up to 5e-9 / |d| and moves a crossing up
// to 200 units away by that much again, divided by the sine of the crossing angle.
double tolerance(const Pair& s) {
  double d = std::min({std::fabs(s.p2.x() - s.p1.x()), std::fabs(s.p2.y() - s.p1.y()),
                       std::fabs(s.q2.x() - s.q1.x()), std::fabs(s.q2.y() - s.q1.y())});
  double d1x = s.p2.x() - s.p1.x(), d1y = s.p2.y() - s.p1.y();
  double d2x = s.q2.x() - s.q1.x(), d2y = s.q2.y() - s.q1.y();
  double sine =
      std::fabs(cross(d1x, d1y, d2x, d2y)) / (std::hypot(d1x, d1y) * std::hypot(d2x, d2y));
  return 1e-9 + 200 * 5e-9 / std::max(d, 1e-9) / sine;
}

Pair random_pair(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> coord(-100.0, 100.0);
  auto pt = [&] { return Archi_point(coord(rng), coord(rng), 0.0); };
  return {pt(), pt(), pt(), pt()};
}

}  // namespace

TEST(Segment_geos, CrossingsAgreeOutsideTheRoundingBands) {
  go::Context ctx;
  int compared = 0, crossing = 0;
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 2000; ++i) {
      Pair s = random_pair(rng);
      if (!clear_of_bands(s)) continue;
      ++compared;
      Archi_segment a(s.p1, s.p2), b(s.q1, s.q2);
      go::Geometry ga = go::line(ctx, {{s.p1.x(), s.p1.y()}, {s.p2.x(), s.p2.y()}});
      go::Geometry gb = go::line(ctx, {{s.q1.x(), s.q1.y()}, {s.q2.x(), s.q2.y()}});
      go::Coords expected = go::points_of(ctx, go::intersection(ctx, ga, gb));
      bool ours = true;
      Archi_point q;
      try {
        q = a.intersection(b);
      } catch (const No_intersect_err&) {
        ours = false;
      }
      ASSERT_EQ(ours, !expected.empty()) << "seed " << seed << " case " << i;
      EXPECT_EQ(a.intersects(b), ours) << "seed " << seed << " case " << i;
      if (!ours) continue;
      ++crossing;
      EXPECT_NEAR(q.x(), expected[0].first, tolerance(s)) << "seed " << seed << " case " << i;
      EXPECT_NEAR(q.y(), expected[0].second, tolerance(s)) << "seed " << seed << " case " << i;
    }
  }
  // The filters must leave a meaningful sample of both outcomes.
  EXPECT_GT(compared, 6000);
  EXPECT_GT(crossing, 1000);
}

TEST(Segment_geos, DistancesAgree) {
  go::Context ctx;
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> coord(-100.0, 100.0);
  for (int i = 0; i < 5000; ++i) {
    Archi_point s1(coord(rng), coord(rng), 0), s2(coord(rng), coord(rng), 0),
        p(coord(rng), coord(rng), 0);
    if (s1.distance_2d(s2) < 1e-3) continue;
    double ours = Archi_segment(s1, s2).distance(p);
    go::Geometry gl = go::line(ctx, {{s1.x(), s1.y()}, {s2.x(), s2.y()}});
    double expected = go::distance(ctx, gl, go::point(ctx, p.x(), p.y()));
    // Inside the span the foot lies on the line of 8-digit differences (see tolerance).
    double d = std::min(std::fabs(s2.x() - s1.x()), std::fabs(s2.y() - s1.y()));
    EXPECT_NEAR(ours, expected, 1e-9 + 300 * 5e-9 / std::max(d, 1e-9)) << "case " << i;
  }
}
