// The framework's geometry next to Boost.Geometry on the same seeded inputs, each kernel as
// Framework_<kernel>/<size> beside Boost_<kernel>/<size>. Run by hand, with the ratios:
//   tools/bench-ratio.sh ./build/bench/bench_geometry
// Sizes double from 10 to 10,240 vertices (lists: 10 to 1,280 polygons). A kernel named
// <kernel>_arcs runs on outlines whose edges are all arcs: it is read against Framework_<kernel>
// on straight outlines, and where Boost has a counterpart of the same vertices, against that.

#include <benchmark/benchmark.h>

// Boost's overlay code trips GCC's flow analysis; the warnings are about Boost's lines.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>
#pragma GCC diagnostic pop

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "framework/base/errors.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/poly_merge.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/polygon_host.h"
#include "framework/geometry/segment.h"
#include "host/forwarders.h"
#include "hostsim/core/host.h"

namespace bg = boost::geometry;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_segment;

namespace {

constexpr double pi = std::numbers::pi;

using bpoint = bg::model::d2::point_xy<double>;
using bsegment = bg::model::segment<bpoint>;
using bbox = bg::model::box<bpoint>;
using bpolygon = bg::model::polygon<bpoint, false>;  // counterclockwise, closed
using bmulti = bg::model::multi_polygon<bpolygon>;

// Sizes: 10 doubling to 10,240 vertices, or to `last`.
void sizes(benchmark::internal::Benchmark* b, int last = 10240) {
  // Eleven sizes with the default, as 10 * 2^10 = 10,240; `last` itself is included when the
  // doubling lands on it.
  for (int n = 10; n <= last; n *= 2) b->Arg(n);
}
// Eight sizes, as 10 * 2^7 = 1,280.
void list_sizes(benchmark::internal::Benchmark* b) { sizes(b, 1280); }

// ---- segments: crossing pairs, and random pairs for the crossing test

struct Segment_inputs {
  // Entries of one index belong together: first[i] crosses second[i], random_first[i] is paired
  // with random_second[i] and also measured against points[i]. The b-prefixed lists hold the same
  // coordinates for Boost, so both libraries answer the same question in each round.
  std::vector<Archi_segment> first, second, random_first, random_second;
  std::vector<Archi_point> points;
  std::vector<bsegment> bfirst, bsecond, brandom_first, brandom_second;
  std::vector<bpoint> bpoints;
};

// Built once, on the first call, and shared by the segment benchmarks. They fetch it ahead of
// their timing loops, so the building is not timed.
const Segment_inputs& segment_inputs() {
  static const Segment_inputs in = [] {
    Segment_inputs r;
    // All draws come from this one generator with a fixed seed, so adding, dropping or reordering
    // a draw changes every input after it, and times before and after are no longer comparable.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> coord(-100.0, 100.0), angle(0, pi), reach(5, 50);
    // The count is a power of two because the loops wrap their index with & 1023; change both
    // together.
    for (int i = 0; i < 1024; ++i) {
      // Two segments through a common point, at a clear angle.
      double cx = coord(rng), cy = coord(rng), a = angle(rng), b = a + 0.3 + 2.5 * angle(rng) / pi;
      // Each segment reaches at least 5 to both sides of the common point, so the crossing lies
      // well inside both. The angle between them runs from 0.3 (draw 0) to 2.8 (draw pi), clear of
      // parallel at 0 and pi.
      double r1 = reach(rng), r2 = reach(rng), r3 = reach(rng), r4 = reach(rng);
      Archi_point p1(cx - r1 * std::cos(a), cy - r1 * std::sin(a)),
          p2(cx + r2 * std::cos(a), cy + r2 * std::sin(a)),
          q1(cx - r3 * std::cos(b), cy - r3 * std::sin(b)),
          q2(cx + r4 * std::cos(b), cy + r4 * std::sin(b));
      r.first.emplace_back(p1, p2);
      r.second.emplace_back(q1, q2);
      r.bfirst.emplace_back(bpoint(p1.x(), p1.y()), bpoint(p2.x(), p2.y()));
      r.bsecond.emplace_back(bpoint(q1.x(), q1.y()), bpoint(q2.x(), q2.y()));
      // Ten numbers per round: c[0] to c[3] make the first segment, c[4] to c[7] the second, c[8]
      // and c[9] the lone point.
      double c[10];
      for (double& v : c) v = coord(rng);
      r.random_first.emplace_back(Archi_point(c[0], c[1]), Archi_point(c[2], c[3]));
      r.random_second.emplace_back(Archi_point(c[4], c[5]), Archi_point(c[6], c[7]));
      r.brandom_first.emplace_back(bpoint(c[0], c[1]), bpoint(c[2], c[3]));
      r.brandom_second.emplace_back(bpoint(c[4], c[5]), bpoint(c[6], c[7]));
      r.points.emplace_back(c[8], c[9]);
      r.bpoints.emplace_back(c[8], c[9]);
    }
    return r;
  }();
  return in;
}

// Uses the pairs built to cross, so the case of segments lying apart is left to the random pairs
// further down.
void Framework_segment_intersection(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  for (auto _ : state) {
    // Handing the result to DoNotOptimize keeps the compiler from dropping a call whose answer
    // nobody reads.
    benchmark::DoNotOptimize(in.first[i].intersection(in.second[i]));
    // Wraps without a division: 1023 + 1 = 1024, and 1024 & 1023 = 0.
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Framework_segment_intersection);

void Boost_segment_intersection(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  // Kept outside the loop so that its storage is reused: clear() drops the points but not the
  // capacity, and later rounds need not allocate for it.
  std::vector<bpoint> out;
  for (auto _ : state) {
    // Boost appends to the output, so without this the list would grow with every round.
    out.clear();
    bg::intersection(in.bfirst[i], in.bsecond[i], out);
    benchmark::DoNotOptimize(out.data());
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Boost_segment_intersection);

// The crossing test on random pairs, about half of them apart.
void Framework_segment_intersects(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in.random_first[i].intersects(in.random_second[i]));
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Framework_segment_intersects);

void Boost_segment_intersects(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bg::intersects(in.brandom_first[i], in.brandom_second[i]));
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Boost_segment_intersects);

// The same test without throwing on the same random pairs: the meeting point or none.
void Framework_segment_meet(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in.random_first[i].meet(in.random_second[i]));
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Framework_segment_meet);

