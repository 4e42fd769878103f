// The straight meetings computed without throwing give the thrown forms' answers: the same
// point to the bit, or the same failure (Bad_line or No_intersect_err), for lines, segments, the
// crossing test, the angle test, arc edges' straight cases and the chord test, on seeded pairs
// and on pairs in the bands (nearly parallel at 3 and 5 digits, ends equal at 8 digits, zero
// lengths, crossings at the 6-digit border of a box). The distance from a point to a segment,
// worked out without building its lines, gives the lines' distance to the bit.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "framework/base/errors.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/segment.h"
#include "geometry/plain/containment.h"
#include "geometry/plain/inputs.h"
#include "geometry/plain/segments.h"

using namespace Archi_frame;

namespace {

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// The point's bits, or which failure.
struct outcome {
  int failure = 0;  // 0 none, 1 Bad_line, 2 No_intersect_err
  uint64_t x = 0, y = 0, z = 0;
  bool operator==(const outcome&) const = default;
};

template <class Call>
outcome of(Call call) {
  try {
    Archi_point p = call();
    return {0, bits(p.x()), bits(p.y()), bits(p.z())};
  } catch (const Bad_line&) {
    return {1};
  } catch (const No_intersect_err&) {
    return {2};
  }
}

outcome of_meeting(const line_meeting& m) {
  if (m.result == line_meeting::outcome::bad_line) return {1};
  if (m.result == line_meeting::outcome::apart) return {2};
  return {0, bits(m.point.x()), bits(m.point.y()), bits(m.point.z())};
}

// Pairs of segments: random, and built in the bands.
std::vector<std::pair<Archi_segment, Archi_segment>> pairs(std::mt19937_64& rng, int count) {
  std::uniform_real_distribution<double> coord(-10, 10), unit(0, 1);
  const std::vector<double>& d = plain::band_offsets();
  auto offset = [&] {
    return d[static_cast<size_t>(unit(rng) * d.size())] * (unit(rng) < 0.5 ? -1 : 1);
  };
  std::vector<std::pair<Archi_segment, Archi_segment>> out;
  for (int i = 0; i < count; ++i) {
    Archi_point a(coord(rng), coord(rng)), b(coord(rng), coord(rng));
    Archi_segment s(a, b), t;
    double kind = unit(rng);
    Archi_point dir = b - a;
    if (kind < 0.2) {
      t = Archi_segment(Archi_point(coord(rng), coord(rng)), Archi_point(coord(rng), coord(rng)));
    } else if (kind < 0.4) {
      // Nearly parallel: turned by an angle at the 3- and 5-digit steps.
      double turn = (unit(rng) < 0.5 ? 4e-4 : 6e-6) * (unit(rng) < 0.5 ? -1 : 1) + offset();
      Archi_point u(dir.x() * std::cos(turn) - dir.y() * std::sin(turn),
                    dir.x() * std::sin(turn) + dir.y() * std::cos(turn), 0);
      Archi_point start = a + Archi_point(offset(), offset(), 0);
      t = Archi_segment(start, start + u * (0.5 + unit(rng)));
    } else if (kind < 0.6) {
      // Through an end of s, or a step from it.
      Archi_point at = (unit(rng) < 0.5 ? a : b) + Archi_point(offset(), offset(), 0);
      t = Archi_segment(at + Archi_point(coord(rng), coord(rng)) * 0.1, at);
    } else if (kind < 0.7) {
      // Zero length at 8 digits, or just above.
      Archi_point at(coord(rng), coord(rng));
      t = Archi_segment(at, at + Archi_point(offset() * 1e-2, offset() * 1e-2, 0));
    } else if (kind < 0.8) {
      // Horizontal and vertical ones.
      t = unit(rng) < 0.5 ? Archi_segment({a.x(), coord(rng)}, {b.x(), 0})
                          : Archi_segment({coord(rng), a.y()}, {coord(rng), a.y() + offset()});
    } else {
      // Crossing s at the border of its box, to the 6-digit step.
      Archi_point at = b + dir * offset();
      Archi_point n(-dir.y(), dir.x(), 0);
      t = Archi_segment(at - n * 0.3, at + n * 0.3);
    }
    out.emplace_back(unit(rng) < 0.5 ? s : t, unit(rng) < 0.5 ? t : s);
  }
  return out;
}

TEST(identical_segments, meetings_answer_as_the_thrown_forms) {
  std::mt19937_64 rng(1601);
  int met = 0, failed = 0;
  for (auto [s, t] : pairs(rng, 20000)) {
    SCOPED_TRACE(::testing::Message() << s.start().x() << "," << s.start().y() << " " << s.end().x()
                                      << "," << s.end().y() << " / " << t.start().x() << ","
                                      << t.start().y() << " " << t.end().x() << "," << t.end().y());
    outcome plain_form = of([&] { return plain::intersection(s, t); });
    ASSERT_EQ(of([&] { return s.intersection(t); }), plain_form);
    ASSERT_EQ(of_meeting(s.meet(t)), plain_form);
    ASSERT_EQ(s.intersects(t), plain::intersects(s, t));
    // The lines, and the line against the segment.
    ASSERT_EQ(of([&] {
                return Archi_implicit_line(s.start(), s.end()).intersection(t.start(), t.end());
              }),
              of([&] {
                return plain::intersection(plain::define(s.start(), s.end()), t.start(), t.end());
              }));
    ASSERT_EQ(of([&] {
                return Archi_implicit_line(s.start(), s.end())
                    .intersection(Archi_implicit_line(t.start(), t.end()));
              }),
              of([&] {
                return plain::intersection(plain::define(s.start(), s.end()),
                                           plain::define(t.start(), t.end()));
              }));
    std::optional<Archi_implicit_line> line = Archi_implicit_line::through(s.start(), s.end());
    outcome defined = of([&] {
      Archi_implicit_line l = plain::define(s.start(), s.end());
      return Archi_point(l.a, l.b, l.c);
    });
    outcome through = line ? outcome{0, bits(line->a), bits(line->b), bits(line->c)} : outcome{1};
    ASSERT_EQ(through, defined);
    // The arc edges' straight cases.
    Archi_arc_edge e(s), f(t);
    for (bool extend : {false, true}) {
      std::vector<Archi_point> got;
      e.intersections(f, got, extend);
      std::vector<Archi_point> want = plain::straight_intersections(e, f, extend);
      ASSERT_EQ(got.size(), want.size());
      for (size_t k = 0; k < got.size(); ++k) {
        ASSERT_EQ(bits(got[k].x()), bits(want[k].x()));
        ASSERT_EQ(bits(got[k].y()), bits(want[k].y()));
      }
      if (line) {
        got.clear();
        f.intersections(*line, got, extend);
        want = plain::straight_intersections(f, *line, extend);
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < got.size(); ++k) ASSERT_EQ(bits(got[k].x()), bits(want[k].x()));
      }
    }
    // The angle test at s's start, between s's end and t's ends.
    ASSERT_EQ(t.start().in_angle(s.end(), s.start(), t.end()),
              plain::in_angle(t.start(), s.end(), s.start(), t.end()));
    met += plain_form.failure == 0;
    failed += plain_form.failure != 0;
  }
  EXPECT_GT(met, 3000);
  EXPECT_GT(failed, 3000);
}

