// The one-pass box, area, perimeter and orientation and the one-pass clean-up give the plain
// forms' results to the bit, throws included, on seeded outlines in general position and in the
// rounding bands (collinear runs, spikes, zero-length edges, arcs near straight and near a half
// circle, holes), and on the short and degenerate ones.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/errors.h"
#include "framework/geometry/polygon.h"
#include "geometry/plain/compare.h"
#include "geometry/plain/inputs.h"
#include "geometry/plain/measures.h"

using namespace Archi_frame;

namespace {

void compare(const Archi_polygon& p) {
  Archi_rect fast = p.bounding_box(), slow = plain::bounding_box(p);
  ASSERT_TRUE(plain::same_point(fast.min_corner(), slow.min_corner()));
  ASSERT_TRUE(plain::same_point(fast.max_corner(), slow.max_corner()));
  for (int32_t k : {0, -1}) ASSERT_EQ(plain::bits(p.area(k)), plain::bits(plain::area(p, k))) << k;
  for (int32_t k = -1; k <= p.hole_count() + 1; ++k)
    ASSERT_EQ(plain::bits(p.perimeter(k)), plain::bits(plain::perimeter(p, k))) << k;
  Archi_point top, plain_top;
  bool at = false, plain_at = false;
  int32_t index = -9, plain_index = -9;
  ASSERT_EQ(p.find_top(top, at, index), plain::find_top(p, plain_top, plain_at, plain_index));
  ASSERT_TRUE(plain::same_point(top, plain_top));
  ASSERT_EQ(at, plain_at);
  ASSERT_EQ(index, plain_index);
  ASSERT_EQ(plain::or_thrown([&] { return p.orientation(); }, 3u),
            plain::or_thrown([&] { return plain::orientation(p); }, 3u));
  Archi_polygon a = p, b = p;
  a.remove_collinear();
  plain::remove_collinear(b);
  ASSERT_TRUE(plain::same_polygon(a, b)) << "remove_collinear";
  for (uint32_t digits : {0u, 2u, 5u, 6u, 8u}) {
    Archi_polygon c = p, d = p;
    c.remove_short_edges(digits);
    plain::remove_short_edges(d, digits);
    ASSERT_TRUE(plain::same_polygon(c, d)) << "remove_short_edges " << digits;
  }
}

class identical_measures : public ::testing::TestWithParam<plain::outline_kind> {};

TEST_P(identical_measures, measures_and_clean_up_as_the_plain_forms) {
  const plain::outline_kind& kind = GetParam();
  std::mt19937_64 rng(static_cast<uint64_t>(kind.scale * 13 + kind.arcs * 5 + kind.bands));
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE("outline " + std::to_string(i));
    compare(plain::random_polygon(rng, kind));
  }
}

INSTANTIATE_TEST_SUITE_P(kinds, identical_measures, ::testing::ValuesIn(plain::outline_kinds()),
                         [](const auto& info) {
                           const plain::outline_kind& k = info.param;
                           return std::string(k.arcs ? "arcs" : "straight") +
                                  (k.bands ? "_in_bands" : "") + "_scale_" +
                                  std::to_string(static_cast<int>(std::log10(k.scale) + 3));
                         });

Archi_polygon from(const std::vector<Archi_path_point>& pts) {
  Archi_polygon p;
  for (const Archi_path_point& q : pts) p.add_path_point(q);
  return p;
}

TEST(identical_measures, short_and_degenerate_outlines) {
  const double pi = plain::pi;
  const std::vector<std::vector<Archi_path_point>> cases = {
      {},
      {Archi_path_point({3, 4, 0})},
      {Archi_path_point({0, 0, 0}), Archi_path_point({1, 0, 0})},
      {Archi_path_point({0, 0, 0}, pi / 2), Archi_path_point({1, 0, 0})},
      {Archi_path_point({0, 0, 0}), Archi_path_point({0, 0, 0}), Archi_path_point({0, 0, 0})},
      // Collinear runs and a spike that doubles back.
      {Archi_path_point({0, 0, 0}), Archi_path_point({1, 0, 0}), Archi_path_point({2, 0, 0}),
       Archi_path_point({3, 0, 0}), Archi_path_point({1.5, 0, 0}), Archi_path_point({1.5, 2, 0})},
      {Archi_path_point({0, 0, 0}), Archi_path_point({10, 0, 0}), Archi_path_point({5, 0, 0}),
       Archi_path_point({5, 5, 0})},
      // Every vertex on one line, then nearly: parallel at 3 digits but not at 5.
      {Archi_path_point({0, 0, 0}), Archi_path_point({1, 0.0004, 0}), Archi_path_point({2, 0, 0}),
       Archi_path_point({3, -0.0004, 0})},
      // Signed zeros and heights.
      {Archi_path_point({-0.0, 0, -0.0}), Archi_path_point({1, -0.0, 0}),
       Archi_path_point({1, 1, 2}), Archi_path_point({0.0, 1, -0.0})},
      {Archi_path_point({1, 0.0, 0}), Archi_path_point({1, 1, 0}), Archi_path_point({0.0, 1, 0}),
       Archi_path_point({-0.0, -0.0, 0})},
      // A zero-length edge at the top, and a curved edge between coincident points.
      {Archi_path_point({0, 0, 0}), Archi_path_point({4, 0, 0}), Archi_path_point({2, 3, 0}),
       Archi_path_point({2, 3, 0})},
      {Archi_path_point({0, 0, 0}), Archi_path_point({4, 0, 0}, 1.0), Archi_path_point({4, 0, 0}),
       Archi_path_point({2, 3, 0})},
      // A half disc whose top is inside its arc; near-straight and near-half-circle sweeps.
      {Archi_path_point({-1, 0, 0}, -pi), Archi_path_point({1, 0, 0})},
      {Archi_path_point({0, 0, 0}, 4e-7), Archi_path_point({1, 0, 0}, pi - 4e-5),
       Archi_path_point({1, 1, 0}, 2 * pi), Archi_path_point({0, 1, 0}, -7.0)},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    compare(from(cases[i]));
  }
}