// Calls intersection and not intersects, since the meeting point is wanted too; for a pair that
// lies apart the list simply stays empty.
void Boost_segment_meet(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  std::vector<bpoint> out;
  for (auto _ : state) {
    out.clear();
    bg::intersection(in.brandom_first[i], in.brandom_second[i], out);
    benchmark::DoNotOptimize(out.data());
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Boost_segment_meet);

// Takes the random segments with the lone points, so ends and spans are hit as chance has it; the
// sorted variants below separate the two cases.
void Framework_point_segment_distance(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in.random_first[i].distance(in.points[i]));
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Framework_point_segment_distance);

void Boost_point_segment_distance(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bg::distance(in.bpoints[i], in.brandom_first[i]));
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Boost_point_segment_distance);

// The same pairs sorted by where the point lies: beyond an end, or beside the span (where the
// distance is to the foot). The random mix above is about half and half.
struct Distance_inputs {
  // Four parallel lists again: entry i of each describes the same segment and point.
  std::vector<Archi_segment> segments;
  std::vector<Archi_point> points;
  std::vector<bsegment> bsegments;
  std::vector<bpoint> bpoints;
};

// Splits the random pairs into two groups, once, on the first call for either; the static array
// serves both values of the argument.
const Distance_inputs& distance_inputs(bool beyond) {
  static const auto sorted = [] {
    std::array<Distance_inputs, 2> r;
    const Segment_inputs& in = segment_inputs();
    for (size_t i = 0; i < in.points.size(); ++i) {
      const Archi_point s = in.random_first[i].start(), e = in.random_first[i].end(),
                        p = in.points[i], d = e - s;
      // Dot products with the segment's direction tell on which side of each end the point lies.
      // For a segment from (0, 0) to (10, 0), the point (4, 3) gives 40 and -60, while (12, 3)
      // gives 120 and 20.
      const double at_start = (p.x() - s.x()) * d.x() + (p.y() - s.y()) * d.y();
      const double at_end = (p.x() - e.x()) * d.x() + (p.y() - e.y()) * d.y();
      // Equal signs mean past one end, index 1; differing signs mean beside the span, index 0.
      // Above, (4, 3) goes to group 0 and (12, 3) to group 1.
      Distance_inputs& to = r[(at_start > 0) == (at_end > 0)];
      to.segments.push_back(in.random_first[i]);
      to.points.push_back(p);
      to.bsegments.push_back(in.brandom_first[i]);
      to.bpoints.push_back(in.bpoints[i]);
    }
    return r;
  }();
  // The bool serves as the index, so it has to agree with the comparison that filled the groups:
  // false is beside, true is beyond.
  return sorted[beyond];
}