// The distance's bits, or 1 for Bad_line.
std::pair<int, uint64_t> distance_of(auto call) {
  try {
    return {0, bits(call())};
  } catch (const Bad_line&) {
    return {1, 0};
  }
}

TEST(identical_segments, point_distance_answers_as_the_lines) {
  std::mt19937_64 rng(1602);
  std::uniform_real_distribution<double> unit(0, 1), coord(-10, 10);
  const std::vector<double>& d = plain::band_offsets();
  auto offset = [&] {
    return d[static_cast<size_t>(unit(rng) * d.size())] * (unit(rng) < 0.5 ? -1 : 1);
  };
  int beyond = 0, across = 0, bad = 0;
  std::vector<std::pair<Archi_segment, Archi_segment>> segments = pairs(rng, 4000);
  // Far out and not numbers: the lines answer there.
  const double huge = 1e120, nan = std::nan("");
  segments.push_back({Archi_segment({0, 0}, {huge, 1}), Archi_segment({-huge, 3}, {huge, -huge})});
  segments.push_back({Archi_segment({0, nan}, {1, 1}), Archi_segment({nan, 0}, {1, 1})});
  for (auto [s, t] : segments) {
    Archi_point a = s.start(), b = s.end(), dir = b - a, n(-dir.y(), dir.x(), 0);
    std::vector<Archi_point> pts = {t.start(), t.end(), Archi_point(coord(rng), coord(rng), 3)};
    // On the perpendiculars through the ends and on the line, to the 8-digit step, at heights.
    for (const Archi_point& end : {a, b}) {
      pts.push_back(end + n * (unit(rng) - 0.5) + Archi_point(offset(), offset(), unit(rng) * 4));
      // Far along the perpendicular, where the grid's turn of it counts.
      pts.push_back(end + n * (400 * (unit(rng) - 0.5)) + Archi_point(offset(), offset(), 0));
    }
    pts.push_back(a + dir * unit(rng) + n * offset());
    pts.push_back(a + Archi_point(offset() * 1e-2, offset() * 1e-2, 0));
    for (const Archi_point& p : pts) {
      SCOPED_TRACE(::testing::Message() << a.x() << "," << a.y() << " " << b.x() << "," << b.y()
                                        << " / " << p.x() << "," << p.y() << "," << p.z());
      auto want = distance_of([&] { return plain::distance(s, p); });
      ASSERT_EQ(distance_of([&] { return s.distance(p); }), want);
      if (want.first == 1) {
        ++bad;
      } else {
        Archi_implicit_line line = plain::define(a, b);
        (line.perp(a).side(p) == line.perp(b).side(p) ? beyond : across) += 1;
      }
    }
  }
  EXPECT_GT(beyond, 3000);
  EXPECT_GT(across, 3000);
  EXPECT_GT(bad, 100);
}

