// Fault sweeps over the library: each host call of an operation fails in turn, then each host
// memory allocation. Every run answers false, null or what the unfaulted run answered, hands
// back every handle it received and leaves no object behind.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "framework/library/lib_cache.h"
#include "hostsim/library/parameters.h"
#include "library_fixture.h"

using namespace Archi_frame;
namespace lib = hostsim::library;

namespace {

// Repeats an operation while one host call or one memory allocation fails, moving the failure one
// place further on each run. After every run the live handles and objects must be back at the
// numbers taken before it, so each operation has to build and release all it uses within its own
// lambda. A sweep ends with the first run its fault did not reach and returns that run's number,
// which the tests compare with a minimum to be sure that enough calls were really failed.
class library_sweep : public library_test::library_fixture {
 protected:
  // Runs the operation with the n-th host call from now failing, for n = 1, 2, ... until a run
  // in which no fault fired; answers that n.
  uint64_t sweep_host_calls(const std::function<void(uint64_t n)>& run) {
    // For an operation with three host calls, runs 1 to 3 fault, run 4 does not, and the answer is
    // 4. If run 400 still faults, n leaves the loop as 401 and the check below fails.
    uint64_t n = 1;
    for (; n <= 400; ++n) {
      SCOPED_TRACE(n);
      // The call log keeps growing across runs, so only entries from this mark on tell whether the
      // current run was hit.
      const auto mark = host().calls().size();
      const auto handles = live_handles();
      const auto objects = live_objects();
      host().inject({"", std::nullopt, n, host::err_generic});
      run(n);
      // Needed in the last run above all, where the fault has not fired and would otherwise wait
      // for a later host call.
      host().clear_faults();
      EXPECT_EQ(live_handles(), handles);
      EXPECT_EQ(live_objects(), objects);
      bool fired = false;
      for (auto i = mark; i < host().calls().size(); ++i) fired |= host().calls()[i].faulted;
      if (!fired) break;
    }
    EXPECT_LE(n, 400u);
    return n;
  }
  // The same with the n-th host memory allocation failing: nothing raises.
  uint64_t sweep_allocations(const std::function<void()>& run) {
    uint64_t n = 1;
    for (; n <= 400; ++n) {
      SCOPED_TRACE(n);
      const auto handles = live_handles();
      const auto objects = live_objects();
      const uint64_t before = hostsim::memory::allocation_count();
      hostsim::memory::fail_allocation(n);
      EXPECT_NO_THROW(run());
      // Disarms the failure before the checks and before the next run sets its own.
      hostsim::memory::fail_allocation(0);
      EXPECT_EQ(live_handles(), handles);
      EXPECT_EQ(live_objects(), objects);
      // A run that made fewer than n allocations never came to the failing one, so every
      // allocation has had its turn.
      if (hostsim::memory::allocation_count() - before < n) break;
    }
    EXPECT_LE(n, 400u);
    return n;
  }
};

struct door_screen : Screen_libpart {
  // Rejects part 11, which passes both the type and the prefix, so the walk also covers a
  // candidate that is read, shown and dropped.
  bool accept(const Archi_libpart_definition& d) override { return d.index() % 2 == 0; }
};

TEST_F(library_sweep, a_filtered_walk) {
  add_part(u"Door A", id_of(10), host::standard_subtype::door);  // 10
  add_part(u"Door B", id_of(11), id_of(10));                     // 11
  add_part(u"Door C", id_of(12), id_of(10));                     // 12
  auto walk = [] {
    std::vector<int32_t> seen;
    Archi_library library;
    for (bool on = library.set_filter(3, std::make_unique<door_screen>(), u"Door"); on;
         on = library.next())
      seen.push_back(library.current_index());
    return seen;
  };
  // The unfaulted walk is checked first; without it the sweep could pass on a filter that finds
  // nothing.
  const std::vector<int32_t> full = walk();
  ASSERT_EQ(full, (std::vector<int32_t>{10, 12}));
  const uint64_t runs = sweep_host_calls([&](uint64_t) {
    // A fault may cut the walk short, even to nothing, but must not let through a part the filter
    // rejects.
    for (int32_t index : walk()) EXPECT_TRUE(index == 10 || index == 12) << index;
  });
  EXPECT_GT(runs, 20u);
  sweep_allocations([&] { walk(); });
}

TEST_F(library_sweep, definitions_through_the_cache_and_their_sections) {
  lib::find(4)->sections[{'GIFF', 1}] = {{1, 2}, u"text"};
  lib::find(4)->sections[{'TEXT', 0}] = {{3}, u""};
  auto run = [] {
    // The cache lives inside the run, so whatever it holds is gone before the sweep counts the
    // objects.
    Archi_lib_cache cache;
    auto copy = cache.definition(4);
    if (!copy) return;
    EXPECT_EQ(copy->index(), 4);
    // The caller owns the handle that section() returns; left alive, it would fail the handle
    // count after the run.
    if (host::handle data = copy->section('GIFF', 1)) BMKillHandle(&data);
    std::vector<host::section_header_record> headers;
    // A fault may shorten the list, but it can never exceed the two sections set above.
    EXPECT_LE(copy->section_list(headers), 2);
    copy->rewrite_section('TEXT', 0);
    auto by_name = cache.definition_by_file(u"Label");
    if (by_name) {
      EXPECT_EQ(by_name->index(), 4);
    }
  };
  EXPECT_GT(sweep_host_calls([&](uint64_t) { run(); }), 8u);
  sweep_allocations(run);
}

TEST_F(library_sweep, a_definitions_default_parameters) {
  auto& label = *lib::find(4);
  label.a = 0.5;
  label.sections[{host::parameter_section, 0}] = {{1}, u""};
  hostsim::stored_parameter width;
  width.record.set<host::parameter::type_code>(2);
  std::memcpy(width.record.data() + host::parameter::name_offset, "w", 1);
  // Starts as a copy, so both parameters share the name and type code; only the array fields
  // differ. The 16 bytes are 2 rows of 1 column at 8 bytes a value.
  hostsim::stored_parameter widths = width;
  widths.record.set<host::parameter::type_modifier>(host::parameter::array_modifier);
  widths.record.set<host::parameter::rows>(2);
  widths.record.set<host::parameter::columns>(1);
  widths.array_data.assign(16, 0);
  widths.has_array = true;
  label.parameters = {width, widths};
  auto run = [] {
    Archi_lib_cache cache;
    auto copy = cache.definition(4);
    if (!copy) return;
    const double a = copy->default_a();
    // A default of 0.0 is accepted only while the definition is not loaded. Once loaded() holds, a
    // wrong value counts as a failure, not as an effect of the fault.
    EXPECT_TRUE(a == 0.5 || (a == 0.0 && !copy->loaded()));
    const int32_t count = copy->parameter_count();
    EXPECT_EQ(count, copy->loaded() ? 2 : 0);
    copy->write_parameters();
  };
  EXPECT_GT(sweep_host_calls([&](uint64_t) { run(); }), 5u);
  sweep_allocations(run);
}

TEST_F(library_sweep, writing_the_parameter_section) {
  lib::find(5)->sections[{host::parameter_section, 0}] = {{1, 2, 3}, u""};
  // Allocated once, outside the runs, so no injected fault can hit it. Every run writes from the
  // same handle, so write_section must leave it alive; it is released after both sweeps.
  HostHandle parameters = BMAllocateHandle(1080, 2, 0);
  host::element_memo_record memo;
  memo.set<host::element_memo::parameters>(parameters);
  auto run = [&] {
    Archi_library library;
    auto zone = library.definition(5);
    if (zone) zone->write_section(memo);
  };
  EXPECT_GT(sweep_host_calls([&](uint64_t) { run(); }), 5u);
  sweep_allocations(run);
  BMKillHandle(&parameters);
}

}  // namespace