// An arc's box takes the points of its circle furthest along the axes whose directions lie in
// its sweep: the polar form's verdicts, to the bit, for ends at and about the axes' directions
// from the centre (inside and outside the thousandth of a radian where the angles decide), for
// sweeps to and past the axes, sweeps just short of a whole turn whose ends nearly meet, ends in
// the zero and vertical bands, centres and radii far off, not numbers or infinite. Each arc also
// makes an outline whose highest or lowest point is its bulge, measured as made and after its
// start moved by small steps.
TEST(identical_measures, arc_boxes_about_the_axes) {
  const double pi = plain::pi;
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  const double offsets[] = {0.0,        1e-13,  -1e-13,  1e-9,  -1e-9, 4e-6,  -4e-6,
                            1e-5,       -1e-5,  9e-4,    -9e-4, 1e-3,  -1e-3, 1.0001e-3,
                            -1.0001e-3, 1.1e-3, -1.1e-3, 0.3,   -0.3};
  const double sweeps[] = {pi / 2,
                           -pi / 2,
                           pi,
                           -pi,
                           1e-3,
                           -1e-3,
                           2.0,
                           -2.0,
                           5.0,
                           -5.0,
                           7.0,
                           -7.0,
                           2 * pi - 1e-9,
                           -(2 * pi - 1e-9),
                           2 * pi - 1e-8,
                           -(2 * pi - 1e-8),
                           2 * pi - 3e-10,
                           -(2 * pi - 3e-10)};
  struct circle {
    double cx, cy, r;
  };
  const circle circles[] = {{0, 0, 1},      {123.4, -56.7, 10}, {0.25, 0.75, 3e-5}, {-2, 3, 1.5e-5},
                            {5, 5, 1e6},    {9.99e14, -3, 20},  {-1.2e15, 2, 5},    {3, 2e15, 7},
                            {1e16, 0, 1e3}, {0, 0, 1e151},      {1, 1, 1e149},      {nan, 0, 1},
                            {0, 0, inf},    {2, -7, 4e13}};
  std::mt19937_64 rng(5905);
  std::uniform_real_distribution<double> any(0.0, 2 * pi), jiggle(-2e-3, 2e-3);
  auto edge_of = [](const circle& c, double from, double sweep) {
    // A positive sweep turns counterclockwise about the centre.
    // Ends at two heights: the box takes the centre's, halfway.
    const Archi_point s(c.cx + c.r * std::cos(from), c.cy + c.r * std::sin(from), 2.0);
    const Archi_point e(c.cx + c.r * std::cos(from + sweep), c.cy + c.r * std::sin(from + sweep),
                        -1.0);
    return Archi_arc_edge(s, e, sweep);
  };
  auto same_box = [](const Archi_rect& a, const Archi_rect& b) {
    return plain::same_point(a.min_corner(), b.min_corner()) &&
           plain::same_point(a.max_corner(), b.max_corner());
  };
  for (const circle& c : circles)
    for (double sweep : sweeps)
      for (int axis = 0; axis < 4; ++axis)
        for (double off : offsets)
          for (int end = 0; end < 3; ++end) {
            // The start, the end or (end 2) neither near the axis.
            double start_at = axis * pi / 2 + off;
            if (end == 1) start_at -= sweep;
            if (end == 2) start_at = any(rng);
            const Archi_arc_edge e = edge_of(c, start_at, sweep);
            SCOPED_TRACE(::testing::Message() << "centre " << c.cx << ", " << c.cy << " radius "
                                              << c.r << " sweep " << sweep << " from " << start_at);
            ASSERT_TRUE(same_box(e.bounding_box(), plain::edge_box(e)));
            Archi_rect box;
            double length = 0.0, segment = 0.0;
            e.measure(box, length, segment);
            ASSERT_TRUE(same_box(box, plain::edge_box(e)));
            if (!(std::isfinite(c.cx) && std::isfinite(c.r) && c.r < 1e9 && c.r > 1e-3)) continue;
            // Below or above the arc, so that its bulge is the outline's lowest or highest point
            // when it bulges across an axis.
            const double below = c.cy - 3 * c.r * (axis == 1 ? -1 : 1);
            Archi_polygon p = from({Archi_path_point(e.start(), sweep), Archi_path_point(e.end()),
                                    Archi_path_point({c.cx, below, 0})});
            compare(p);
            for (int step = 0; step < 4; ++step) {
              Archi_path_point& v = p.get_vertex(0);
              v.y() += c.r * jiggle(rng);
              if (step == 3) v.x() += c.r * jiggle(rng);
              compare(p);
            }
          }
  // An end at an infinite height or at one that is not a number: the centre's height and, through
  // the chord's normal, its plan position are not numbers either.
  for (double z : {inf, -inf, nan, 1e308})
    for (double sweep : {1.0, -2.5, pi, -5.5})
      for (int flip = 0; flip < 2; ++flip) {
        Archi_arc_edge arc({0.5, -0.25, 0}, {3, 1.75, z}, sweep);
        if (flip) arc.reverse();
        SCOPED_TRACE(::testing::Message() << "height " << z << " sweep " << sweep << " " << flip);
        ASSERT_TRUE(same_box(arc.bounding_box(), plain::edge_box(arc)));
        Archi_rect box;
        double length = 0.0, segment = 0.0;
        arc.measure(box, length, segment);
        ASSERT_TRUE(same_box(box, plain::edge_box(arc)));
        ASSERT_EQ(plain::bits(length), plain::bits(arc.length()));
        ASSERT_EQ(plain::bits(segment), plain::bits(arc.segment_area()));
      }
  // Ends a few units in the last place apart in angle from a far centre: sweeps a few steps of
  // a double short of a whole turn over chords of a few millionths.
  for (int k = 1; k <= 6; ++k)
    for (double sign : {1.0, -1.0})
      for (int dir = 0; dir < 8; ++dir) {
        double sweep = 2 * pi;
        for (int j = 0; j < k; ++j) sweep = std::nextafter(sweep, 0.0);
        const double a = dir * pi / 4 + 0.1, chord = 1.5e-6 * k;
        const Archi_point s(3.5, -2.25, 0),
            e(3.5 + chord * std::cos(a), -2.25 + chord * std::sin(a), 0);
        const Archi_arc_edge arc(s, e, sign * sweep);
        SCOPED_TRACE(::testing::Message() << "steps " << k << " sign " << sign << " dir " << dir);
        ASSERT_TRUE(same_box(arc.bounding_box(), plain::edge_box(arc)));
      }
}

