// The drawing's walk and its GUID lookups over N lines in the simulated host. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_elements
// Every time(2N) / time(N) should stay at most 2.2: both are linear in N.

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "framework/elements/plan.h"
#include "host/drafting_records.h"
#include "host/forwarders.h"
#include "hostsim/elements.h"
#include "hostsim/host.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;

// A fresh host with N lines; the linked add-on code's forwarders point at it.
class lines_host {
 public:
  explicit lines_host(int64_t n) {
    host::reset_table();
    host_.emplace();
    host::import_table(host_->table().data());
    host::set_token(host_->token());
    for (int64_t i = 0; i < n; ++i) {
      host::element_record r;
      r.set<eh::type>(host::line::type);
      r.set<host::line::end_x>(double(i));
      guids_.push_back(host_->elements().add(r, {}).guid());
    }
  }
  ~lines_host() {
    host_.reset();
    host::reset_table();
  }
  const std::vector<host::guid>& guids() const { return guids_; }

 private:
  std::optional<hostsim::Host> host_;
  std::vector<host::guid> guids_;
};

void walk(benchmark::State& state) {
  lines_host h(state.range(0));
  Archi_plan plan(nullptr, 0, true);
  for (auto _ : state) {
    int64_t seen = 0;
    for (bool on = plan.first(); on; on = plan.next())
      if (auto e = plan.get_current()) ++seen;
    if (seen != state.range(0)) state.SkipWithError("the walk missed lines");
  }
  state.SetComplexityN(state.range(0));
}
// N = 1,000 to 32,000, doubling.
void doubling(benchmark::internal::Benchmark* b) {
  for (int64_t n = 1000; n <= 32000; n *= 2) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(walk)->Apply(doubling);

void guid_lookups(benchmark::State& state) {
  lines_host h(state.range(0));
  Archi_plan plan(nullptr, 0, true);
  for (auto _ : state) {
    int64_t found = 0;
    for (const host::guid& g : h.guids())
      if (auto e = plan.get_element(g, host::line::type)) ++found;
    if (found != state.range(0)) state.SkipWithError("a lookup failed");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(guid_lookups)->Apply(doubling);

}  // namespace