// Points walked across each end's perpendicular in steps from 1e-16 to 1e-2 of the segment's
// length, either way and at several distances from the line, for segments from small to near
// the quick form's reach (1e7) and past it, steep, shallow, axis-parallel and at the 1e-7 grid
// step: wherever the side test's band lies, both forms give the same bits. Then points that are
// not numbers or lie far out, and segments of no length.
TEST(identical_segments, point_distance_across_the_perpendiculars_answers_as_the_lines) {
  const double nan = std::nan(""), inf = INFINITY;
  const struct {
    const char* name;
    Archi_segment s;
  } segments[] = {
      {"oblique", Archi_segment({1, 2, 0.5}, {4, -3, 2})},
      {"short", Archi_segment({0.25, 0.5}, {0.25 + 3e-6, 0.5 + 4e-6})},
      {"differences at the grid step", Archi_segment({3, 3}, {3 + 1.01e-7, 3 - 1.01e-7})},
      {"differences under the grid step", Archi_segment({3, 3}, {3 + 0.99e-7, 3 - 2e-7})},
      {"a difference under half the grid step", Archi_segment({3, 3}, {3 + 4e-9, 5})},
      {"steep", Archi_segment({-5, -40}, {-5.001, 60})},
      {"shallow", Archi_segment({-40, 7}, {60, 7.0001})},
      {"along x", Archi_segment({-2, 1}, {6, 1})},
      {"along y", Archi_segment({-2, 1}, {-2, -6})},
      {"far from the origin", Archi_segment({1e6, -2e6, 3}, {1.003e6, -1.996e6, -3})},
      {"at the quick form's reach", Archi_segment({1.6e6, 1.6e6}, {1.62e6, 1.61e6})},
      {"past the quick form's reach", Archi_segment({1.7e6, 1.7e6}, {1.71e6, 1.69e6})},
      {"long, far past the reach", Archi_segment({-1.5e7, 0.3}, {1.5e7 + 0.123456789, 7e6})},
      {"long and steep, far past the reach", Archi_segment({0.7, -1.5e7}, {2e6, 1.5e7 + 0.37})},
  };
  for (const auto& [name, s] : segments) {
    const Archi_point a = s.start(), b = s.end(), d = b - a, n(-d.y(), d.x(), 0);
    std::vector<Archi_point> pts;
    for (const Archi_point& end : {a, b}) {
      for (double along = 1e-16; along < 2e-2; along *= 1.7782794100389228) {  // 10^(1/4)
        for (double sign : {-1.0, 1.0}) {
          for (double aside : {0.0, 0.3, -2.0, 250.0}) {
            pts.push_back(end + d * (sign * along) + n * aside + Archi_point(0, 0, aside));
          }
        }
      }
      pts.push_back(end);
    }
    pts.push_back(a + d * 0.5);
    for (const Archi_point& p : std::vector<Archi_point>{
             {nan, 0}, {0, nan}, {0, 0, nan}, {inf, 1}, {1, -inf}, {1e120, 3}, {-3, 1e300}}) {
      pts.push_back(p);
    }
    for (const Archi_point& p : pts) {
      SCOPED_TRACE(::testing::Message() << name << " / " << p.x() << "," << p.y() << "," << p.z());
      ASSERT_EQ(distance_of([&] { return s.distance(p); }),
                distance_of([&] { return plain::distance(s, p); }));
    }
  }
  // No length, or none on the grid: the lines throw, and so does the quick form.
  for (const Archi_segment& s :
       {Archi_segment({1, 1}, {1, 1}), Archi_segment({1, 1}, {1 + 4e-9, 1})}) {
    EXPECT_EQ(distance_of([&] { return s.distance({2, 3}); }), std::make_pair(1, uint64_t{0}));
    EXPECT_EQ(distance_of([&] {
                return plain::distance(s, {2, 3});
              }),
              std::make_pair(1, uint64_t{0}));
  }
}

