// The indexed polygon merge gives the plain merge's answers to the bit: the answer, the result
// with its holes, and what the merge object keeps (the traced outline and holes), for pairs in
// general position, on a grid with shared borders, and in the bands of the grid (vertices and
// crossings a 6-digit step apart, edges nearly parallel at 3 and 5 digits, arcs); and the merge
// of lists, in the same order, for lists that chain, lie apart, or mix.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "framework/base/errors.h"
#include "framework/geometry/poly_merge.h"
#include "geometry/plain/compare.h"
#include "geometry/plain/inputs.h"
#include "geometry/plain/merge.h"

using namespace Archi_frame;

namespace {

// Both merges on the same pair, from a result that already holds something; the two merge
// objects may have merged the same pairs before.
void compare_pair(Archi_poly_merge& fast, plain::poly_merge& slow, const Archi_polygon& a,
                  const Archi_polygon& b, int& merged) {
  Archi_polygon fast_result = a, slow_result = a;
  // A zero-length edge at the topmost vertex makes both throw.
  int answer = plain::outcome([&] { return fast.merge(a, b, fast_result); });
  ASSERT_EQ(answer, plain::outcome([&] { return slow.merge(a, b, slow_result); }));
  ASSERT_TRUE(plain::same_polygon(fast_result, slow_result));
  ASSERT_TRUE(plain::same_polygon(fast.outline(), slow.outline()));
  ASSERT_EQ(fast.holes().size(), slow.holes().size());
  for (size_t k = 0; k < fast.holes().size(); ++k)
    ASSERT_TRUE(plain::same_polygon(fast.holes()[k], slow.holes()[k]));
  merged += answer == 1;
}

void compare_pair(const Archi_polygon& a, const Archi_polygon& b, int& merged) {
  Archi_poly_merge fast;
  plain::poly_merge slow;
  compare_pair(fast, slow, a, b, merged);
}

Archi_polygon polygon(const std::vector<std::pair<double, double>>& pts, double sweep = 0) {
  Archi_polygon p;
  for (auto [x, y] : pts) p.add_path_point(Archi_path_point(Archi_point(x, y, 0), sweep));
  return p;
}

Archi_polygon rect(double x0, double y0, double x1, double y1) {
  return polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}

TEST(identical_merge, seeded_pairs_in_general_position_and_in_the_bands) {
  int pairs = 0, merged = 0;
  for (const plain::outline_kind& kind : plain::outline_kinds()) {
    std::mt19937_64 rng(static_cast<uint64_t>(kind.scale * 11 + kind.arcs * 2 + kind.bands));
    std::uniform_real_distribution<double> place(-0.8, 0.8);
    for (int i = 0; i < 25; ++i) {
      SCOPED_TRACE("kind " + std::to_string(kind.scale) + (kind.arcs ? " arcs" : "") +
                   (kind.bands ? " bands" : "") + ", pair " + std::to_string(i));
      Archi_polygon a = plain::random_outline(rng, kind);
      Archi_polygon b =
          plain::random_outline(rng, kind, kind.scale * place(rng), kind.scale * place(rng));
      compare_pair(a, b, merged);
      ++pairs;
    }
  }
  EXPECT_GT(merged, pairs / 3);
}

TEST(identical_merge, grid_rectangles_and_their_steps) {
  int merged = 0;
  std::vector<Archi_polygon> rects;
  for (int x0 = 0; x0 < 3; ++x0)
    for (int x1 = x0 + 1; x1 <= 3; ++x1)
      for (int y0 = 0; y0 < 3; ++y0)
        for (int y1 = y0 + 1; y1 <= 3; ++y1) rects.push_back(rect(x0, y0, x1, y1));
  // The same again moved by a step at the grid's reach, and by less than the 6-digit step.
  for (double step : {4e-7, 6e-6, 1e-5, 1.1e-5})
    for (size_t i = 0; i < rects.size(); i += 3)
      rects.push_back(rects[i] + Archi_point(step, step, 0));
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = 0; j < rects.size(); j += 2) {
      SCOPED_TRACE("pair " + std::to_string(i) + ", " + std::to_string(j));
      compare_pair(rects[i], rects[j], merged);
    }
  EXPECT_GT(merged, 500);
}

