// The upgrade of old accessory objects through the simulated host, run by the benchmark's own
// copy of the code: M old "Foundation Kestor" objects among H slabs (M = 100 .. 1,600 and
// H = 1,000 .. 16,000, doubling together); a tenth of the objects have no slab, a hundredth have
// two identical ones. Run by hand:
//   tools/bench-ratio.sh build/bench/bench_upgrade_coverings
// Every time(2M, 2H) / time(M, H) should stay at most 2.2, and the host calls per upgraded object
// the same at every size (within 10%).

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "Src/upgrade/accessory_update.h"
#include "framework/app/application.h"
#include "framework/app/event.h"
#include "framework/library/project.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/records.h"
#include "hostsim/core/host.h"
#include "hostsim/library/project_parts.h"

namespace {

namespace eh = host::element_header;

class upgrade_project {
 public:
  upgrade_project(int64_t m, int64_t h, bool call_log) {
    host_.emplace(hostsim::options{.call_log = call_log});
    ok_ = host_->load(ARCHI_ADDON_MODULE);
    host::import_table(host_->table().data());
    host::set_token(host_->token());
    std::string error;
    const int32_t part = hostsim::project_parts::add_file(
        std::string(ARCHI_SOURCE_DIR) + "/scenarios/library/foundation_kestor.part", error);
    ok_ = ok_ && part != 0;
    hostsim::element_store& store = host_->elements();
    const int64_t columns = 100;
    for (int64_t i = 0; i < h; ++i)
      slab(store, 10.0 * double(i % columns), 10.0 * double(i / columns));
    for (int64_t i = 0; i < m; ++i) {
      // Every tenth object stands where no slab is; every hundredth slab has a twin.
      const int64_t on = i * (h / m);
      double x = 10.0 * double(on % columns), y = 10.0 * double(on / columns);
      if (i % 10 == 9) y = -100.0 - 10.0 * double(i);
      if (i % 100 == 50) slab(store, x, y);
      hostsim::project_parts::placement at;
      at.x = x;
      at.y = y;
      hostsim::project_parts::place(
          store, part, at,
          {{"ac_coords", {0.0254, 0, 0, 0.0254, 4, 0, 0.0254, 4, 3, 0.0254, 0, 3, 0.0508, 0, 0}},
           {"ac_thickness", {0.25}}});
    }
  }
  ~upgrade_project() {
    Archi_frame::the_application().close_project();
    if (host_->loaded()) host_->unload();
    host::reset_table();
  }
  upgrade_project(const upgrade_project&) = delete;
  upgrade_project& operator=(const upgrade_project&) = delete;

  bool ok() const { return ok_; }
  // The module command, silent; the number of objects upgraded.
  uint32_t run() {
    accessory_update task;
    Archi_frame::Archi_module_event event('UPAC', 1, nullptr, nullptr, true);
    task.on_module_command(event);
    return task.upgraded_count();
  }
  std::size_t calls() const { return host_->calls().size(); }

 private:
  static void slab(hostsim::element_store& store, double x, double y) {
    const double points[5][2] = {{0, 0}, {x, y}, {x + 4, y}, {x + 4, y + 3}, {x, y + 3}};
    const double closing[2] = {x, y};
    std::vector<unsigned char> coords(sizeof points + sizeof closing);
    std::memcpy(coords.data(), points, sizeof points);
    std::memcpy(coords.data() + sizeof points, closing, sizeof closing);
    const uint32_t ends[2] = {0, 5};
    std::vector<unsigned char> contour_ends(sizeof ends);
    std::memcpy(contour_ends.data(), ends, sizeof ends);
    host::element_record r;
    r.set<eh::type>(8);
    r.set<eh::layer>(1);
    r.set<host::field<double, 128>>(0.25);
    const int32_t counts[3] = {5, 1, 0};
    std::memcpy(r.data() + 208, counts, sizeof counts);
    store.add(r, {{host::element_memo::coords::offset, coords},
                  {host::element_memo::contour_ends::offset, contour_ends}});
  }

  std::optional<hostsim::Host> host_;
  bool ok_ = false;
};

// range(0) old objects among ten times as many slabs.
void upgrade(benchmark::State& state) {
  const int64_t m = state.range(0), h = 10 * m;
  double calls_per_object = 0;
  {
    upgrade_project logged(m, h, true);
    const std::size_t before = logged.calls();
    const uint32_t upgraded = logged.ok() ? logged.run() : 0;
    if (upgraded == 0) state.SkipWithError("the logged upgrade upgraded nothing");
    calls_per_object = double(logged.calls() - before) / double(std::max<uint32_t>(upgraded, 1));
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<upgrade_project> project;
    project.emplace(m, h, false);
    if (!project->ok()) state.SkipWithError("the project was not made");
    state.ResumeTiming();
    if (project->run() == 0) state.SkipWithError("the upgrade upgraded nothing");
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
  state.counters["host_calls_per_upgraded_object"] = calls_per_object;
}
BENCHMARK(upgrade)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(
    benchmark::kMillisecond);

}  // namespace