// The flag picks the group only; the timed loop is the same for both, and named wrappers below
// register each instance.
template <bool beyond>
void Framework_point_segment_distance_sorted(benchmark::State& state) {
  const Distance_inputs& in = distance_inputs(beyond);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in.segments[i].distance(in.points[i]));
    // A group's size is whatever the sorting gave, not a power of two, so the index wraps by
    // comparison and not by a mask.
    if (++i == in.points.size()) i = 0;
  }
}

template <bool beyond>
void Boost_point_segment_distance_sorted(benchmark::State& state) {
  const Distance_inputs& in = distance_inputs(beyond);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bg::distance(in.bpoints[i], in.bsegments[i]));
    if (++i == in.points.size()) i = 0;
  }
}

// A plain function gives the instance a registered name in the Framework_ and Boost_ pattern that
// the pairs are read by.
void Framework_point_segment_distance_beside(benchmark::State& state) {
  Framework_point_segment_distance_sorted<false>(state);
}
BENCHMARK(Framework_point_segment_distance_beside);
void Boost_point_segment_distance_beside(benchmark::State& state) {
  Boost_point_segment_distance_sorted<false>(state);
}
BENCHMARK(Boost_point_segment_distance_beside);
void Framework_point_segment_distance_beyond(benchmark::State& state) {
  Framework_point_segment_distance_sorted<true>(state);
}
BENCHMARK(Framework_point_segment_distance_beyond);
void Boost_point_segment_distance_beyond(benchmark::State& state) {
  Boost_point_segment_distance_sorted<true>(state);
}
BENCHMARK(Boost_point_segment_distance_beyond);

// ---- polygons: a regular n-gon of radius 100 with a little radial noise (convex),
// counterclockwise; its twin with every edge an arc bulging out; query points inside it,
// outside it within its box (toward the box's corners) and outside the box.

struct Polygon_inputs {
  // Both framework outlines have the same vertices and differ in their edges alone. The Boost
  // polygon and its box come from the straight one, so they are no exact counterpart to the arcs.
  Archi_polygon polygon, arcs;
  bpolygon bpoly;
  bbox bbounds;
  std::vector<Archi_point> inside, outside, beyond;
  std::vector<bpoint> binside, boutside, bbeyond;
};

// Steps around the centre by 2 * pi / n from angle 0, so vertex 0 lies to the right of the centre.
// The same n and seed give the same radii again, whatever the sweep; zero sweep leaves the edges
// straight.
Archi_polygon ngon(int n, double cx, double cy, double radius, uint64_t seed, double sweep = 0) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> noise(-1e-3, 1e-3);
  Archi_polygon p;
  for (int i = 0; i < n; ++i) {
    // The noise is divided by n and shrinks as the vertices crowd together: with radius 100 it is
    // at most 0.01 at n = 10 and about 0.00001 at n = 10,240.
    double a = 2 * pi * i / n, r = radius * (1 + noise(rng) / n);
    p.add_path_point(Archi_frame::Archi_path_point(
        Archi_point(cx + r * std::cos(a), cy + r * std::sin(a), 0), sweep));
  }
  return p;
}

// Copies the vertices alone, so an arc would come out as its chord; callers pass straight
// outlines.
bpolygon to_boost(const Archi_polygon& p) {
  bpolygon b;
  for (int32_t i = 0; i < p.vertex_count(); ++i)
    b.outer().emplace_back(p.get_vertex(i).x(), p.get_vertex(i).y());
  // The ring type is declared closed while the loop adds each vertex once; correct() repeats the
  // first point at the end and turns the ring if its direction does not fit the type.
  bg::correct(b);
  return b;
}