// Outlines walked by turns about the edges of the clean-up's parallel band (0, 9e-5, pi less
// 3.1414999, 4.99999e-4, 5.1e-4), either way and doubling back, with steps upright in the
// vertical band or short enough for the zero band, and some arcs, near straight too: the
// collinear clean-up keeps the plain form's vertices.
TEST(identical_measures, collinear_clean_up_at_the_band_edges) {
  const double pi = plain::pi;
  const double turns[] = {0, 9e-5, 9.2655e-5, 2e-4, 4.99999e-4, 5.1e-4, 3e-2};
  std::mt19937_64 rng(4711);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 300; ++i) {
    double scale = std::pow(10.0, 6 * unit(rng) - 2), heading = 2 * pi * unit(rng);
    Archi_point at(scale * (unit(rng) - 0.5), scale * (unit(rng) - 0.5), 0);
    std::vector<Archi_path_point> pts;
    int n = 3 + static_cast<int>(60 * unit(rng));
    for (int k = 0; k < n; ++k) {
      double roll = unit(rng), sweep = 0;
      if (roll < 0.05) sweep = 0.5 * (unit(rng) - 0.5);
      if (roll > 0.97) sweep = 1e-7 * (unit(rng) - 0.5);
      pts.emplace_back(at, sweep);
      double turn = turns[static_cast<size_t>(7 * unit(rng))] * (1 + 1e-5 * (unit(rng) - 0.5));
      if (unit(rng) < 0.5) turn = -turn;
      if (unit(rng) < 0.1) turn += pi;
      heading += turn;
      // Now and then upright or along the axis, where the polar form's bands lie.
      if (unit(rng) < 0.1) heading = pi / 2 * std::floor(4 * unit(rng)) + 1e-6 * (unit(rng) - 0.5);
      double step = unit(rng) < 0.05 ? 6e-6 * unit(rng) : scale * (0.01 + unit(rng));
      at = at + Archi_point(step * std::cos(heading), step * std::sin(heading), 0);
    }
    SCOPED_TRACE("outline " + std::to_string(i));
    Archi_polygon a = from(pts), b = a;
    a.remove_collinear();
    plain::remove_collinear(b);
    ASSERT_TRUE(plain::same_polygon(a, b));
  }
}

