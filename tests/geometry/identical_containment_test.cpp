// The indexed point tests give the plain forms' answers, throws included, on seeded outlines in
// general position and in the rounding bands, for points in every band; and the index follows
// every change of the contour.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "framework/base/errors.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/polygon.h"
#include "geometry/plain/containment.h"
#include "geometry/plain/compare.h"
#include "geometry/plain/inputs.h"

using namespace Archi_frame;

namespace {

// Asks each containment question twice, once of the polygon and once of the plain reference form,
// and requires equal answers. Seeded outlines supply the polygons, and points drawn from their
// contours and holes supply the queries. The point and edge helpers do the comparing, and a tally
// carried through the point helper lets the seeded test check that its inputs were varied enough.
// The last test depends on order: query first so that an index exists, copy, change, then query
// both polygons again.
struct compared {
  int points = 0, inside = 0, on = 0, thrown = 0;
};

// A failed ASSERT returns from this helper only, so the calling test carries on with its next
// step. The tally is updated after a point's checks, so a point that fails is not counted.
void compare_points(const Archi_polygon& p, const std::vector<Archi_point>& pts, compared& n) {
  for (const Archi_point& q : pts) {
    SCOPED_TRACE(::testing::Message() << "point " << q.x() << ", " << q.y());
    // The outcome folds a throw into the value compared: 1 is inside and 2 is thrown, so a throw
    // in one form alone is a mismatch.
    int fast = plain::outcome([&] { return p.contains_point(q); });
    ASSERT_EQ(fast, plain::outcome([&] { return plain::contains_point(p, q); }));
    ASSERT_EQ(plain::outcome([&] { return p.contains_point(q, true); }),
              plain::outcome([&] { return plain::contains_point(p, q, true); }));
    // Called without the outcome wrapper, so an exception here fails the test instead of being
    // compared.
    ASSERT_EQ(p.on_contour(q), plain::on_contour(p, q));
    for (bool holes : {false, true})
      ASSERT_EQ(plain::or_thrown([&] { return p.position_of(q, holes); }, 3u),
                plain::or_thrown([&] { return plain::position_of(p, q, holes); }, 3u));
    ++n.points;
    n.inside += fast == 1;
    n.on += p.on_contour(q);
    n.thrown += fast == 2;
  }
}

// Edges between the band points, some curved: the crossings (into a list that already holds a
// point) and whether the polygon holds the edge.
void compare_edges(const Archi_polygon& p, const std::vector<Archi_point>& pts,
                   std::mt19937_64& rng) {
  // Both bounds are inclusive, so the list must hold at least one point: with none, size() - 1
  // wraps round to the largest size_t.
  std::uniform_int_distribution<size_t> pick(0, pts.size() - 1);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int k = 0; k < 40; ++k) {
    // The two picks are independent and may give the same point, so zero-length edges occur too.
    Archi_point a = pts[pick(rng)], b = pts[pick(rng)];
    // About three edges in ten are curved, with sweeps from -1.5 up to 1.5: a draw of 0.9 gives 3
    // * 0.4 = 1.2.
    double sweep = unit(rng) < 0.3 ? 3 * (unit(rng) - 0.5) : 0.0;
    Archi_arc_edge e(a, b, sweep);
    SCOPED_TRACE(::testing::Message() << "edge " << a.x() << ", " << a.y() << " -> " << b.x()
                                      << ", " << b.y() << " sweep " << sweep);
    for (bool holes : {false, true}) {
      std::vector<Archi_point> fast = {a}, slow = {a};
      p.crossings(e, holes, fast);
      plain::crossings(p, e, holes, slow);
      // The sizes must agree before the loop, which indexes both lists by the length of the first.
      ASSERT_EQ(fast.size(), slow.size());
      for (size_t i = 0; i < fast.size(); ++i) {
        ASSERT_EQ(fast[i].x(), slow[i].x());
        ASSERT_EQ(fast[i].y(), slow[i].y());
      }
    }
    ASSERT_EQ(plain::outcome([&] { return p.contains_edge(e); }),
              plain::outcome([&] { return plain::contains_edge(p, e); }));
  }
}

// The plain TEST cases below can reuse this name without a fixture clash, because the instantiated
// suite is registered with the prefix kinds/.
class identical_containment : public ::testing::TestWithParam<plain::outline_kind> {};

TEST_P(identical_containment, points_answer_as_the_plain_scan) {
  const plain::outline_kind& kind = GetParam();
  // The seed depends on the kind alone, so a failure repeats on each run: scale 10 with arcs and
  // bands gives 70 + 3 + 1 = 74.
  std::mt19937_64 rng(static_cast<uint64_t>(kind.scale * 7 + kind.arcs * 3 + kind.bands));
  compared n;
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("outline " + std::to_string(i));
    Archi_polygon p = plain::random_polygon(rng, kind);
    std::vector<Archi_point> pts = plain::band_points(p, rng);
    // Holes are numbered from 1, so the last index is hole_count() itself.
    for (int32_t k = 1; k <= p.hole_count(); ++k) {
      std::vector<Archi_point> more = plain::band_points(p.get_hole(k), rng);
      pts.insert(pts.end(), more.begin(), more.end());
    }
    compare_points(p, pts, n);
    compare_edges(p, pts, rng);
    // Polygons within polygons: the vertices of a smaller copy.
    Archi_polygon inner = p * Archi_matrix(0.5, 0, 0, 0, 0.5, 0, 0, 0, 1);
    ASSERT_EQ(plain::outcome([&] { return p.contains(inner); }),
              plain::outcome([&] { return plain::contains(p, inner); }));
  }
  // These floors keep the test from passing on poor inputs: over 40 outlines, 5000 points means
  // more than 125 each on average.
  EXPECT_GT(n.points, 5000);
  EXPECT_GT(n.inside, n.points / 10);
  EXPECT_GT(n.on, n.points / 20);
}