// Builds the inputs of a size on its first request and hands out the same ones afterwards. A
// std::map leaves references to its entries valid when others are inserted, so benchmarks may hold
// on to theirs.
const Polygon_inputs& polygon_inputs(int n) {
  static std::map<int, Polygon_inputs> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  Polygon_inputs& in = cache[n];
  // Both calls use the seed n, which gives the twin the same vertices. Its sweep of pi / n falls
  // as the edges multiply, so the sweeps add up to pi at every size.
  in.polygon = ngon(n, 0, 0, 100, uint64_t(n));
  // Outward bulges: to the right of the counterclockwise travel.
  in.arcs = ngon(n, 0, 0, 100, uint64_t(n), pi / n);
  in.bpoly = to_boost(in.polygon);
  // Taken once from the straight outline, for the benchmark that tests points against a ready box.
  bg::envelope(in.bpoly, in.bbounds);
  // Seeded with n + 1, so the query points do not repeat the draws that shaped the outline.
  std::mt19937_64 rng(static_cast<uint64_t>(n) + 1);
  std::uniform_real_distribution<double> unit(0, 1);
  // 64 points of each kind, matching the & 63 in the query loops.
  for (int k = 0; k < 64; ++k) {
    double a = 2 * pi * unit(rng);
    // At most 90, which stays inside even the coarsest outline: the edges of a regular 10-gon of
    // radius 100 come no nearer to the centre than 100 * cos(18 degrees), about 95.1.
    double r_in = 90 * unit(rng);
    // Toward a corner of the box, beyond the circle: within the box, outside the polygon.
    double corner = pi / 4 + pi / 2 * (k % 4) + 0.2 * (unit(rng) - 0.5);
    // From 101 on, a point is clear of the circle the vertices lie on. From 150 on it is outside
    // the box at any angle, as the corners of a box of half-width 100 are about 141.4 from the
    // centre.
    double r_out = 101 + 30 * unit(rng), r_far = 150 + 50 * unit(rng);
    Archi_point in_pt(r_in * std::cos(a), r_in * std::sin(a), 0),
        out_pt(r_out * std::cos(corner), r_out * std::sin(corner), 0),
        far_pt(r_far * std::cos(a), r_far * std::sin(a), 0);
    in.inside.push_back(in_pt);
    in.outside.push_back(out_pt);
    in.beyond.push_back(far_pt);
    in.binside.emplace_back(in_pt.x(), in_pt.y());
    in.boutside.emplace_back(out_pt.x(), out_pt.y());
    in.bbeyond.emplace_back(far_pt.x(), far_pt.y());
  }
  return in;
}

// The benchmark's argument is the vertex count. Call this before the timing loop, since the first
// request for a size also builds it.
const Polygon_inputs& inputs_of(const benchmark::State& state) {
  return polygon_inputs(static_cast<int>(state.range(0)));
}

// The outline does not change between rounds, so this times the repeated question; the variants
// named changed and moved time the first answer after a write.
void Framework_polygon_area(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  for (auto _ : state) benchmark::DoNotOptimize(in.polygon.area());
}
// Apply wants a function of one parameter, and a default argument does not make one of sizes; the
// captureless lambda bridges that, where list_sizes can be passed as it is.
BENCHMARK(Framework_polygon_area)->Apply([](auto* b) { sizes(b); });

// Has no Boost benchmark beside it and is read against the straight outline above.
void Framework_polygon_area_arcs(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  for (auto _ : state) benchmark::DoNotOptimize(in.arcs.area());
}
BENCHMARK(Framework_polygon_area_arcs)->Apply([](auto* b) { sizes(b); });

void Boost_polygon_area(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  for (auto _ : state) benchmark::DoNotOptimize(bg::area(in.bpoly));
}
BENCHMARK(Boost_polygon_area)->Apply([](auto* b) { sizes(b); });

// The first measure after a change: the contour's measures are worked out once per revision of
// it (straight edges' height range, the arcs' boxes, lengths and segment areas), and handing out
// a vertex for writing counts as a change, so every round pays that once: here the vertex is left
// as it was, and the round pays the look at every point for one that moved.
template <class Measure>
void measure_after_change(benchmark::State& state, const Archi_polygon& polygon, Measure m) {
  // Works on a copy, as the cached outline is shared by other benchmarks and handed over as const.
  Archi_polygon p = polygon;
  for (auto _ : state) {
    // The returned vertex is dropped on purpose: asking a non-const polygon for it is the change.
    // Were p const, the read-only overload would be chosen and nothing would count as changed.
    p.get_vertex(0);
    benchmark::DoNotOptimize(m(p));
  }
}

void Framework_polygon_area_changed(benchmark::State& state) {
  measure_after_change(state, inputs_of(state).polygon,
                       [](const Archi_polygon& p) { return p.area(); });
}
BENCHMARK(Framework_polygon_area_changed)->Apply([](auto* b) { sizes(b); });

void Framework_polygon_area_changed_arcs(benchmark::State& state) {
  measure_after_change(state, inputs_of(state).arcs,
                       [](const Archi_polygon& p) { return p.area(); });
}
BENCHMARK(Framework_polygon_area_changed_arcs)->Apply([](auto* b) { sizes(b); });

