// The framework's geometry next to Boost.Geometry on the same seeded inputs. Run by hand:
//   ./build/bench/bench_geometry
// and read the ratio of each Framework/Boost pair.

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <vector>

#include "framework/base/errors.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/segment.h"

namespace bg = boost::geometry;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_segment;

namespace {

using bpoint = bg::model::d2::point_xy<double>;
using bsegment = bg::model::segment<bpoint>;

struct Segment_inputs {
  std::vector<Archi_segment> first, second;
  std::vector<Archi_point> points;
  std::vector<bsegment> bfirst, bsecond;
  std::vector<bpoint> bpoints;
};

const Segment_inputs& segment_inputs() {
  static const Segment_inputs in = [] {
    Segment_inputs r;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> coord(-100.0, 100.0);
    for (int i = 0; i < 1024; ++i) {
      double c[10];
      for (double& v : c) v = coord(rng);
      r.first.emplace_back(Archi_point(c[0], c[1]), Archi_point(c[2], c[3]));
      r.second.emplace_back(Archi_point(c[4], c[5]), Archi_point(c[6], c[7]));
      r.points.emplace_back(c[8], c[9]);
      r.bfirst.emplace_back(bpoint(c[0], c[1]), bpoint(c[2], c[3]));
      r.bsecond.emplace_back(bpoint(c[4], c[5]), bpoint(c[6], c[7]));
      r.bpoints.emplace_back(c[8], c[9]);
    }
    return r;
  }();
  return in;
}

void Framework_segment_intersection(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(in.first[i].intersection(in.second[i]));
    } catch (const Archi_frame::Geometry_err&) {
    }
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Framework_segment_intersection);

void Boost_segment_intersection(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  std::vector<bpoint> out;
  for (auto _ : state) {
    out.clear();
    bg::intersection(in.bfirst[i], in.bsecond[i], out);
    benchmark::DoNotOptimize(out.data());
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Boost_segment_intersection);

void Framework_segment_intersects(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in.first[i].intersects(in.second[i]));
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Framework_segment_intersects);

void Boost_segment_intersects(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bg::intersects(in.bfirst[i], in.bsecond[i]));
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Boost_segment_intersects);

void Framework_point_segment_distance(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in.first[i].distance(in.points[i]));
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Framework_point_segment_distance);

void Boost_point_segment_distance(benchmark::State& state) {
  const Segment_inputs& in = segment_inputs();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bg::distance(in.bpoints[i], in.bfirst[i]));
    i = (i + 1) & 1023;
  }
}
BENCHMARK(Boost_point_segment_distance);

// Polygons: a regular n-gon of radius 100 with a little radial noise (convex for the
// sizes used), counterclockwise, and query points inside it or just outside it.

using bpolygon = bg::model::polygon<bpoint, false>;  // counterclockwise, closed

struct Polygon_inputs {
  Archi_polygon polygon;
  bpolygon bpoly;
  std::vector<Archi_point> inside, outside;
  std::vector<bpoint> binside, boutside;
};

const Polygon_inputs& polygon_inputs(int n) {
  static std::map<int, Polygon_inputs> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  Polygon_inputs& in = cache[n];
  std::mt19937_64 rng(static_cast<uint64_t>(n));
  std::uniform_real_distribution<double> noise(-1e-3, 1e-3), unit(0, 1);
  for (int i = 0; i < n; ++i) {
    double a = 2 * std::numbers::pi * i / n;
    double r = 100 * (1 + noise(rng) / n);
    in.polygon.add_vertex(Archi_point(r * std::cos(a), r * std::sin(a), 0));
    in.bpoly.outer().emplace_back(r * std::cos(a), r * std::sin(a));
  }
  bg::correct(in.bpoly);
  for (int k = 0; k < 64; ++k) {
    double a = 2 * std::numbers::pi * unit(rng);
    double r_in = 90 * unit(rng), r_out = 101 + 50 * unit(rng);
    in.inside.emplace_back(r_in * std::cos(a), r_in * std::sin(a), 0);
    in.outside.emplace_back(r_out * std::cos(a), r_out * std::sin(a), 0);
    in.binside.emplace_back(r_in * std::cos(a), r_in * std::sin(a));
    in.boutside.emplace_back(r_out * std::cos(a), r_out * std::sin(a));
  }
  return in;
}

void Framework_polygon_area(benchmark::State& state) {
  const Polygon_inputs& in = polygon_inputs(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(in.polygon.area());
}
BENCHMARK(Framework_polygon_area)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void Boost_polygon_area(benchmark::State& state) {
  const Polygon_inputs& in = polygon_inputs(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bg::area(in.bpoly));
}
BENCHMARK(Boost_polygon_area)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void Framework_point_inside_polygon(benchmark::State& state) {
  const Polygon_inputs& in = polygon_inputs(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in.polygon.contains_point(in.inside[i]));
    i = (i + 1) & 63;
  }
}
BENCHMARK(Framework_point_inside_polygon)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void Boost_point_inside_polygon(benchmark::State& state) {
  const Polygon_inputs& in = polygon_inputs(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bg::within(in.binside[i], in.bpoly));
    i = (i + 1) & 63;
  }
}
BENCHMARK(Boost_point_inside_polygon)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// Outside points make the chord test quadratic (every vertex whose inside angle faces the
// point tries every chord), so the largest size is left out here.
void Framework_point_outside_polygon(benchmark::State& state) {
  const Polygon_inputs& in = polygon_inputs(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in.polygon.contains_point(in.outside[i]));
    i = (i + 1) & 63;
  }
}
BENCHMARK(Framework_point_outside_polygon)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

void Boost_point_outside_polygon(benchmark::State& state) {
  const Polygon_inputs& in = polygon_inputs(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bg::within(in.boutside[i], in.bpoly));
    i = (i + 1) & 63;
  }
}
BENCHMARK(Boost_point_outside_polygon)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