// The turn at the topmost vertex decides the orientation; where it is slight the angles the rule
// compares come from unit vectors on the 8-digit grid, so tops turning by sines from 1e-10 to
// 1e-4, level edges into and out of the top, spikes and far-off coordinates are compared.
TEST(identical_measures, orientation_at_slight_turns_and_far_off) {
  std::mt19937_64 rng(1617);
  std::uniform_real_distribution<double> unit(0, 1);
  for (double scale : {1.0, 1e3, 1e5, 9e6, 2e7})
    for (double turn : {0.0, 1e-10, 1e-9, 1e-8, 3e-8, 1e-7, 3e-7, 1e-6, 1e-4, 0.5})
      for (int shape = 0; shape < 4; ++shape)
        for (int k = 0; k < 6; ++k) {
          // The top at (cx, cy); its neighbours below it, or level with it for shapes 1 and 2.
          double cx = scale * (unit(rng) - 0.5), cy = scale * (unit(rng) - 0.5);
          double l1 = 0.5 + unit(rng), l2 = 0.5 + unit(rng), dir = unit(rng) * 0.3;
          double a1 = plain::pi + dir, a2 = 2 * plain::pi + dir + turn * (k % 2 ? 1 : -1);
          if (shape == 1) a1 = plain::pi;
          if (shape == 2) a2 = 2 * plain::pi;
          if (shape == 3) a2 = a1 + turn * (k % 2 ? 1 : -1);  // a spike doubling back
          Archi_point top(cx, cy, 0), from(cx + l1 * std::cos(a1), cy + l1 * std::sin(a1), 0),
              to(cx + l2 * std::cos(a2), cy + l2 * std::sin(a2), 0);
          if (from.y() > cy) from.y() = cy;
          if (to.y() > cy) to.y() = cy;
          Archi_point low(cx + (unit(rng) - 0.5), cy - 3, 0);
          for (bool reversed : {false, true}) {
            Archi_polygon p;
            if (reversed)
              p.add_vertices({to, top, from, low});
            else
              p.add_vertices({from, top, to, low});
            SCOPED_TRACE(::testing::Message() << scale << " " << turn << " " << shape);
            ASSERT_EQ(plain::or_thrown([&] { return p.orientation(); }, 3u),
                      plain::or_thrown([&] { return plain::orientation(p); }, 3u));
          }
        }
}

// The measures are worked out once per revision of the contour and shared by copies: after each
// change, of the polygon or of a copy of it, both answer as the plain forms do for what they hold.
TEST(identical_measures, measures_follow_every_change_of_the_contour) {
  struct change {
    const char* name;
    void (*apply)(Archi_polygon&);
  };
  const change changes[] = {
      {"an arc added",
       [](Archi_polygon& p) {
         p.add_path_point(Archi_path_point({0.1, -2, 0}, 0.7));
       }},
      {"a sweep written through get_vertex",
       [](Archi_polygon& p) { p.get_vertex(1).set_angle(-0.4); }},
      {"a point moved through get_vertex", [](Archi_polygon& p) { p.get_vertex(0).y() -= 3; }},
      {"a point nudged by the least step",
       [](Archi_polygon& p) {
         Archi_path_point& v = p.get_vertex(1);
         v.x() = std::nextafter(v.x(), 1e300);
         v.y() = std::nextafter(v.y(), -1e300);
       }},
      {"a height changed only", [](Archi_polygon& p) { p.get_vertex(0).z() += 2; }},
      {"a vertex handed out and left as it was", [](Archi_polygon& p) { p.get_vertex(2); }},
      {"one of several handed out moved, the last one not",
       [](Archi_polygon& p) {
         p.get_vertex(3).x() += 0.25;
         p.get_vertex(1);
         p.get_vertex(2);
       }},
      {"handed out, measured, then another handed out and moved",
       [](Archi_polygon& p) {
         p.get_vertex(1);
         (void)p.area();
         p.get_vertex(0).y() += 0.5;
       }},
      {"a vertex moved after the polygon took an older copy's place",
       [](Archi_polygon& p) {
         // The copy's revision is older than the measures taken after it: the measures of
         // the later revision say nothing of the copy's points.
         Archi_polygon older = p;
         p.get_vertex(0).x() += 1;
         (void)p.area();
         (void)plain::or_thrown([&] { return p.orientation(); }, 3u);
         p = older;
         p.get_vertex(1).x() -= 0.5;
       }},
      {"the contour set afresh between hand-outs",
       [](Archi_polygon& p) {
         p.get_vertex(1);
         (void)p.area();
         p.rotate_start(1);
         p.get_vertex(1);
       }},
      {"moved, measured and put back to the bit",
       [](Archi_polygon& p) {
         // A point added and taken off again has every point measured afresh; the move is across,
         // so that the height the area is summed down to stays.
         p.add_vertex({0.3, 0.1, 0});
         (void)p.area();
         p.remove_vertex(p.vertex_count() - 1);
         (void)p.area();
         const double x = p.get_vertex(0).x();
         p.get_vertex(0).x() = x + 1;
         (void)p.area();
         (void)plain::or_thrown([&] { return p.orientation(); }, 3u);
         p.get_vertex(0).x() = x;
       }},
      {"a vertex removed", [](Archi_polygon& p) { p.remove_vertex(2); }},
      {"moved", [](Archi_polygon& p) { p += Archi_point(5, -7, 1); }},
      {"turned round", [](Archi_polygon& p) { p.set_orientation(p.orientation() == 1 ? 2 : 1); }},
      {"rounded", [](Archi_polygon& p) { p.round(1); }},
      {"start rotated", [](Archi_polygon& p) { p.rotate_start(2); }},
      {"flattened", [](Archi_polygon& p) { p.flatten(); }},
      {"a hole added",
       [](Archi_polygon& p) {
         Archi_polygon hole;
         hole.add_vertices({{-0.2, -0.2, 0}, {0.2, -0.2, 0}, {0.2, 0.2, 0}, {-0.2, 0.2, 0}});
         hole.get_vertex(0).set_angle(plain::pi / 3);
         p.add_hole(std::make_unique<Archi_polygon>(hole));
       }},
      {"a hole changed",
       [](Archi_polygon& p) {
         if (p.hole_count() > 0) p.get_hole(1).get_vertex(0).set_angle(-plain::pi / 4);
       }},
  };
  std::mt19937_64 rng(16);
  for (const plain::outline_kind& kind : plain::outline_kinds()) {
    Archi_polygon p = plain::random_polygon(rng, kind);
    for (const change& c : changes) {
      SCOPED_TRACE(c.name);
      compare(p);
      Archi_polygon copy = p;
      c.apply(copy);
      compare(copy);
      compare(p);
      c.apply(p);
      compare(p);
    }
  }
}