// Boost keeps nothing between calls: its counterpart is its area.
void Boost_polygon_area_changed(benchmark::State& state) { Boost_polygon_area(state); }
BENCHMARK(Boost_polygon_area_changed)->Apply([](auto* b) { sizes(b); });

// The first area after vertex 0 moved (up and down by turns, the lowest point staying): the
// measures worked out again from that point on.
template <class Measure>
void measure_after_move(benchmark::State& state, const Archi_polygon& polygon, Measure m) {
  Archi_polygon p = polygon;
  // Remembered so that each round sets an absolute height and the vertex does not drift however
  // many rounds run.
  const double y = p.get_vertex(0).y();
  double step = 1e-3;
  for (auto _ : state) {
    step = -step;
    // The sign flips first, so the heights go y - 0.001, y + 0.001, y - 0.001 and so on, and each
    // write really moves the vertex. Vertex 0 is at angle 0, level with the centre, far from the
    // lowest point.
    p.get_vertex(0).y() = y + step;
    benchmark::DoNotOptimize(m(p));
  }
}

void Framework_polygon_area_moved(benchmark::State& state) {
  measure_after_move(state, inputs_of(state).polygon,
                     [](const Archi_polygon& p) { return p.area(); });
}
BENCHMARK(Framework_polygon_area_moved)->Apply([](auto* b) { sizes(b); });

void Framework_polygon_area_moved_arcs(benchmark::State& state) {
  measure_after_move(state, inputs_of(state).arcs, [](const Archi_polygon& p) { return p.area(); });
}
BENCHMARK(Framework_polygon_area_moved_arcs)->Apply([](auto* b) { sizes(b); });

// Registered under its own name and the same sizes so that the moved kernel has a partner; the
// body is the plain area of the unmoved outline.
void Boost_polygon_area_moved(benchmark::State& state) { Boost_polygon_area(state); }
BENCHMARK(Boost_polygon_area_moved)->Apply([](auto* b) { sizes(b); });

// Measures the chords, as the Boost polygon carries no arcs, so the two times are for the same
// vertices but not for the same area.
void Boost_polygon_area_moved_arcs(benchmark::State& state) { Boost_polygon_area(state); }
BENCHMARK(Boost_polygon_area_moved_arcs)->Apply([](auto* b) { sizes(b); });

// Boost has no arcs: its counterpart is its area of the same vertices (the outline with arcs has
// the straight one's).
void Boost_polygon_area_changed_arcs(benchmark::State& state) { Boost_polygon_area(state); }
BENCHMARK(Boost_polygon_area_changed_arcs)->Apply([](auto* b) { sizes(b); });

void Framework_polygon_perimeter(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  for (auto _ : state) benchmark::DoNotOptimize(in.polygon.perimeter());
}
BENCHMARK(Framework_polygon_perimeter)->Apply([](auto* b) { sizes(b); });

// Here the lengths are those of the arcs, so the result is larger than the straight outline's
// perimeter.
void Framework_polygon_perimeter_arcs(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  for (auto _ : state) benchmark::DoNotOptimize(in.arcs.perimeter());
}
BENCHMARK(Framework_polygon_perimeter_arcs)->Apply([](auto* b) { sizes(b); });

void Boost_polygon_perimeter(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  for (auto _ : state) benchmark::DoNotOptimize(bg::perimeter(in.bpoly));
}
BENCHMARK(Boost_polygon_perimeter)->Apply([](auto* b) { sizes(b); });

void Framework_polygon_bounding_box(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  for (auto _ : state) benchmark::DoNotOptimize(in.polygon.bounding_box());
}
BENCHMARK(Framework_polygon_bounding_box)->Apply([](auto* b) { sizes(b); });

// An arc can reach past both of its ends, so the vertices alone do not bound this outline.
void Framework_polygon_bounding_box_arcs(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  for (auto _ : state) benchmark::DoNotOptimize(in.arcs.bounding_box());
}
BENCHMARK(Framework_polygon_bounding_box_arcs)->Apply([](auto* b) { sizes(b); });

void Boost_polygon_bounding_box(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  // Works the box out anew from the ring in every round, unlike the stored bbounds.
  for (auto _ : state) benchmark::DoNotOptimize(bg::return_envelope<bbox>(in.bpoly));
}
BENCHMARK(Boost_polygon_bounding_box)->Apply([](auto* b) { sizes(b); });

void Framework_polygon_orientation(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  for (auto _ : state) benchmark::DoNotOptimize(in.polygon.orientation());
}
BENCHMARK(Framework_polygon_orientation)->Apply([](auto* b) { sizes(b); });

