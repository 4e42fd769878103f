// The polygon read refuses a point equal at 6 digits to any vertex already in its contour. It
// finds them through an index of rounded coordinates; here the index and the whole read are
// checked against the plain scan on seeded outlines whose points crowd the rounding border.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "framework/elements/polygon_memo.h"
#include "framework/geometry/rounded_point_index.h"
#include "kit/element_fixture.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace testkit;

// A coordinate near a grid of micro-units: on it, half a unit off (the rounding border, from
// either side by a few ulps), a hair off, or on the other side of zero.
double crowded(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> unit(-3, 3), kind(0, 9);
  const double base = unit(rng) * 1e-6;
  switch (kind(rng)) {
    case 0:
      return base + 0.5e-6;
    case 1:
      return std::nextafter(base + 0.5e-6, 1.0);
    case 2:
      return std::nextafter(base + 0.5e-6, -1.0);
    case 3:
      return base + 0.499999e-6;
    case 4:
      return base - 0.499999e-6;
    case 5:
      return base + 1e-9;
    case 6:
      return -0.0;
    case 7:
      return base == 0 ? -1e-12 : base;
    default:
      return base;
  }
}

Archi_point crowded_point(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> odd(0, 199);
  Archi_point p(crowded(rng), crowded(rng), crowded(rng));
  if (odd(rng) == 0) p.x() = std::numeric_limits<double>::quiet_NaN();
  return p;
}

TEST(polygon_memo_point_index, agrees_with_the_plain_scan) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937_64 rng(seed);
    rounded_point_index index(seed % 3 ? 0 : 64);
    std::vector<Archi_point> held;
    for (int i = 0; i < 600; ++i) {
      const Archi_point p = crowded_point(rng);
      bool scan = false;
      for (const Archi_point& q : held) scan = scan || q == p;
      ASSERT_EQ(index.contains(p), scan) << i;
      ASSERT_EQ(index.insert(p), !scan) << i;
      if (!scan) held.push_back(p);
      ASSERT_TRUE(index.contains(p) || std::isnan(p.x()));
    }
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(index.contains(held.front()));
  }
}

// The read as written, with the plain scan of Archi_path's duplicate refusal: the oracle.
std::optional<contour_list> plain_read(const host::polygon_counts_record& counts,
                                       const outline_arrays& a) {
  const int64_t n = counts.get<host::polygon_counts::coords>();
  const int64_t contours = counts.get<host::polygon_counts::contours>();
  if (n < 1 || contours < 1) return std::nullopt;
  std::unique_ptr<Archi_polygon> result;
  int64_t i = 1, k = 0, left = contours;
  const int64_t arcs = int64_t(a.arcs.size());
  for (;;) {
    if (left == 0) break;
    if (n - i < 2) return std::nullopt;
    auto contour = std::make_unique<Archi_polygon>(i != 1, 5);
    bool closed = false;
    while (i <= n) {
      double angle = 0;
      if (k < arcs && a.arcs[k].begin == i) angle = a.arcs[k++].angle;
      const Archi_point p(a.coords[i][0], a.coords[i][1], a.z ? (*a.z)[i] : 0.0);
      const bool empty = !contour->not_empty();
      const bool closes = !empty && p == contour->get_vertex(0);
      if (empty || !closes)
        contour->add_path_point(Archi_path_point(p, angle, a.ids ? (*a.ids)[i] : 0), -1, true);
      ++i;
      if (closes) {
        closed = true;
        break;
      }
    }
    --left;
    if (!closed || (left == 0 && i <= n)) {
      if (!result) return std::nullopt;
      break;
    }
    if (!result)
      result = std::move(contour);
    else
      result->add_hole(std::move(contour));
  }
  if (!result || !result->not_empty()) return std::nullopt;
  return contours_of(*result);
}

// An outline of a few contours over crowded points, with arcs, ids and z now and then, and its
// counts as announced (sometimes more contours than there are).
outline_arrays crowded_outline(std::mt19937_64& rng, int32_t& announced) {
  std::uniform_int_distribution<int> contours(1, 4), size(3, 40), coin(0, 3);
  outline_arrays a;
  const bool with_z = coin(rng) == 0, with_ids = coin(rng) == 0;
  if (with_z) a.z = std::vector<double>{0};
  if (with_ids) a.ids = std::vector<uint32_t>{0};
  const int c = contours(rng);
  for (int j = 0; j < c; ++j) {
    const int m = size(rng);
    std::vector<Archi_point> pts;
    for (int v = 0; v < m; ++v) pts.push_back(crowded_point(rng));
    // Close on the first, on a near copy of it, or not at all.
    const int close = coin(rng);
    if (close != 3)
      pts.push_back(close == 2 ? Archi_point(pts[0].x() + 4e-7, pts[0].y(), pts[0].z()) : pts[0]);
    for (const Archi_point& p : pts) {
      a.coords.push_back({p.x(), p.y()});
      if (with_z) a.z->push_back(p.z());
      if (with_ids) a.ids->push_back(uint32_t(a.coords.size()));
      if (coin(rng) == 0)
        a.arcs.push_back({int32_t(a.coords.size() - 1), int32_t(a.coords.size()), 0.25});
    }
    a.ends.push_back(uint32_t(a.coords.size() - 1));
  }
  announced = c + (coin(rng) == 0 ? 1 : 0) - (coin(rng) == 0 && c > 1 ? 1 : 0);
  return a;
}

// Bit for bit, NaN and the sign of zero included.
bool same_bits(const vertex& g, const vertex& e) {
  const double a[] = {g.x, g.y, g.z, g.angle}, b[] = {e.x, e.y, e.z, e.angle};
  return std::memcmp(a, b, sizeof a) == 0 && g.tag == e.tag;
}

class polygon_memo_index_test : public element_fixture {};

TEST_F(polygon_memo_index_test, the_read_agrees_with_the_plain_scan_on_seeded_outlines) {
  int agreed_true = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937_64 rng(seed);
    int32_t announced = 1;
    const outline_arrays a = crowded_outline(rng, announced);
    const auto counts = counts_of(a.n(), announced, int32_t(a.arcs.size()));
    handed_memo m(a);
    held_memo<Archi_polygon_memo> memo;
    const bool answer = memo.read_polygon(counts, m.get());
    const std::optional<contour_list> expected = plain_read(counts, a);
    ASSERT_EQ(answer, expected.has_value());
    if (!answer) continue;
    ++agreed_true;
    const contour_list got = contours_of(memo.held_polygon());
    ASSERT_EQ(got.size(), expected->size());
    for (std::size_t c = 0; c < got.size(); ++c) {
      ASSERT_EQ(got[c].size(), (*expected)[c].size()) << "contour " << c;
      for (std::size_t v = 0; v < got[c].size(); ++v) {
        const vertex &g = got[c][v], &e = (*expected)[c][v];
        EXPECT_TRUE(same_bits(g, e)) << g << " against " << e;
      }
    }
  }
  EXPECT_GT(agreed_true, 50);
}

}  // namespace
