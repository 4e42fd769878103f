// Differential test of arc measures against GEOS on densified arcs. Each arc is made in
// the test from its own centre, radius, start direction and sweep, then densified into
// N chords; the densification error of each measure is part of its tolerance.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "framework/geometry/arc_edge.h"
#include "geos_support.h"

using namespace Archi_frame;
namespace go = geos_oracle;

namespace {

constexpr double pi = std::numbers::pi;
constexpr int pieces = 2000;

struct Arc {
  double cx, cy, r, phi, sweep;
  Archi_point at(double t) const {
    double a = phi + t * sweep;  // counterclockwise for a positive sweep
    return {cx + r * std::cos(a), cy + r * std::sin(a), 0.0};
  }
};

}  // namespace

TEST(Arc_edge_geos, LengthAreaAndBoxAgreeWithDensifiedArcs) {
  go::Context ctx;
  std::mt19937_64 rng(2024);
  std::uniform_real_distribution<double> centre(-50, 50), radius(0.5, 30), phi(0, 2 * pi),
      sweep(0.1, 2 * pi - 0.1), sign(-1, 1);
  int compared = 0;
  for (int i = 0; i < 400; ++i) {
    Arc arc{centre(rng), centre(rng), radius(rng), phi(rng), sweep(rng)};
    if (sign(rng) < 0) arc.sweep = -arc.sweep;
    // Within the 4-digit half-circle band the centre is put on the chord on purpose.
    if (std::fabs(std::fabs(arc.sweep) - pi) < 1e-4) continue;
    ++compared;
    Archi_arc_edge e(arc.at(0), arc.at(1), arc.sweep);

    go::Coords pts;
    for (int k = 0; k <= pieces; ++k) {
      Archi_point p = arc.at(double(k) / pieces);
      pts.emplace_back(p.x(), p.y());
    }
    double step = std::fabs(arc.sweep) / pieces;
    double r = arc.r;
    // Chords fall short of the arc by r*step^3/24 each, inscribed pieces lose
    // r^2*step^3/12 of area each, and the extreme points may lie up to
    // r*(1 - cos(step/2)) outside the densified box.
    double length_tol = 1.5 * pieces * r * step * step * step / 24 + 1e-9;
    double area_tol = 1.5 * pieces * r * r * step * step * step / 12 + 1e-9;
    double box_tol = r * (1 - std::cos(step / 2)) + 1e-9;

    EXPECT_NEAR(e.centre().x(), arc.cx, 1e-9 * (1 + r)) << "arc " << i;
    EXPECT_NEAR(e.centre().y(), arc.cy, 1e-9 * (1 + r)) << "arc " << i;
    EXPECT_NEAR(e.radius(), r, 1e-9 * (1 + r)) << "arc " << i;
    EXPECT_NEAR(e.length(), go::length(ctx, go::line(ctx, pts)), length_tol) << "arc " << i;
    EXPECT_NEAR(e.segment_area(), go::area(ctx, go::polygon(ctx, pts)), area_tol) << "arc " << i;

    go::Bounds b = go::bounds(ctx, go::line(ctx, pts));
    Archi_rect box = e.bounding_box();
    box.normalise();
    EXPECT_NEAR(box.min_corner().x(), b.xmin, box_tol) << "arc " << i;
    EXPECT_NEAR(box.min_corner().y(), b.ymin, box_tol) << "arc " << i;
    EXPECT_NEAR(box.max_corner().x(), b.xmax, box_tol) << "arc " << i;
    EXPECT_NEAR(box.max_corner().y(), b.ymax, box_tol) << "arc " << i;
  }
  EXPECT_GT(compared, 380);
}