// Boost has no orientation of its own: the sign of the area tells it.
void Boost_polygon_orientation(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  for (auto _ : state) benchmark::DoNotOptimize(bg::area(in.bpoly) > 0);
}
BENCHMARK(Boost_polygon_orientation)->Apply([](auto* b) { sizes(b); });

// The orientation is kept per revision of the contour too: the first one after a change.
void Framework_polygon_orientation_changed(benchmark::State& state) {
  measure_after_change(state, inputs_of(state).polygon,
                       [](const Archi_polygon& p) { return p.orientation(); });
}
BENCHMARK(Framework_polygon_orientation_changed)->Apply([](auto* b) { sizes(b); });

// Nothing is kept on the Boost side, so no change needs to be imitated and the plain orientation
// stands in.
void Boost_polygon_orientation_changed(benchmark::State& state) {
  Boost_polygon_orientation(state);
}
BENCHMARK(Boost_polygon_orientation_changed)->Apply([](auto* b) { sizes(b); });

// Cycles through the points with the query given as a template parameter, so the compiler can
// inline it into the loop. The list must hold 64 points, as the mask takes the index from 63 back
// to 0.
template <class Query>
void run_queries(benchmark::State& state, const std::vector<Archi_point>& pts, Query q) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(q(pts[i]));
    i = (i + 1) & 63;
  }
}

void Framework_point_inside_polygon(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  run_queries(state, in.inside, [&](const Archi_point& p) { return in.polygon.contains_point(p); });
}
BENCHMARK(Framework_point_inside_polygon)->Apply([](auto* b) { sizes(b); });

// The twin bulges outward only, so points inside the straight outline are inside this one too.
void Framework_point_inside_polygon_arcs(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  run_queries(state, in.inside, [&](const Archi_point& p) { return in.arcs.contains_point(p); });
}
BENCHMARK(Framework_point_inside_polygon_arcs)->Apply([](auto* b) { sizes(b); });

void Boost_point_inside_polygon(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  size_t i = 0;
  for (auto _ : state) {
    // within() does not count the border as inside; the points keep well away from it, so the rule
    // does not affect the answers.
    benchmark::DoNotOptimize(bg::within(in.binside[i], in.bpoly));
    i = (i + 1) & 63;
  }
}
BENCHMARK(Boost_point_inside_polygon)->Apply([](auto* b) { sizes(b); });

void Framework_point_outside_polygon(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  run_queries(state, in.outside,
              [&](const Archi_point& p) { return in.polygon.contains_point(p); });
}
BENCHMARK(Framework_point_outside_polygon)->Apply([](auto* b) { sizes(b); });

void Boost_point_outside_polygon(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bg::within(in.boutside[i], in.bpoly));
    i = (i + 1) & 63;
  }
}
BENCHMARK(Boost_point_outside_polygon)->Apply([](auto* b) { sizes(b); });

// These points lie at least 150 from the centre, beyond the box, so comparing with the box is
// enough to answer no without looking at any edge.
void Framework_point_outside_box(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  run_queries(state, in.beyond, [&](const Archi_point& p) { return in.polygon.contains_point(p); });
}
BENCHMARK(Framework_point_outside_box)->Apply([](auto* b) { sizes(b); });

// Boost's box test against the polygon's envelope.
void Boost_point_outside_box(benchmark::State& state) {
  const Polygon_inputs& in = inputs_of(state);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bg::covered_by(in.bbeyond[i], in.bbounds));
    i = (i + 1) & 63;
  }
}
BENCHMARK(Boost_point_outside_box)->Apply([](auto* b) { sizes(b); });

// ---- the merge of two crossing n-gons

struct Merge_inputs {
  // ba and bb are the Boost copies of a and b, shared by the merge and by the host operations
  // further down.
  Archi_polygon a, b;
  bpolygon ba, bb;
};

// Cached per size like the polygon inputs. The centres are about 58.3 apart, less than the radii's
// sum of 190 and more than their difference of 10, so the two outlines cross and neither contains
// the other.
const Merge_inputs& merge_inputs(int n) {
  static std::map<int, Merge_inputs> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  Merge_inputs& in = cache[n];
  in.a = ngon(n, 0, 0, 100, uint64_t(n) + 2);
  in.b = ngon(n, 50, 30, 90, uint64_t(n) + 3);
  in.ba = to_boost(in.a);
  in.bb = to_boost(in.b);
  return in;
}