// The measures one asks first after a move are worked out then; the others when first asked.
void ask(const Archi_polygon& p, int order) {
  switch (order) {
    case 0:
      (void)p.area();
      break;
    case 1:
      (void)plain::or_thrown([&] { return p.orientation(); }, 3u);
      break;
    case 2:
      (void)p.perimeter();
      break;
    default:
      (void)p.bounding_box();
  }
}

int32_t lowest(const Archi_polygon& p) {
  int32_t k = 0;
  for (int32_t i = 1; i < p.vertex_count(); ++i)
    if (p.get_vertex(i).y() < p.get_vertex(k).y()) k = i;
  return k;
}

int32_t first_highest(const Archi_polygon& p) {
  int32_t k = 0;
  for (int32_t i = 1; i < p.vertex_count(); ++i)
    if (p.get_vertex(i).y() > p.get_vertex(k).y()) k = i;
  return k;
}

int32_t first_with_sweep(const Archi_polygon& p, bool with) {
  for (int32_t i = 0; i < p.vertex_count(); ++i)
    if ((p.get_vertex(i).angle() != 0.0) == with) return i;
  return 0;
}

TEST(identical_measures, measures_after_moves_asked_in_any_order) {
  // Points moved through get_vertex, one or a few at a time: within the outline, to and past the
  // ends of its height range, level with its top, with sweeps set, cleared or changed. Before and
  // after each, one measure is asked first; a copy taken before shares the earlier measures.
  struct move {
    const char* name;
    void (*apply)(Archi_polygon&, std::mt19937_64&, double);
  };
  const move moves[] = {
      {"one point moved a little",
       [](Archi_polygon& p, std::mt19937_64& rng, double scale) {
         std::uniform_int_distribution<int32_t> at(0, p.vertex_count() - 1);
         std::uniform_real_distribution<double> off(-1e-3, 1e-3);
         Archi_path_point& v = p.get_vertex(at(rng));
         v.y() += scale * off(rng);
         v.x() += scale * off(rng);
       }},
      {"one point nudged by the least step",
       [](Archi_polygon& p, std::mt19937_64& rng, double) {
         std::uniform_int_distribution<int32_t> at(0, p.vertex_count() - 1);
         Archi_path_point& v = p.get_vertex(at(rng));
         v.y() = std::nextafter(v.y(), 1e300);
       }},
      {"the lowest point raised", [](Archi_polygon& p, std::mt19937_64&,
                                     double scale) { p.get_vertex(lowest(p)).y() += 0.3 * scale; }},
      {"a point taken below the lowest",
       [](Archi_polygon& p, std::mt19937_64& rng, double scale) {
         std::uniform_int_distribution<int32_t> at(0, p.vertex_count() - 1);
         const double low = p.get_vertex(lowest(p)).y();
         p.get_vertex(at(rng)).y() = low - 0.1 * scale;
       }},
      {"a point taken level with the lowest",
       [](Archi_polygon& p, std::mt19937_64& rng, double) {
         std::uniform_int_distribution<int32_t> at(0, p.vertex_count() - 1);
         const double low = p.get_vertex(lowest(p)).y();
         p.get_vertex(at(rng)).y() = low;
       }},
      {"the top lowered", [](Archi_polygon& p, std::mt19937_64&,
                             double scale) { p.get_vertex(first_highest(p)).y() -= 0.2 * scale; }},
      {"a point taken level with the top, before or after it",
       [](Archi_polygon& p, std::mt19937_64& rng, double) {
         std::uniform_int_distribution<int32_t> at(0, p.vertex_count() - 1);
         const double top = p.get_vertex(first_highest(p)).y();
         p.get_vertex(at(rng)).y() = top;
       }},
      {"a point taken above the top",
       [](Archi_polygon& p, std::mt19937_64& rng, double scale) {
         std::uniform_int_distribution<int32_t> at(0, p.vertex_count() - 1);
         const double top = p.get_vertex(first_highest(p)).y();
         p.get_vertex(at(rng)).y() = top + 0.05 * scale;
       }},
      {"several handed out, two moved",
       [](Archi_polygon& p, std::mt19937_64& rng, double scale) {
         std::uniform_int_distribution<int32_t> at(0, p.vertex_count() - 1);
         const int32_t i = at(rng);
         (void)p.get_vertex(i + 2);
         p.get_vertex(i).x() -= 1e-3 * scale;
         p.get_vertex(i + 1).y() += 1e-3 * scale;
       }},
      {"a sweep set on a straight point",
       [](Archi_polygon& p, std::mt19937_64&, double) {
         p.get_vertex(first_with_sweep(p, false)).set_angle(0.5);
       }},
      {"a sweep cleared", [](Archi_polygon& p, std::mt19937_64&,
                             double) { p.get_vertex(first_with_sweep(p, true)).set_angle(0.0); }},
      {"a sweep changed",
       [](Archi_polygon& p, std::mt19937_64&, double) {
         Archi_path_point& v = p.get_vertex(first_with_sweep(p, true));
         v.set_angle(v.angle() * 0.9);
       }},
      // An arc's terms of its sweep alone are kept while the sweep stays: each of these changes
      // the sweep (applied twice, some come back to the one before) with or without its ends.
      {"a sweep turned the other way",
       [](Archi_polygon& p, std::mt19937_64&, double) {
         Archi_path_point& v = p.get_vertex(first_with_sweep(p, true));
         v.set_angle(-v.angle());
       }},
      {"a sweep changed and its end moved",
       [](Archi_polygon& p, std::mt19937_64& rng, double scale) {
         std::uniform_real_distribution<double> off(-1e-3, 1e-3);
         const int32_t i = first_with_sweep(p, true);
         Archi_path_point& v = p.get_vertex(i);
         v.set_angle(v.angle() + off(rng));
         p.get_vertex(i + 1).y() += scale * off(rng);
       }},
      {"a sweep taken to a half turn and about it",
       [](Archi_polygon& p, std::mt19937_64& rng, double) {
         std::uniform_int_distribution<int32_t> pick(0, 3);
         const double sweeps[] = {plain::pi, -plain::pi, plain::pi + 3e-5, plain::pi - 4e-7};
         p.get_vertex(first_with_sweep(p, true)).set_angle(sweeps[pick(rng)]);
       }},
      {"a sweep taken below the rounding or to a whole turn",
       [](Archi_polygon& p, std::mt19937_64& rng, double) {
         std::uniform_int_distribution<int32_t> pick(0, 2);
         const double sweeps[] = {4e-7, -2 * plain::pi + 3e-7, 1.5 * plain::pi};
         p.get_vertex(first_with_sweep(p, true)).set_angle(sweeps[pick(rng)]);
       }},
      {"two arcs' sweeps swapped",
       [](Archi_polygon& p, std::mt19937_64&, double) {
         const int32_t i = first_with_sweep(p, true);
         for (int32_t j = i + 1; j < p.vertex_count(); ++j) {
           const double a = p.get_vertex(i).angle(), b = p.get_vertex(j).angle();
           if (b == 0.0 || b == a) continue;
           p.get_vertex(i).set_angle(b);
           p.get_vertex(j).set_angle(a);
           return;
         }
       }},
      {"an arc's end moved along",
       [](Archi_polygon& p, std::mt19937_64&, double scale) {
         p.get_vertex(first_with_sweep(p, true) + 1).x() += 2e-3 * scale;
       }},
      {"an arc's end moved far along",
       [](Archi_polygon& p, std::mt19937_64&, double scale) {
         p.get_vertex(first_with_sweep(p, true) + 1).x() += 0.2 * scale;
       }},
      {"a height not a number",
       [](Archi_polygon& p, std::mt19937_64& rng, double) {
         std::uniform_int_distribution<int32_t> at(0, p.vertex_count() - 1);
         p.get_vertex(at(rng)).y() = std::nan("");
       }},
  };
  std::mt19937_64 rng(59);
  std::vector<std::pair<Archi_polygon, double>> outlines;
  for (const plain::outline_kind& kind : plain::outline_kinds())
    for (int round = 0; round < 3; ++round)
      outlines.emplace_back(plain::random_polygon(rng, kind), kind.scale);
  // Quadrilaterals whose lowest and highest heights are arcs' bulges between their ends (a
  // positive sweep bulges to the right of travel), one with a fillet at its lowest corner.
  using pp = Archi_path_point;
  outlines.emplace_back(from({pp({0.13, 0.07, 0}, 1.0), pp({10.21, -0.31, 0}),
                              pp({9.87, 10.45, 0}, 0.8), pp({-0.29, 9.93, 0})}),
                        10.0);
  outlines.emplace_back(from({pp({0.11, 10.37, 0}, -1.2), pp({10.43, 9.71, 0}),
                              pp({9.61, 0.23, 0}, -0.6), pp({-0.17, -0.09, 0})}),
                        10.0);
  outlines.emplace_back(from({pp({1.03, 0.01, 0}), pp({10.3, 0.27, 0}), pp({9.9, 10.1, 0}),
                              pp({0.2, 9.7, 0}), pp({0.01, 1.07, 0}, plain::pi / 2)}),
                        10.0);
  // A deep arc's bulge just above the lowest vertex, taken below it when the arc's end moves out
  // while its ends and centre stay inside the range.
  std::uniform_real_distribution<double> jitter(-0.05, 0.05);
  for (int k = 0; k < 12; ++k) {
    auto at = [&](double x, double y) { return Archi_point(x + jitter(rng), y + jitter(rng), 0); };
    outlines.emplace_back(from({pp(at(0.03, 0.01), 2.5), pp(at(4.1, -0.02)), pp(at(11.3, -1.61)),
                                pp(at(12.2, 5.3)), pp(at(0.1, 8.2))}),
                          10.0);
  }
  for (auto& [p, scale] : outlines) {
    const Archi_polygon original = p;
    compare(original);
    for (int order = 0; order < 4; ++order) {
      for (const move& m : moves) {
        SCOPED_TRACE(std::string(m.name) + ", asked first " + std::to_string(order));
        // On the outline as made, twice with one measure asked between.
        Archi_polygon fresh = original;
        m.apply(fresh, rng, scale);
        ask(fresh, order);
        m.apply(fresh, rng, scale);
        ask(fresh, order);
        compare(fresh);
        // On the outline as the moves before left it.
        ask(p, order);
        Archi_polygon shared = p, before = p;
        m.apply(p, rng, scale);
        ask(p, order);
        compare(p);
        compare(shared);
        m.apply(shared, rng, scale);
        ask(shared, order);
        compare(shared);
        // A height not a number is left there: the outline goes on from the one before.
        for (int32_t k = 0; k < p.vertex_count(); ++k)
          if (std::isnan(p.contour().point(k).y())) p = before;
      }
    }
  }
}