// The parallel test told from two steps gives the polar angles' answer: at the edges of the
// 3-digit band (where the angles' difference taken modulo pi wraps through 0 or not), in the
// polar form's zero and vertical bands, for huge, infinite and not-a-number steps, and for
// seeded steps turned by angles about the band's edges, either way and half a turn.
TEST(identical_segments, parallel_steps_answer_as_the_polar_angles) {
  const double pi = plain::pi, inf = INFINITY, nan = NAN;
  auto slow = [](const Archi_point& u, const Archi_point& v) {
    return Archi_segment(Archi_point(), u).is_parallel(Archi_segment(Archi_point(), v));
  };
  auto fast = [](const Archi_point& u, const Archi_point& v) {
    return Archi_segment::parallel_steps(u.x(), u.y(), v.x(), v.y());
  };
  auto turned = [](double length, double a) {
    return Archi_point(length * std::cos(a), length * std::sin(a), 0);
  };
  const struct {
    const char* name;
    Archi_point u, v;
  } cases[] = {
      {"straight on", {1, 1}, {2, 2}},
      {"straight back", {1, 1}, {-2, -2}},
      {"a quarter turn", {1, 0}, {0, 1}},
      {"turned 9e-5", turned(1, 0.3), turned(1, 0.3 + 9e-5)},
      {"turned 9.26e-5 from above the x axis", turned(1, 1e-5), turned(1, -9.26e-5 + 1e-5)},
      {"turned 9.27e-5 across the x axis", turned(1, 5e-5), turned(1, 5e-5 - 9.27e-5)},
      {"turned 2e-4 across the x axis", turned(1, 1e-4), turned(1, -1e-4)},
      {"turned 2e-4 away from the axis", turned(1, 0.7), turned(1, 0.7 + 2e-4)},
      {"turned 4.99998e-4", turned(1, 1.1), turned(1, 1.1 + 4.99998e-4)},
      {"turned 5.00001e-4", turned(1, 1.1), turned(1, 1.1 + 5.00001e-4)},
      {"turned 5.1e-4", turned(3, 2.0), turned(7, 2.0 - 5.1e-4)},
      {"turned 4.9999e-4 by 2e-3 above +x", turned(1, 2.001e-3), turned(1, 2.001e-3 + 4.9999e-4)},
      {"turned 4.9999e-4 by 2e-3 below +x", turned(1, -2.001e-3), turned(1, -2.5e-3)},
      {"turned 4.9999e-4 ending on +x", turned(1, 4.9999e-4), turned(1, 0)},
      {"turned 5.0002e-4 by 2e-3 below +x", turned(2, -1.999e-3), turned(1, -2.5e-3)},
      {"turned 3e-4 round -x", turned(1, pi - 1e-4), turned(1, pi + 2e-4)},
      {"back, off by 9.26e-5", turned(1, 0.4), turned(1, 0.4 + pi - 9.26e-5)},
      {"back, off by 4.99e-4", turned(1, 0.4), turned(1, 0.4 + pi + 4.99e-4)},
      {"back, off by 6e-4", turned(1, 0.4), turned(1, 0.4 + pi + 6e-4)},
      {"upright in the vertical band", {0.9e-5, 1}, {1e-5, 1}},
      {"upright at the vertical band", {1e-5, 1}, {-1e-5, 1}},
      {"in the zero band", {4e-6, 4e-6}, {1, 0}},
      {"just out of the zero band", {1e-5, 0}, {1, 3e-4}},
      {"signed zeros", {-0.0, -0.0}, {0.0, 1}},
      {"huge", {1e100, 1e100}, {1e100, 1.0001e100}},
      {"huge and turned", {1e99, 2e99}, {2e99, 1e99}},
      {"overflowing", {1e200, 1e200}, {1e200, -1e200}},
      {"infinite", {inf, 1}, {1, 1e-6}},
      {"infinite both", {inf, inf}, {inf, -inf}},
      {"not a number", {nan, 1}, {1, 1}},
      {"not a number across", {1, nan}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fast(c.u, c.v), slow(c.u, c.v));
    EXPECT_EQ(fast(c.v, c.u), slow(c.v, c.u));
  }
  std::mt19937_64 rng(5309);
  std::uniform_real_distribution<double> unit(0, 1);
  const double edges[] = {0,          9e-5,      9.2655e-5, 2e-4,   4.9999e-4,
                          4.99999e-4, 5.0001e-4, 5.0002e-4, 5.1e-4, 1};
  int parallel = 0, apart = 0;
  for (int i = 0; i < 40000; ++i) {
    // Directions anywhere, and near the axes, where the angles wrap or reach the vertical band.
    // Near +x, 2e-3 on either side too, where the fast test starts to tell the turns apart.
    double near = unit(rng) < 0.5 ? 1e-4 * (unit(rng) - 0.5) : 2e-3 * (1 + 0.1 * (unit(rng) - 0.5));
    if (unit(rng) < 0.5) near = -near;
    double from = unit(rng) < 0.4 ? 2 * pi * unit(rng) : pi / 2 * std::floor(4 * unit(rng)) + near;
    double by = edges[i % 10] * (1 + 1e-4 * (unit(rng) - 0.5)) + 1e-9 * (unit(rng) - 0.5);
    if (unit(rng) < 0.5) by = -by;
    if (unit(rng) < 0.3) by += pi;
    double lu = std::pow(10.0, 8 * unit(rng) - 5), lv = std::pow(10.0, 8 * unit(rng) - 5);
    Archi_point u = turned(lu, from), v = turned(lv, from + by);
    bool want = slow(u, v);
    ASSERT_EQ(fast(u, v), want) << i;
    (want ? parallel : apart) += 1;
  }
  EXPECT_GT(parallel, 10000);
  EXPECT_GT(apart, 10000);
}

