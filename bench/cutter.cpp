// The hatch cutter on N = 250 to 8,000, doubling: a comb of N teeth crossed by one line (2N
// crossings: the base's walk meets every one of them), and an outline with N small holes that
// the line leaves untouched, so that each joins its piece. Each run counts and makes the pieces
// of both sides. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_cutter
// Every time(2N) / time(N) should stay at most 2.2: the walk finds the next crossing on an edge
// through the crossings kept per edge, and a hole looks for its piece behind a box test.

#include <benchmark/benchmark.h>

#include <memory>

#include "framework/drafting/hatch.h"
#include "lines_host.h"
#include "tests/kit/straight_cut_line.h"

namespace {

using namespace Archi_frame;

// Teeth 1 wide from y = 1 to 3 with gaps between them, on a base from y = 0 to 1.
Archi_polygon comb(int64_t n) {
  Archi_polygon p;
  p.add_vertex(Archi_point(0, 0, 0));
  p.add_vertex(Archi_point(double(2 * n), 0, 0));
  for (int64_t t = n; t >= 1; --t) {
    p.add_vertex(Archi_point(double(2 * t), 3, 0));
    p.add_vertex(Archi_point(double(2 * t - 1), 3, 0));
    p.add_vertex(Archi_point(double(2 * t - 1), 1, 0));
    p.add_vertex(Archi_point(double(2 * t - 2), 1, 0));
  }
  return p;
}

// A band 10 high with N small squares as holes below y = 5.
Archi_polygon holed(int64_t n) {
  Archi_polygon p;
  for (auto [x, y] :
       {std::pair{0.0, 0.0}, {2.0 * double(n), 0.0}, {2.0 * double(n), 10.0}, {0.0, 10.0}})
    p.add_vertex(Archi_point(x, y, 0));
  for (int64_t k = 0; k < n; ++k) {
    auto hole = std::make_unique<Archi_polygon>(true);
    const double x = 2.0 * double(k) + 0.5;
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}, {1.0, 0.0}})
      hole->add_vertex(Archi_point(x + dx, 1 + dy, 0));
    p.add_hole(std::move(hole));
  }
  return p;
}

void doubling(benchmark::internal::Benchmark* b) {
  for (int64_t n = 250; n <= 8000; n *= 2) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

void cut_both_sides(benchmark::State& state, const Archi_polygon& outline, double line_y) {
  bench_support::lines_host h(0);
  host::element_record r;
  r.set<host::element_header::type>(host::hatch::type);
  Archi_hatch hatch(r, nullptr, nullptr);
  hatch.set_polygon(outline);
  testkit::straight_cut_line line(0, line_y, 1, 0);
  for (auto _ : state) {
    Archi_hatch_cutter cutter;
    if (!cutter.set_source(&hatch)) state.SkipWithError("no outline");
    cutter.set_cutting_element(&line);
    uint32_t made = 0;
    for (int32_t side : {1, 2})
      for (uint32_t j = 0; j < cutter.piece_count(side); ++j) {
        std::unique_ptr<Archi_element> piece(cutter.get_piece(side, j));
        made += piece != nullptr;
      }
    benchmark::DoNotOptimize(made);
  }
}

void comb_teeth(benchmark::State& state) { cut_both_sides(state, comb(state.range(0)), 2); }
BENCHMARK(comb_teeth)->Apply(doubling);

void untouched_holes(benchmark::State& state) { cut_both_sides(state, holed(state.range(0)), 5); }
BENCHMARK(untouched_holes)->Apply(doubling);

}  // namespace
