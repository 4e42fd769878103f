// The simulated geometry library's indexed trace and read-back give the plain forms' answers to
// the bit: the same carriers in the same order (shared where the scan shares them), and the same
// result contours, for unions, intersections, differences and grown contours of seeded outlines
// in general position, with arcs, and with borders along one another (collinear edges and
// carriers a tolerance apart).

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "hostsim/geometry/boost.h"
#include "hostsim/geometry/flatten.h"
#include "hostsim/geometry/inputs.h"
#include "hostsim/geometry/readback.h"
#include "hostsim/geometry/shape.h"
#include "hostsim/geometry/trace.h"
#include "plain_polygon2d.h"

namespace p = hostsim::polygon2d;

namespace {

constexpr double pi = std::numbers::pi;

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

::testing::AssertionResult same(const std::vector<p::shape>& a, const std::vector<p::shape>& b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " vs " << b.size();
  for (size_t s = 0; s < a.size(); ++s) {
    if (a[s].contours.size() != b[s].contours.size())
      return ::testing::AssertionFailure() << "shape " << s << " contours";
    for (size_t c = 0; c < a[s].contours.size(); ++c) {
      const p::contour &x = a[s].contours[c], &y = b[s].contours[c];
      if (x.size() != y.size()) return ::testing::AssertionFailure() << "contour " << c << " size";
      for (size_t i = 0; i < x.size(); ++i)
        if (bits(x[i].x) != bits(y[i].x) || bits(x[i].y) != bits(y[i].y) ||
            bits(x[i].sweep) != bits(y[i].sweep))
          return ::testing::AssertionFailure() << "contour " << c << " vertex " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult same(const p::trace& a, const p::trace& b) {
  if (a.carriers.size() != b.carriers.size() || a.pieces.size() != b.pieces.size())
    return ::testing::AssertionFailure()
           << a.carriers.size() << " carriers vs " << b.carriers.size();
  for (size_t i = 0; i < a.pieces.size(); ++i)
    if (a.pieces[i].carrier != b.pieces[i].carrier)
      return ::testing::AssertionFailure() << "piece " << i;
  // Each carrier kept is the first of those it stands for, as given.
  for (size_t i = 0; i < a.carriers.size(); ++i) {
    const p::carrier &x = a.carriers[i], &y = b.carriers[i];
    if (x.is_circle != y.is_circle) return ::testing::AssertionFailure() << "carrier " << i;
    const bool differ =
        x.is_circle
            ? bits(x.c.centre.x) != bits(y.c.centre.x) ||
                  bits(x.c.centre.y) != bits(y.c.centre.y) || bits(x.c.radius) != bits(y.c.radius)
            : bits(x.line.a.x) != bits(y.line.a.x) || bits(x.line.a.y) != bits(y.line.a.y) ||
                  bits(x.line.b.x) != bits(y.line.b.x) || bits(x.line.b.y) != bits(y.line.b.y);
    if (differ) return ::testing::AssertionFailure() << "carrier " << i << " differs";
  }
  return ::testing::AssertionSuccess();
}

// An outline: a star of n vertices about (cx, cy), some edges arcs; or a rectangle whose edges
// lie along the grid (so that borders of two run along each other), moved by a step.
p::contour outline(std::mt19937_64& rng, double cx, double cy, double arcs) {
  std::uniform_real_distribution<double> unit(0, 1);
  p::contour c;
  if (unit(rng) < 0.4) {
    double x0 = std::floor(4 * unit(rng)), y0 = std::floor(4 * unit(rng));
    double x1 = x0 + 1 + std::floor(3 * unit(rng)), y1 = y0 + 1 + std::floor(3 * unit(rng));
    // Off the grid by nothing, by less than the tolerance, or by more.
    double step = unit(rng) < 0.5 ? 0 : (unit(rng) < 0.5 ? 1e-11 : 1e-6);
    c = {{x0 + step, y0, 0}, {x1, y0 + step, 0}, {x1, y1, 0}, {x0, y1, 0}};
    // The top edge split, so that two carriers of one line come from one outline.
    if (unit(rng) < 0.5) c.insert(c.begin() + 3, p::vertex{(x0 + x1) / 2, y1 + step, 0});
    return c;
  }
  int n = 3 + static_cast<int>(30 * unit(rng));
  std::vector<double> angles(static_cast<size_t>(n));
  for (double& a : angles) a = 2 * pi * unit(rng);
  std::sort(angles.begin(), angles.end());
  for (double a : angles) {
    double r = 1 + 2 * unit(rng);
    double sweep = unit(rng) < arcs ? (0.2 + unit(rng)) * (unit(rng) < 0.5 ? -1 : 1) : 0;
    c.push_back({cx + r * std::cos(a), cy + r * std::sin(a), sweep});
  }
  return c;
}

// The traces of both forms for a pair, as prepare builds them.
struct traced {
  p::trace fast, slow;
  p::bmulti a, b;
  bool ok = false;
};

bool trace_into(const p::contour& c, p::trace& t, bool plain_form, p::bmulti& out) {
  p::flat_contour f = p::flatten(c);
  p::bpoly poly;
  poly.outer() = p::ring_of(f);
  p::bg::unique(poly.outer());
  if (poly.outer().size() < 4 || p::bg::area(poly.outer()) == 0) return false;
  p::bg::correct(poly);
  if (!p::bg::is_valid(poly)) return false;
  if (plain_form)
    plain::trace_contour(c, f, t);
  else
    p::trace_contour(c, f, t);
  out.push_back(poly);
  return true;
}

traced trace_pair(const p::contour& a, const p::contour& b) {
  traced t;
  for (p::trace* x : {&t.fast, &t.slow})
    for (const p::contour* c : {&a, &b})
      for (const p::vertex& v : *c) x->see(v.at());
  p::bmulti unused;
  t.ok = trace_into(a, t.fast, false, t.a) && trace_into(b, t.fast, false, t.b) &&
         trace_into(a, t.slow, true, unused) && trace_into(b, t.slow, true, unused);
  return t;
}

// The union, intersection and difference of the pair read back by both forms.
::testing::AssertionResult booleans_read_back_the_same(const traced& t) {
  for (int op = 0; op < 3; ++op) {
    p::bmulti out;
    if (op == 0) p::bg::union_(t.a, t.b, out);
    if (op == 1) p::bg::intersection(t.a, t.b, out);
    if (op == 2) p::bg::difference(t.a, t.b, out);
    ::testing::AssertionResult r = same(p::read_back(out, t.fast), plain::read_back(out, t.slow));
    if (!r) return r << " (op " << op << ")";
  }
  return ::testing::AssertionSuccess();
}

TEST(identical_polygon2d, booleans_read_back_as_the_plain_forms) {
  std::mt19937_64 rng(1605);
  std::uniform_real_distribution<double> place(-2, 2);
  int compared = 0, shared = 0;
  for (int i = 0; i < 400; ++i) {
    p::contour a = outline(rng, 0, 0, 0.3), b = outline(rng, place(rng), place(rng), 0.3);
    traced t = trace_pair(a, b);
    if (!t.ok) continue;
    SCOPED_TRACE("pair " + std::to_string(i));
    ASSERT_TRUE(same(t.fast, t.slow));
    shared += t.fast.carriers.size() < t.fast.pieces.size();
    ASSERT_TRUE(booleans_read_back_the_same(t));
    compared += 3;
  }
  EXPECT_GT(compared, 600);
  EXPECT_GT(shared, 50);
}

// Long slanted edges beside many short chords: a sliver whose two long edges' boxes each reach
// over the whole of the other outline, so that the read-back's cells coarsen; the other outline
// starts with an edge along the sliver's (a shared border), and pairs of every size follow one
// another.
TEST(identical_polygon2d, long_slanted_edges_against_fine_chords_read_back_as_the_plain_forms) {
  std::mt19937_64 rng(1607);
  std::uniform_real_distribution<double> unit(0, 1);
  int compared = 0;
  for (int i = 0; i < 16; ++i) {
    double r = 1 + 3 * unit(rng), turn = pi / 2 * unit(rng);
    p::vec along{std::cos(turn), std::sin(turn)}, side{-along.y, along.x};
    auto at = [&](double u, double v) {
      return p::vec{r * (u * along.x + v * side.x), r * (u * along.y + v * side.y)};
    };
    p::contour sliver;
    for (p::vec v : {at(0, 0), at(1, 0), at(1, 0.15)}) sliver.push_back({v.x, v.y, 0});
    // A fan of arcs standing on the sliver's long edge.
    p::contour fan;
    double from = 0.2 + 0.3 * unit(rng), to = from + 0.3;
    for (p::vec v : {at(from, 0), at(to, 0)}) fan.push_back({v.x, v.y, 0});
    int arcs = 2 + static_cast<int>(5 * unit(rng));
    for (int k = 0; k < arcs; ++k) {
      double a = pi * (k + 1) / (arcs + 1);
      double u = (from + to) / 2 + 0.15 * std::cos(a), v = 0.1 * std::sin(a);
      fan.back().sweep = unit(rng) < 0.5 ? -0.8 : 0.8;
      p::vec w = at(u, v);
      fan.push_back({w.x, w.y, 0});
    }
    fan.back().sweep = 0.6;
    traced t = i % 2 ? trace_pair(sliver, fan) : trace_pair(fan, sliver);
    if (!t.ok) continue;
    SCOPED_TRACE("pair " + std::to_string(i));
    ASSERT_TRUE(same(t.fast, t.slow));
    ASSERT_TRUE(booleans_read_back_the_same(t));
    compared += 3;
  }
  EXPECT_GT(compared, 20);
}

// Large outlines, whose carriers the trace searches all at once by their keys: near-circles of
// many edges; staircases whose steps lie along the same few directions (many lines of one
// direction, shared between the two when one is moved by whole steps, a tolerance apart when
// moved by less); and combs whose teeth turn by a hair each, so that many directions fall in one
// search and the search goes to the cells; and waves, long runs of unit edges whose vertices stray
// from one line by up to about a tolerance, so that neighbouring directions fall just inside or
// just outside one another's windows and some edges share a carrier within the tolerance (level,
// about the ends of the direction range, or slanted).
p::contour large_outline(int kind, int n, std::mt19937_64& rng, double dx, double dy) {
  std::uniform_real_distribution<double> unit(0, 1);
  p::contour c;
  if (kind == 5 || kind == 6) {
    const double slope = kind == 5 ? 0 : 0.5, stray = 2e-9 * n;
    for (int i = 0; i <= n; ++i) {
      double off = stray * (unit(rng) - 0.5);
      c.push_back({dx + i - slope * off, dy + slope * i + off, 0});
    }
    c.push_back({dx + n, dy - 5, 0});
    c.push_back({dx, dy - 5, 0});
    return c;
  }
  if (kind == 0) {
    for (int i = 0; i < n; ++i) {
      double a = 2 * pi * i / n, r = 3 * (1 + 1e-3 * (unit(rng) - 0.5) / n);
      c.push_back({dx + r * std::cos(a), dy + r * std::sin(a), i % 7 == 3 ? 0.02 : 0.0});
    }
    return c;
  }
  if (kind == 1) {
    // Up the steps from (0, 0) to (n, n - 1), back below the first step.
    for (int i = 0; i < n; ++i) {
      c.push_back({dx + i, dy + i, 0});
      c.push_back({dx + i + 1, dy + i, 0});
    }
    c.push_back({dx + n, dy - 1, 0});
    c.push_back({dx - 1, dy - 1, 0});
    return c;
  }
  if (kind == 3 || kind == 4) {
    // Teeth of height 4 along x whose tops rise (3) or fall (4) by 2e-9: the tops of one run just
    // above the horizontal direction, the other's just below it, at the other end of the range.
    double rise = kind == 3 ? 2e-9 : -2e-9;
    for (int i = 0; i < n; ++i) {
      c.push_back({dx + 2 * i, dy, 0});
      c.push_back({dx + 2 * i, dy + 4, 0});
      c.push_back({dx + 2 * i + 1, dy + 4 + rise, 0});
      c.push_back({dx + 2 * i + 1, dy, 0});
    }
    c.push_back({dx + 2 * n, dy, 0});
    c.push_back({dx + 2 * n, dy - 1, 0});
    c.push_back({dx, dy - 1, 0});
    return c;
  }
  // Teeth of height 4 along x, every tooth's sides turned by up to 1e-9.
  for (int i = 0; i < n; ++i) {
    double lean = 4e-9 * (unit(rng) - 0.5);
    c.push_back({dx + 2 * i, dy, 0});
    c.push_back({dx + 2 * i + lean, dy + 4, 0});
    c.push_back({dx + 2 * i + 1 + lean, dy + 4, 0});
    c.push_back({dx + 2 * i + 1, dy, 0});
  }
  c.push_back({dx + 2 * n, dy, 0});
  c.push_back({dx + 2 * n, dy - 1, 0});
  c.push_back({dx, dy - 1, 0});
  return c;
}

TEST(identical_polygon2d, large_outlines_share_carriers_as_the_plain_forms) {
  std::mt19937_64 rng(1608);
  struct pair_case {
    const char* what;
    int kind, n;
    double dx, dy;
    int other_kind = -1;  // the second outline's, when not the first's
  };
  const pair_case cases[] = {
      {"near-circles crossing", 0, 1500, 1.5, 0.7},
      {"near-circles a tolerance apart", 0, 800, 1e-10, 0},
      {"staircases a whole step apart", 1, 600, 1, 0},
      {"staircases less than a tolerance apart", 1, 600, 2e-10, 1},
      {"staircases apart by more than a tolerance", 1, 300, 1e-6, 1},
      {"combs a tooth apart", 2, 300, 2, 1},
      {"combs a hair apart", 2, 300, 1e-10, 0.5},
      {"saws rising and falling a hair, a hair apart", 3, 300, 1e-10, 1e-10, 4},
      {"saws rising and falling a hair, a tooth apart", 3, 300, 2, 0, 4},
      {"saws falling and rising a hair, level", 4, 300, 0, 0, 3},
      {"level waves a hair apart", 5, 1200, 1e-10, 3e-10},
      {"level waves half a unit apart", 5, 1200, 0.5, 1e-9},
      {"slanted waves a hair apart", 6, 1200, 1e-10, -2e-10},
      {"slanted waves crossing a level one", 6, 1200, 0, 300, 5},
  };
  for (const pair_case& k : cases) {
    SCOPED_TRACE(k.what);
    p::contour a = large_outline(k.kind, k.n, rng, 0, 0);
    p::contour b = large_outline(k.other_kind < 0 ? k.kind : k.other_kind, k.n, rng, k.dx, k.dy);
    traced t = trace_pair(a, b);
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(same(t.fast, t.slow));
    ASSERT_TRUE(booleans_read_back_the_same(t));
  }
}

TEST(identical_polygon2d, grown_contours_read_back_as_the_plain_forms) {
  namespace sb = p::bg::strategy::buffer;
  // Alone, and traced after an outline kept as it is (as a contour resize keeps the others), so
  // that the index holds finite pieces before the offset ones.
  for (bool beside : {false, true}) {
    SCOPED_TRACE(beside ? "beside a kept outline" : "alone");
    std::mt19937_64 rng(1606);
    std::uniform_real_distribution<double> unit(0, 1);
    int compared = 0;
    for (int i = 0; i < 60; ++i) {
      // Few arcs: the plain form compares every result edge with every chord near it.
      p::contour c = outline(rng, 0, 0, 0.1);
      if (p::signed_area(c) < 0) p::reverse(c);
      double d = (unit(rng) - 0.3) * 0.5;
      p::flat_contour f = p::flatten(c);
      p::bpoly poly;
      poly.outer() = p::ring_of(f);
      p::bg::unique(poly.outer());
      if (poly.outer().size() < 4 || p::bg::area(poly.outer()) == 0) continue;
      p::bg::correct(poly);
      // Far enough off that the two never meet.
      p::contour kept = beside ? outline(rng, 10, 10, 0.1) : p::contour{};
      p::flat_contour kept_flat = p::flatten(kept);
      p::trace fast, slow;
      for (p::trace* t : {&fast, &slow}) {
        for (const p::vertex& v : c) t->see(v.at());
        if (beside)
          for (const p::vertex& v : kept) t->see(v.at());
        t->scale += std::fabs(d);
        t->reach = p::miter_limit * std::fabs(d);
      }
      if (beside) {
        p::trace_contour(kept, kept_flat, fast);
        plain::trace_contour(kept, kept_flat, slow);
      }
      p::trace_offset_contour(c, f, d, fast);
      plain::trace_offset_contour(c, f, d, slow);
      SCOPED_TRACE("contour " + std::to_string(i));
      ASSERT_TRUE(same(fast, slow));
      p::bmulti out;
      p::bg::buffer(poly, out, p::exact_distance(d), sb::side_straight(),
                    sb::join_miter(p::miter_limit), sb::end_flat(), sb::point_square());
      if (beside) {
        p::bpoly other;
        other.outer() = p::ring_of(kept_flat);
        p::bg::unique(other.outer());
        p::bg::correct(other);
        out.push_back(other);
      }
      ASSERT_TRUE(same(p::read_back(out, fast), plain::read_back(out, slow)));
      ++compared;
    }
    EXPECT_GT(compared, 40);
  }
}

}  // namespace
