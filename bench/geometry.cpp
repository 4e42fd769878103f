// The framework's geometry next to Boost.Geometry on the same seeded inputs. Run by hand:
//   ./build/bench/bench_geometry
// and read the ratio of each Framework/Boost pair.

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <random>
#include <vector>

#include "framework/geometry/errors.h"
#include "framework/geometry/segment.h"

namespace bg = boost::geometry;
using Archi_frame::Archi_point;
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

}  // namespace
