// Two arcs of one circle overlap when they share a stretch, whatever the last bits of the
// radii their chords give: overlapping compares the radii at the digits covering uses.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "framework/geometry/arc_edge.h"

using namespace Archi_frame;

namespace {

constexpr double pi = std::numbers::pi;

struct circle_arc {
  double cx, cy, r, phi, sweep;  // counterclockwise for a positive sweep
  Archi_arc_edge edge() const {
    return Archi_arc_edge({cx + r * std::cos(phi), cy + r * std::sin(phi), 0},
                          {cx + r * std::cos(phi + sweep), cy + r * std::sin(phi + sweep), 0},
                          sweep);
  }
  // The counterclockwise angular range [low, low + length].
  double low() const { return sweep > 0 ? phi : phi + sweep; }
  double length() const { return std::fabs(sweep); }
};

// The length of the stretch the two ranges share (on the circle, once round).
double shared(const circle_arc& a, const circle_arc& b) {
  double best = 0;
  for (int k = -2; k <= 2; ++k) {
    double lo = std::max(a.low(), b.low() + 2 * pi * k);
    double hi = std::min(a.low() + a.length(), b.low() + 2 * pi * k + b.length());
    best += std::max(0.0, hi - lo);
  }
  return best;
}

struct overlap_case {
  const char* label;
  circle_arc t, o;
  double t_radius, o_radius;  // as the chords give them
  bool covers;
};
void PrintTo(const overlap_case& c, std::ostream* os) { *os << c.label; }

class arc_overlap_mends : public ::testing::TestWithParam<overlap_case> {};

TEST_P(arc_overlap_mends, arcs_sharing_a_stretch_overlap) {
  const overlap_case& c = GetParam();
  Archi_arc_edge t = c.t.edge(), o = c.o.edge();
  // The radii really differ in their last bits.
  EXPECT_EQ(t.radius(true), c.t_radius);
  EXPECT_EQ(o.radius(true), c.o_radius);
  EXPECT_EQ(t.covers(o), c.covers);
  EXPECT_TRUE(t.overlaps(o));
  EXPECT_TRUE(o.overlaps(t));
}

INSTANTIATE_TEST_SUITE_P(cases, arc_overlap_mends,
                         ::testing::Values(overlap_case{"one_within_the_other",
                                                        {0, 0, 1, 0.1, 1.0},
                                                        {0, 0, 1, 0.4, 0.25},
                                                        1.0000000000000002,
                                                        0.99999999999999978,
                                                        true},
                                           overlap_case{"a_common_stretch",
                                                        {0, 0, 1, 0.1, 1.0},
                                                        {0, 0, 1, 0.4, 1.0},
                                                        1.0000000000000002,
                                                        0.99999999999999978,
                                                        false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Whether an end of one lies within 10^-3 of an end of the other, as angles.
bool ends_meet(const circle_arc& a, const circle_arc& b) {
  for (double x : {a.phi, a.phi + a.sweep})
    for (double y : {b.phi, b.phi + b.sweep}) {
      double d = std::fmod(std::fabs(x - y), 2 * pi);
      if (std::min(d, 2 * pi - d) < 1e-3) return true;
    }
  return false;
}

// Seeded pairs on one circle, either sense each: every pair that shares a stretch overlaps
// both ways, covering implies overlapping, and pairs apart do not overlap. Pairs whose
// stretches meet or part within the sweep test's 5-digit band of an end are left out.
TEST(arc_overlap_mends, overlaps_and_covers_agree_on_one_circle) {
  std::mt19937_64 rng(1515);
  std::uniform_real_distribution<double> centre(-20, 20), radius(0.3, 30), phi(-pi, pi),
      sweep(0.05, 2 * pi - 0.05), sign(-1, 1);
  int sharing = 0, covering = 0, apart = 0, odd_radii = 0;
  for (int i = 0; i < 20000; ++i) {
    double cx = centre(rng), cy = centre(rng), r = radius(rng);
    circle_arc a{cx, cy, r, phi(rng), sweep(rng) * (sign(rng) < 0 ? -1 : 1)};
    circle_arc b{cx, cy, r, phi(rng), sweep(rng) * (sign(rng) < 0 ? -1 : 1)};
    double common = shared(a, b);
    if (ends_meet(a, b)) continue;
    Archi_arc_edge ea = a.edge(), eb = b.edge();
    if (std::fabs(std::fabs(a.sweep) - pi) < 1e-3 || std::fabs(std::fabs(b.sweep) - pi) < 1e-3)
      continue;  // the half-circle band of the centre
    odd_radii += ea.radius(true) != eb.radius(true);
    SCOPED_TRACE("pair " + std::to_string(i));
    if (ea.covers(eb) || eb.covers(ea)) {
      ++covering;
      EXPECT_TRUE(ea.overlaps(eb));
    }
    if (common > 1e-3) {
      ++sharing;
      EXPECT_TRUE(ea.overlaps(eb));
      EXPECT_TRUE(eb.overlaps(ea));
    } else if (common == 0.0) {
      ++apart;
      EXPECT_FALSE(ea.overlaps(eb));
    }
  }
  EXPECT_GT(sharing, 5000);
  EXPECT_GT(covering, 1000);
  EXPECT_GT(apart, 1000);
  EXPECT_GT(odd_radii, sharing / 2);
}

}  // namespace
