// The product database: storing and loading N records (a flat root, and three levels deep) and
// a Vector query over N children. Each should take twice as long for twice the records.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/io/product_database.h"
#include "framework/io/product_query.h"
#include "host/forwarders.h"
#include "hostsim/core/host.h"
#include "hostsim/project/module_data.h"

using namespace Archi_frame;

namespace {

// The static host is built on the first call and then shared by every benchmark in the process.
// Later calls only point the forwarders at the same host again, so what one run stored is still
// there for the next.
void connect() {
  static hostsim::Host host;
  host::import_table(host.table().data());
  host::set_token(host.token());
}

// A deep path for i = 300 is Group12\Part44\Item300. Because 16 divides 256, a part number always
// falls in the same group, so there are at most 256 parts, 16 to a group, and a larger N only adds
// items to each part.
std::string path_of(int64_t i, bool deep) {
  const std::string item = "Item" + std::to_string(i);
  if (!deep) return item;
  return "Group" + std::to_string(i % 16) + "\\Part" + std::to_string(i % 256) + "\\" + item;
}

void fill(Archi_product_database& db, int64_t n, bool deep) {
  for (int64_t i = 0; i < n; ++i)
    db.add_decimal(path_of(i, deep), double(i) / 4, "Length", "Lengths", false, false, "mm", "0",
                   "1000", false);
}

void store(benchmark::State& state, bool deep) {
  connect();
  Archi_product_database db(1, true);
  fill(db, state.range(0), deep);
  for (auto _ : state) benchmark::DoNotOptimize(db.write());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void load(benchmark::State& state, bool deep) {
  connect();
  {
    // The inner scope destroys the writing database before the timing starts, so the loop reads
    // what was stored and not what this object still holds.
    Archi_product_database db(1, true);
    fill(db, state.range(0), deep);
    db.write();
  }
  for (auto _ : state) {
    // A fresh object for each pass keeps records from piling up over the passes; its construction
    // and destruction are part of the measured time.
    Archi_product_database db(1, true);
    benchmark::DoNotOptimize(db.read());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_store_flat(benchmark::State& state) { store(state, false); }
void BM_store_deep(benchmark::State& state) { store(state, true); }
void BM_load_flat(benchmark::State& state) { load(state, false); }
void BM_load_deep(benchmark::State& state) { load(state, true); }

void BM_query_vector(benchmark::State& state) {
  connect();
  Archi_product_database db(1, true);
  for (int64_t i = 0; i < state.range(0); ++i)
    db.add_text("List\\Value" + std::to_string(i), "v" + std::to_string(i), "", "", false, false,
                product_type::string, false);
  // The reference points into db, which must outlive it. Finding the list needs N of at least 1,
  // since only its children bring it into being.
  const Archi_product_record& list = *product_db_find_child(db, "List");
  for (auto _ : state) {
    Archi_product_query query("List", "", 0);
    query.evaluate(list, &db);
    benchmark::DoNotOptimize(query.result_count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_store_flat)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_store_deep)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_flat)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_deep)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_query_vector)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);
