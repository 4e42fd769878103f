// Parameter lookups by name on lists of P parameters, P = 50 to 1,600 doubling: copying values
// between two lists whose names come in shuffled orders, and P typed lookups on one list. No
// host call is made but the lower-casing of names. Run by hand:
//   ./build/bench/bench_parameters
// each time should be about twice the time of the P before it (tools/bench-ratio.sh shows it).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/library/parameter_matching.h"
#include "framework/library/parameter_memo.h"
#include "host/library_records.h"

using namespace Archi_frame;

namespace {

host::parameter_record length_record(const std::string& name, double value) {
  host::parameter_record r;
  r.set<host::parameter::type_code>(2);
  std::memcpy(r.data() + host::parameter::name_offset, name.data(), name.size());
  r.set<host::parameter::number>(value);
  return r;
}

// P names of the covering parts' kind, in a seeded shuffled order; upper-cased when asked, so
// that every comparison needs the lower-casing.
std::vector<std::string> names(int64_t p, uint32_t seed, bool upper) {
  std::vector<std::string> out;
  for (int64_t i = 0; i < p; ++i) {
    std::string n = "ac_covering_parameter_" + std::to_string(100000 + i);
    if (upper) std::transform(n.begin(), n.end(), n.begin(), ::toupper);
    out.push_back(n);
  }
  std::shuffle(out.begin(), out.end(), std::mt19937(seed));
  return out;
}

struct list {
  std::vector<Archi_parameter*> items;
  explicit list(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
      items.push_back(new Archi_length_parameter(length_record(names[i], double(i))));
  }
  ~list() {
    for (auto* p : items) delete p;
  }
};

void copy_matching(benchmark::State& state) {
  const int64_t p = state.range(0);
  list receiving(names(p, 1, false));
  list source(names(p, 2, true));
  for (auto _ : state) {
    copy_matching_parameters(receiving.items, source.items, false);
    benchmark::DoNotOptimize(receiving.items.front());
  }
  state.SetComplexityN(p);
}

// P = 50, 100, ..., 1,600.
void doubling(benchmark::internal::Benchmark* b) {
  for (int64_t p = 50; p <= 1600; p *= 2) b->Arg(p);
}

BENCHMARK(copy_matching)->Apply(doubling);

// A memo that is always loaded, as a placed part's is once read.
class loaded_memo : public Archi_parameter_memo {
 public:
  loaded_memo() { set_loaded(true); }
  bool memo_load() override { return loaded(); }
  bool memo_reload() override { return loaded(); }
  bool memo_read() override { return loaded(); }
  bool memo_fill(host::element_memo_record&) override { return false; }
  void set_modified() override {}
};

// P typed lookups, each name asked in another letter case, on a memo of P parameters.
void typed_lookups(benchmark::State& state) {
  const int64_t p = state.range(0);
  const std::vector<std::string> stored = names(p, 3, false);
  const std::vector<std::string> asked = names(p, 4, true);
  loaded_memo m;
  {
    list parameters(stored);
    host::element_memo_record memo;
    HostHandle records = nullptr;
    write_parameter_list(parameters.items, records);
    memo.set<host::element_memo::parameters>(records);
    m.read_parameters(memo, 0);
    BMKillHandle(&records);
  }
  for (auto _ : state) {
    double sum = 0;
    for (const auto& name : asked) sum += m.get_length_param(name, 0, 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(p);
}
BENCHMARK(typed_lookups)->Apply(doubling);

}  // namespace