// n points about an ellipse of half-axes 10 and 7, each off by up to 0.2 either way; every
// `every` one from point 0 with the sweep given.
Archi_polygon about_an_ellipse(int32_t n, std::mt19937_64& rng, double sweep, int every) {
  std::uniform_real_distribution<double> jitter(-0.2, 0.2);
  std::vector<Archi_path_point> pts;
  for (int32_t i = 0; i < n; ++i) {
    const double a = 2 * plain::pi * i / n;
    pts.emplace_back(Archi_point(10 * std::cos(a) + jitter(rng), 7 * std::sin(a) + jitter(rng), 0),
                     i % every == 0 ? sweep : 0.0);
  }
  return from(pts);
}

TEST(identical_measures, area_after_each_of_many_small_moves_of_one_point) {
  // A straight outline of every count from 2 to 13 (the chords are summed two a step, an odd
  // count leaving one over), one point moved again and again by a little, the area asked first
  // after each move as an editor would ask it; now and then another measure is asked first, or a
  // copy taken before shares the measures, or the point moves to the range's end or beyond.
  std::mt19937_64 rng(5907);
  std::uniform_real_distribution<double> step(-1e-3, 1e-3), pick(0.0, 1.0);
  for (int32_t n = 2; n <= 13; ++n) {
    SCOPED_TRACE("points " + std::to_string(n));
    Archi_polygon p = about_an_ellipse(n, rng, 0.0, 1);
    std::uniform_int_distribution<int32_t> at(0, n - 1);
    for (int round = 0; round < 60; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      const double r = pick(rng);
      const Archi_polygon shared = p;
      Archi_path_point& v = p.get_vertex(at(rng));
      if (r < 0.05)
        v.y() += 20;  // above the top
      else
        v.y() += step(rng);
      v.x() += step(rng);
      if (r > 0.9) ask(p, 1 + round % 3);
      ASSERT_EQ(plain::bits(p.area()), plain::bits(plain::area(p)));
      ASSERT_EQ(plain::bits(shared.area()), plain::bits(plain::area(shared)));
      if (r > 0.95) compare(p);
    }
    compare(p);
  }
  // A point beside the top moved across the top's other edge, its height inside the range: the
  // sense turns, whichever measure is asked first after the move.
  for (int order = 0; order < 4; ++order) {
    SCOPED_TRACE("across, asked first " + std::to_string(order));
    Archi_polygon kite = from({Archi_path_point({0, 0, 0}), Archi_path_point({4, 5, 0}),
                               Archi_path_point({0, 10, 0}), Archi_path_point({-4, 5, 0})});
    const uint32_t before = kite.orientation();
    kite.get_vertex(1).x() = -8;
    ask(kite, order);
    ASSERT_NE(plain::orientation(kite), before);
    compare(kite);
  }
}