TEST(identical_merge, edges_nearly_parallel_and_arcs_on_one_circle) {
  int merged = 0;
  const double pi = plain::pi;
  // Edges that part at 3 and at 5 digits of angle, T-junctions a 6-digit step off an edge, and
  // outlines at the grid's reach and about where their edges' boxes stop meeting.
  for (double lean : {0.0, 4e-6, 6e-6, 4e-4, 6e-4, 2e-3})
    for (double step : {0.0, 4e-7, 6e-7, 4e-6, 1e-5, 1.1e-5, 2.1e-4, 2.2e-4, 2.3e-4}) {
      SCOPED_TRACE("lean " + std::to_string(lean) + " step " + std::to_string(step));
      compare_pair(rect(0, 0, 4, 2),
                   polygon({{1, 2 + step}, {1, 5}, {3, 5}, {3, 2 + step + 2 * lean}}), merged);
      compare_pair(rect(0, 0, 4, 2),
                   polygon({{1, -1}, {1, 2 + step}, {6, 2 + step + 6 * lean}, {6, -1}}), merged);
    }
  // Arcs of one circle meeting arcs, chords and each other.
  Archi_polygon disc = polygon({{-1, 0}, {1, 0}}, -pi);
  for (double shift : {0.0, 0.5, 1.0, 1.5, 2.0, 1e-6, 1e-5})
    compare_pair(disc, disc + Archi_point(shift, 0.0, 0), merged);
  compare_pair(disc, rect(-0.5, -2, 0.5, 2), merged);
  compare_pair(disc, rect(0, 0, 2, 2), merged);
  EXPECT_GT(merged, 20);
}

// Outlines that pass one place twice: where that place is the furthest out, the walk starts at
// the first of the two; where the other outline has a vertex there, the first of the two in the
// walk's order is the one it goes on along, whichever vertex the walk starts from.
TEST(identical_merge, outlines_that_pass_one_place_twice) {
  int merged = 0;
  // Two squares meeting at a corner, drawn as one outline through (1, 1) twice.
  Archi_polygon pinched = polygon({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}});
  // Two spikes from their furthest-left point (0, 0), passed twice.
  Archi_polygon spikes = polygon({{0, 0}, {2, -1}, {2, -0.2}, {0, 0}, {2, 0.2}, {2, 1}});
  const struct {
    const char* name;
    Archi_polygon a, b;
  } cases[] = {
      {"pinch on the other's corner", pinched, rect(1, 1, 3, 3)},
      {"pinch on the other's corner, other first", rect(1, 1, 3, 3), pinched},
      {"pinch inside the other", pinched, rect(0.5, 0.5, 1.5, 1.5)},
      {"pinch with the start further out", pinched + Archi_point(1, 0, 0), rect(0, -1, 1.5, 3)},
      {"spikes from the furthest-left point", spikes, rect(1, -2, 3, 2)},
      {"spikes turned", spikes.rotated(Archi_point(), 2.0), rect(-1, -1, 0.5, 0.5)},
      {"spikes on the other's corner", spikes, polygon({{0, 0}, {-1, 1}, {-2, 0}, {-1, -1}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    compare_pair(c.a, c.b, merged);
    for (int32_t turn = 1; turn < c.a.vertex_count(); turn += 3) {
      Archi_polygon turned = c.a;
      turned.rotate_start(turn);
      compare_pair(turned, c.b, merged);
    }
  }
  EXPECT_GT(merged, 5);
}

// An n-gon about (cx, cy), its radii off by a seeded amount, or none; its first vertex at the
// angle `from`.
Archi_polygon ngon(int n, double cx, double cy, double r, uint64_t seed, double from = 0) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> noise(-1e-3, 1e-3);
  Archi_polygon p;
  for (int i = 0; i < n; ++i) {
    double a = from + 2 * plain::pi * i / n, ri = seed == 0 ? r : r * (1 + noise(rng) / n);
    p.add_path_point(
        Archi_path_point(Archi_point(cx + ri * std::cos(a), cy + ri * std::sin(a), 0)));
  }
  return p;
}

// One merge object through a run of pairs: a few vertices, a thousand, a few again, and pairs
// whose merge throws on the way (zero-length edges) between them; each answers as the plain
// merge object given the same run does, so nothing one merge leaves behind but what the merge
// keeps (its last traced outline and holes) reaches the next.
TEST(identical_merge, one_merge_object_through_pairs_of_every_size_and_throws) {
  Archi_poly_merge fast;
  plain::poly_merge slow;
  std::mt19937_64 rng(5911);
  std::uniform_real_distribution<double> place(-0.8, 0.8);
  const std::vector<plain::outline_kind> kinds = plain::outline_kinds();
  int merged = 0, thrown = 0;
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE("pair " + std::to_string(i));
    if (i % 10 == 4) {
      // Large between the small ones: its lists are longer than any before or after.
      const int n = i % 20 == 4 ? 1000 : 300;
      compare_pair(fast, slow, ngon(n, 0, 0, 100, uint64_t(n) + 2),
                   ngon(n, 50, 30, 90, uint64_t(n) + 3), merged);
      continue;
    }
    const plain::outline_kind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
    Archi_polygon a = plain::random_outline(rng, kind);
    Archi_polygon b =
        plain::random_outline(rng, kind, kind.scale * place(rng), kind.scale * place(rng));
    Archi_polygon probe = a;
    thrown += plain::outcome([&] { return Archi_poly_merge().merge(a, b, probe); }) == 2;
    compare_pair(fast, slow, a, b, merged);
  }
  EXPECT_GT(merged, 20);
  EXPECT_GT(thrown, 0);
}