void Framework_poly_merge(benchmark::State& state) {
  const Merge_inputs& in = merge_inputs(static_cast<int>(state.range(0)));
  // One merger serves all rounds, while the result is made afresh in each, so its construction and
  // destruction are timed, as they are for Boost's output.
  Archi_frame::Archi_poly_merge m;
  for (auto _ : state) {
    Archi_polygon result;
    benchmark::DoNotOptimize(m.merge(in.a, in.b, result));
  }
}
BENCHMARK(Framework_poly_merge)->Apply([](auto* b) { sizes(b); }) -> Unit(benchmark::kMicrosecond);

void Boost_poly_merge(benchmark::State& state) {
  const Merge_inputs& in = merge_inputs(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bmulti out;
    bg::union_(in.ba, in.bb, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(Boost_poly_merge)->Apply([](auto* b) { sizes(b); }) -> Unit(benchmark::kMicrosecond);

// ---- the merge of a list: a chain of squares in a row, each overlapping the next by half
// (they come down to one), and a grid of squares apart from each other (nothing merges).

Archi_polygon square(double x, double y, double side) {
  Archi_polygon p;
  p.add_vertices({{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}});
  return p;
}

// Squares of side 1 set off by 0.5 each: ten of them reach from x = 0 to 4.5 + 1 = 5.5 and unite
// into one strip of height 1.
std::vector<Archi_polygon> chain(int k) {
  std::vector<Archi_polygon> list;
  for (int i = 0; i < k; ++i) list.push_back(square(0.5 * i, 0, 1));
  return list;
}

std::vector<Archi_polygon> grid(int k) {
  std::vector<Archi_polygon> list;
  // The smallest whole number of columns whose square holds k: for k = 10 the root is about 3.16
  // and side is 4. Square 9 then has column 9 % 4 = 1 and row 9 / 4 = 2, so it starts at (2, 4),
  // with a gap of 1 to its neighbours.
  int side = static_cast<int>(std::ceil(std::sqrt(double(k))));
  for (int i = 0; i < k; ++i) list.push_back(square(2.0 * (i % side), 2.0 * (i / side), 1));
  return list;
}

// Converts a whole list by calling the overload for one polygon on each, keeping the order.
std::vector<bpolygon> to_boost(const std::vector<Archi_polygon>& list) {
  std::vector<bpolygon> out;
  for (const Archi_polygon& p : list) out.push_back(to_boost(p));
  return out;
}

// The caller builds the list before the timing loop starts, so only merging is timed.
void merge_list(benchmark::State& state, const std::vector<Archi_polygon>& list) {
  Archi_frame::Archi_poly_merge m;
  for (auto _ : state) {
    Archi_polygon result;
    benchmark::DoNotOptimize(m.merge_all(list, result));
  }
}

// Boost unites the list one polygon after the other.
void boost_merge_list(benchmark::State& state, const std::vector<bpolygon>& list) {
  for (auto _ : state) {
    // acc starts empty, so the first union just yields the first polygon; from then on each one is
    // united with everything gathered so far.
    bmulti acc, next;
    for (const bpolygon& p : list) {
      // After the swap, next still holds the previous accumulation, and union_ adds to its output,
      // so it has to be emptied before each step.
      next.clear();
      bg::union_(acc, p, next);
      std::swap(acc, next);
    }
    benchmark::DoNotOptimize(acc.data());
  }
}

void Framework_merge_list_chain(benchmark::State& state) {
  merge_list(state, chain(static_cast<int>(state.range(0))));
}
BENCHMARK(Framework_merge_list_chain)->Apply(list_sizes)->Unit(benchmark::kMicrosecond);

void Boost_merge_list_chain(benchmark::State& state) {
  // Making the squares and converting them happens while the argument is evaluated, ahead of the
  // loop.
  boost_merge_list(state, to_boost(chain(static_cast<int>(state.range(0)))));
}
BENCHMARK(Boost_merge_list_chain)->Apply(list_sizes)->Unit(benchmark::kMicrosecond);

void Framework_merge_list_grid(benchmark::State& state) {
  merge_list(state, grid(static_cast<int>(state.range(0))));
}
BENCHMARK(Framework_merge_list_grid)->Apply(list_sizes)->Unit(benchmark::kMicrosecond);

void Boost_merge_list_grid(benchmark::State& state) {
  boost_merge_list(state, to_boost(grid(static_cast<int>(state.range(0)))));
}
BENCHMARK(Boost_merge_list_grid)->Apply(list_sizes)->Unit(benchmark::kMicrosecond);

// ---- the simulated host's polygon operations, through the framework's wrappers, on the two
// crossing n-gons of the merge

// A simulated host for the wrappers' memory handles and geometry library.
struct Live_host {
  // Clears the table before the host is made, and the destructor undoes this in reverse: host
  // first, then the table. The member named host does not get in the way of host::reset_table(),
  // as a name before :: is looked up among namespaces and types only.
  Live_host() {
    host::reset_table();
    host.emplace();
  }
  ~Live_host() {
    host.reset();
    host::reset_table();
  }
  std::optional<hostsim::Host> host;
};

void Framework_host_union(benchmark::State& state) {
  const Merge_inputs& in = merge_inputs(static_cast<int>(state.range(0)));
  // Declared before the loop so that it outlives every result made inside it, and so that starting
  // the host is not timed.
  Live_host live;
  for (auto _ : state) {
    Archi_polygon out;
    benchmark::DoNotOptimize(in.a.unify(in.b, out));
  }
}
BENCHMARK(Framework_host_union)->Apply([](auto* b) { sizes(b); }) -> Unit(benchmark::kMicrosecond);

void Boost_host_union(benchmark::State& state) { Boost_poly_merge(state); }
BENCHMARK(Boost_host_union)->Apply([](auto* b) { sizes(b); }) -> Unit(benchmark::kMicrosecond);

void Framework_host_intersection(benchmark::State& state) {
  const Merge_inputs& in = merge_inputs(static_cast<int>(state.range(0)));
  Live_host live;
  for (auto _ : state) {
    // A collection and not a polygon, since an intersection may fall apart into several pieces or
    // be empty.
    Archi_frame::Archi_poly_collection out;
    benchmark::DoNotOptimize(in.a.intersect(in.b, out));
  }
}
BENCHMARK(Framework_host_intersection)
    ->Apply([](auto* b) { sizes(b); }) -> Unit(benchmark::kMicrosecond);

void Boost_host_intersection(benchmark::State& state) {
  const Merge_inputs& in = merge_inputs(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bmulti out;
    bg::intersection(in.ba, in.bb, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(Boost_host_intersection)
    ->Apply([](auto* b) { sizes(b); }) -> Unit(benchmark::kMicrosecond);

// The order of operands matters here: both libraries take b away from a.
void Framework_host_difference(benchmark::State& state) {
  const Merge_inputs& in = merge_inputs(static_cast<int>(state.range(0)));
  Live_host live;
  for (auto _ : state) {
    Archi_frame::Archi_poly_collection out;
    benchmark::DoNotOptimize(in.a.subtract(in.b, out));
  }
}
BENCHMARK(Framework_host_difference)
    ->Apply([](auto* b) { sizes(b); }) -> Unit(benchmark::kMicrosecond);

void Boost_host_difference(benchmark::State& state) {
  const Merge_inputs& in = merge_inputs(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bmulti out;
    bg::difference(in.ba, in.bb, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(Boost_host_difference)->Apply([](auto* b) { sizes(b); }) -> Unit(benchmark::kMicrosecond);

void Framework_host_resize(benchmark::State& state) {
  const Merge_inputs& in = merge_inputs(static_cast<int>(state.range(0)));
  Live_host live;
  for (auto _ : state) {
    Archi_polygon out;
    // The amount must stay equal to the Boost distance of 2.0 below, or the two would not do the
    // same work.
    benchmark::DoNotOptimize(in.a.resize_contour(2.0, out));
  }
}
BENCHMARK(Framework_host_resize)->Apply([](auto* b) { sizes(b); }) -> Unit(benchmark::kMicrosecond);

// Boost grows a polygon by buffering it with mitred joins.
void Boost_host_resize(benchmark::State& state) {
  const Merge_inputs& in = merge_inputs(static_cast<int>(state.range(0)));
  // The strategies are set up once, outside the loop. buffer() asks for all five, but a polygon is
  // shaped by the distance, side and join strategies; the end and point ones serve lines and
  // points.
  bg::strategy::buffer::distance_symmetric<double> distance(2.0);
  bg::strategy::buffer::join_miter join;
  bg::strategy::buffer::end_flat end;
  bg::strategy::buffer::point_square point;
  bg::strategy::buffer::side_straight side;
  for (auto _ : state) {
    bmulti out;
    bg::buffer(in.ba, out, distance, side, join, end, point);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(Boost_host_resize)->Apply([](auto* b) { sizes(b); }) -> Unit(benchmark::kMicrosecond);

}  // namespace