TEST(identical_measures, area_after_each_of_many_moves_of_arcs_ends) {
  // Outlines of every count from 2 to 13 with arcs on every point or every other one, outward
  // and inward, shallow and up to nearly a half turn (whose bulges make the box's ends), points
  // moved again and again: one a little, two side by side, the lowest lowered (the sum's height
  // changes), one pushed out, one above the top; the area or another measure asked first after each
  // move, a copy taken before sharing the measures.
  struct outline {
    const char* name;
    double sweep;
    int every;  // the points with a sweep: every one or every other
  };
  const outline outlines[] = {
      {"shallow outward arcs on every point", 0.3, 1},
      {"shallow inward arcs on every other point", -0.4, 2},
      {"deep outward arcs on every point", 2.95, 1},
      {"deep inward arcs on every other point", -2.9, 2},
      {"arcs past a half turn on every other point", 3.3, 2},
  };
  std::mt19937_64 rng(5911);
  std::uniform_real_distribution<double> step(-1e-3, 1e-3), pick(0.0, 1.0);
  for (const outline& o : outlines) {
    for (int32_t n = 2; n <= 13; ++n) {
      SCOPED_TRACE(std::string(o.name) + ", points " + std::to_string(n));
      Archi_polygon p = about_an_ellipse(n, rng, o.sweep, o.every);
      std::uniform_int_distribution<int32_t> at(0, n - 1);
      for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const double r = pick(rng);
        const Archi_polygon shared = p;
        const int32_t k = at(rng);
        if (r < 0.05) {
          p.get_vertex(k).y() += 20;
        } else if (r < 0.1) {
          p.get_vertex(lowest(p)).y() -= 1e-2;
        } else if (r < 0.18) {
          // Its arcs' bulges out, maybe past the range's end, its own height staying inside.
          Archi_path_point& v = p.get_vertex(k);
          v.x() *= 1.3;
          v.y() *= 1.3;
        } else if (r < 0.3) {
          p.get_vertex(k).x() += step(rng);
          p.get_vertex(k + 1).y() += step(rng);
        } else {
          Archi_path_point& v = p.get_vertex(k);
          v.y() += step(rng);
          v.x() += step(rng);
        }
        if (r > 0.85) ask(p, 1 + round % 3);
        ASSERT_EQ(plain::bits(p.area()), plain::bits(plain::area(p)));
        ASSERT_EQ(plain::bits(shared.area()), plain::bits(plain::area(shared)));
        if (r > 0.7 || round % 8 == 0) compare(p);
      }
      compare(p);
    }
  }
}