// Outlines of many vertices: whichever outline's furthest-left vertex lies inside the other, with
// flat sides along each other, touching at a vertex only, and nearly the same outline, whose
// vertices all lie within the grid's reach of the other's.
TEST(identical_merge, many_sided_outlines_crossing_touching_and_overlapping) {
  int merged = 0;
  for (int n : {40, 200}) {
    const double pi = plain::pi, half = pi / n;
    // Flat sides upright at x = +-cos(half): shifted by half a side, the two run along each other.
    Archi_polygon flat = ngon(n, 0, 0, 1, 0, half);
    Archi_polygon round = ngon(n, 0, 0, 100, uint64_t(n) + 2);
    const struct {
      const char* name;
      Archi_polygon a, b;
    } cases[] = {
        {"crossing, the second's furthest left inside", round,
         ngon(n, 50, 30, 90, uint64_t(n) + 3)},
        {"crossing, the first's furthest left inside", ngon(n, 50, 30, 90, uint64_t(n) + 3), round},
        {"flat sides along each other", flat, flat + Archi_point(0, std::sin(half), 0)},
        {"touching at a vertex", ngon(n, 0, 0, 1, 0), ngon(n, 2, 0, 1, 0)},
        {"a vertex on the other's, overlapping", ngon(n, 0, 0, 1, 0), ngon(n, 1.5, 0, 0.5, 0)},
        {"nearly the same", round, round + Archi_point(3e-6, -2e-6, 0)},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(n) + " sides");
      compare_pair(c.a, c.b, merged);
      Archi_polygon turned = c.a;
      turned.rotate_start(n / 3);
      compare_pair(c.b, turned, merged);
    }
  }
  EXPECT_GT(merged, 8);
}

// A star about (cx, cy) of n vertices at seeded radii, on the whole-number grid: outlines whose
// furthest-left vertices often lie level, on each other's border or inside each other.
Archi_polygon grid_star(std::mt19937_64& rng, int n, double cx, double cy) {
  std::uniform_real_distribution<double> radius(1, 5);
  Archi_polygon p;
  for (int i = 0; i < n; ++i) {
    double a = -2 * plain::pi * i / n, r = radius(rng);
    p.add_path_point(Archi_path_point(
        Archi_point(std::round(cx + r * std::cos(a)), std::round(cy + r * std::sin(a)), 0)));
  }
  return p;
}

// Which outline the walk starts on, where the furthest-out vertex of one or both lies inside the
// other or level with the other's: seeded pairs, each both ways round and from a turned start.
TEST(identical_merge, starts_level_with_or_inside_the_other) {
  std::mt19937_64 rng(5907);
  std::uniform_int_distribution<int> sides(3, 9), shift(-3, 3);
  int merged = 0;
  for (int i = 0; i < 150; ++i) {
    SCOPED_TRACE("pair " + std::to_string(i));
    Archi_polygon a = grid_star(rng, sides(rng), 0, 0);
    Archi_polygon b = grid_star(rng, sides(rng), shift(rng), shift(rng));
    compare_pair(a, b, merged);
    compare_pair(b, a, merged);
    Archi_polygon turned = b;
    turned.rotate_start(1);
    compare_pair(a, turned, merged);
  }
  EXPECT_GT(merged, 100);
}

void compare_list(const std::vector<Archi_polygon>& list) {
  Archi_poly_merge fast;
  plain::poly_merge slow;
  Archi_polygon fast_result = rect(50, 50, 51, 51), slow_result = fast_result;
  ASSERT_EQ(plain::outcome([&] { return fast.merge_all(list, fast_result); }),
            plain::outcome([&] { return slow.merge_all(list, slow_result); }));
  ASSERT_TRUE(plain::same_polygon(fast_result, slow_result));
  ASSERT_TRUE(plain::same_polygon(fast.outline(), slow.outline()));
  ASSERT_EQ(fast.holes().size(), slow.holes().size());
}

TEST(identical_merge, lists_merge_in_the_same_order) {
  std::mt19937_64 rng(1616);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<std::vector<Archi_polygon>> lists;
  for (int k : {0, 1, 2, 5, 12, 30}) {
    std::vector<Archi_polygon> chain, grid, scatter, mixed;
    for (int i = 0; i < k; ++i) {
      chain.push_back(rect(0.5 * i, 0, 0.5 * i + 1, 1));
      grid.push_back(rect(2 * (i % 5), 2 * (i / 5), 2 * (i % 5) + 1, 2 * (i / 5) + 1));
      double x = 6 * unit(rng), y = 6 * unit(rng);
      scatter.push_back(rect(x, y, x + 0.5 + unit(rng), y + 0.5 + unit(rng)));
      mixed.push_back(i % 3 == 0 ? chain.back() : grid.back());
    }
    lists.insert(lists.end(), {chain, grid, scatter, mixed});
  }
  for (size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE("list " + std::to_string(i));
    compare_list(lists[i]);
  }
}

}  // namespace