TEST(identical_segments, chord_test_answers_as_the_thrown_form) {
  int inside = 0, compared = 0;
  for (const plain::outline_kind& kind : plain::outline_kinds()) {
    std::mt19937_64 rng(static_cast<uint64_t>(kind.scale * 3 + kind.arcs + kind.bands * 7));
    for (int i = 0; i < 6; ++i) {
      Archi_polygon p = plain::random_outline(rng, kind);
      // Both with the orientation already stored and without.
      Archi_polygon stored = p;
      try {
        stored.get_orientation();
      } catch (const Bad_line&) {
      }
      // A sample of the band points: the thrown form tries every chord for every vertex.
      std::vector<Archi_point> pts = plain::band_points(p, rng);
      for (size_t k = 0; k < pts.size(); k += 1 + pts.size() / 30) {
        const Archi_point& q = pts[k];
        auto answer = [](auto call) {
          try {
            return call() ? 1 : 0;
          } catch (const Bad_line&) {
            return 2;
          }
        };
        int want = answer([&] { return plain::contains_by_chords(p, q); });
        ASSERT_EQ(answer([&] { return p.contains_by_chords(q); }), want);
        ASSERT_EQ(answer([&] { return stored.contains_by_chords(q); }),
                  answer([&] { return plain::contains_by_chords(stored, q); }));
        inside += want == 1;
        ++compared;
      }
    }
  }
  EXPECT_GT(inside, compared / 10);
}

}  // namespace