TEST(identical_measures, terms_of_a_sweep_serve_every_edge_of_that_sweep) {
  // The terms worked out on one edge, used on others of the same sweep (moved, shrunk to a point,
  // far off), give each edge's own length, segment, centre and radius to the bit.
  const double sweeps[] = {0.5,
                           -0.5,
                           plain::pi,
                           -plain::pi,
                           plain::pi + 3e-5,
                           4.0,
                           -3.0,
                           4e-7,
                           2 * plain::pi - 3e-7,
                           1e-6,
                           1.5 * plain::pi,
                           std::nan("")};
  std::mt19937_64 rng(590);
  std::uniform_real_distribution<double> at(-50.0, 50.0);
  for (double sweep : sweeps) {
    SCOPED_TRACE("sweep " + std::to_string(sweep));
    const Archi_arc_edge::sweep_terms terms = Archi_arc_edge::terms_of(sweep);
    for (int k = 0; k < 60; ++k) {
      Archi_point a(at(rng), at(rng), 0.0);
      const double far = k % 4 == 3 ? 1e7 : 1.0;
      Archi_point b = k % 5 == 4 ? a : Archi_point(at(rng) * far, at(rng), 1.0);
      // Ends about the least x apart that tells them apart at once, one row also beyond where
      // the scaled values stay whole, the heights the same or apart.
      const double dx[] = {1.01e-5, 0.99e-5, -1.01e-5, 4e-7};
      const double dy = k % 2 ? 0.0 : 3e-7;
      const bool near = k >= 40 && k % 3 == 1, beyond = k >= 40 && k % 3 == 2;
      if (near) b = Archi_point(a.x() + dx[k % 4], a.y() + dy, 0.0);
      if (beyond) {
        const double x = k % 4 < 2 ? 0.9999999e9 : 4.2e9;
        b = Archi_point(x + dx[k % 4] * (k % 4 < 2 ? 1.0 : 500.0), a.y() + dy, 0.0);
        a = Archi_point(x, a.y(), 0.0);
      }
      const Archi_arc_edge e(a, b, sweep);
      double length = -1.0, segment = -1.0, radius = -1.0;
      Archi_point centre;
      const bool curved = e.measure_shape(terms, length, segment, centre, radius);
      ASSERT_EQ(curved, e.is_curved()) << k;
      ASSERT_EQ(plain::bits(length), plain::bits(e.length())) << k;
      ASSERT_EQ(plain::bits(segment), plain::bits(e.segment_area())) << k;
      if (!curved) continue;
      ASSERT_TRUE(plain::same_point(centre, e.centre())) << k;
      ASSERT_EQ(plain::bits(radius), plain::bits(e.radius())) << k;
    }
  }
}

}  // namespace