INSTANTIATE_TEST_SUITE_P(kinds, identical_containment, ::testing::ValuesIn(plain::outline_kinds()),
                         [](const auto& info) {
                           const plain::outline_kind& k = info.param;
                           // Test names may hold only letters, digits and underscores, so adding 3
                           // keeps the exponent from going negative for scales down to 0.001;
                           // scale 10 with arcs and bands reads arcs_in_bands_scale_4.
                           return std::string(k.arcs ? "arcs" : "straight") +
                                  (k.bands ? "_in_bands" : "") + "_scale_" +
                                  std::to_string(static_cast<int>(std::log10(k.scale) + 3));
                         });

// A zero-length edge at the topmost vertex: both forms throw, indexed or not.
TEST(identical_containment, a_zero_length_edge_at_the_top_throws_in_both) {
  Archi_polygon p;
  p.add_vertices({{0, 0, 0}, {4, 0, 0}, {2, 3, 0}, {2, 3, 0}});
  // One point inside, one beyond the bounding box and one on a vertex: a shortcut that answered
  // early for any of them would miss the throw.
  for (Archi_point q : {Archi_point(2, 1, 0), Archi_point(9, 9, 0), Archi_point(4, 0, 0)}) {
    EXPECT_EQ(plain::outcome([&] { return p.contains_point(q); }), 2);
    EXPECT_EQ(plain::outcome([&] { return plain::contains_point(p, q); }), 2);
  }
}

// Every change of the contour is seen by the next query: each mutation is made after a query has
// built the index, and the next answers are compared with the plain forms.
TEST(identical_containment, the_index_follows_every_change) {
  using mutation = std::function<void(Archi_polygon&)>;
  // The first two entries write through the reference get_vertex hands out, so the new value
  // arrives after that call has returned.
  const std::vector<std::pair<const char*, mutation>> mutations = {
      {"vertex_written", [](Archi_polygon& p) { p.get_vertex(1).x() += 3; }},
      {"sweep_written", [](Archi_polygon& p) { p.get_vertex(2).set_angle(1.0); }},
      {"vertex_added", [](Archi_polygon& p) { p.add_vertex(Archi_point(5, 9, 0), 2); }},
      {"vertex_removed", [](Archi_polygon& p) { p.remove_vertex(1); }},
      {"moved", [](Archi_polygon& p) { p += Archi_point(1, 1, 0); }},
      {"turned", [](Archi_polygon& p) { p *= Archi_matrix::rotation(0.3); }},
      {"reversed", [](Archi_polygon& p) { p.set_orientation(p.orientation() == 1 ? 2 : 1); }},
      {"rounded", [](Archi_polygon& p) { p.round(0); }},
      {"restarted", [](Archi_polygon& p) { p.rotate_start(2); }},
      {"new_contour",
       [](Archi_polygon& p) {
         p.set_contour(Archi_path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true));
       }},
      {"assigned",
       [](Archi_polygon& p) {
         p = Archi_polygon(Archi_rect({-1, -1, 0}, {2, 7, 0}));
       }},
      {"cleared", [](Archi_polygon& p) { p.clear(); }},
      {"collinear_removed", [](Archi_polygon& p) { p.remove_collinear(); }},
      {"short_edges_removed", [](Archi_polygon& p) { p.remove_short_edges(0); }},
  };
  // One generator serves the whole list, so adding or reordering mutations changes the points
  // drawn for the later ones.
  std::mt19937_64 rng(16);
  for (const auto& [label, mutate] : mutations) {
    SCOPED_TRACE(label);
    Archi_polygon p;
    p.add_vertices({{0, 0, 0}, {6, 0, 0}, {6, 2, 0}, {3, 2.0000001, 0}, {3, 5, 0}, {0, 5, 0}});
    // Drawn from the contour before the change and asked again after it, so an answer kept from
    // the old contour shows up as a difference.
    std::vector<Archi_point> pts = plain::band_points(p, rng);
    compared n;
    compare_points(p, pts, n);
    Archi_polygon copy = p;  // shares the index
    mutate(p);
    compare_points(p, pts, n);
    // The copy must still answer for the old contour, although the polygon it was copied from has
    // changed.
    compare_points(copy, pts, n);
    std::vector<Archi_point> more = plain::band_points(p, rng);
    compare_points(p, more, n);
  }
}

}  // namespace
