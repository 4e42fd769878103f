// Fault sweeps over scenarios/upgrade_coverings.xml as the loaded module plays it: each host call,
// then each host-memory allocation, failing in turn. Besides ending cleanly (no exception reaching
// the host, the undo step closed, nothing leaked), every run leaves the progress window closed and
// group suspension off as it found it, and no old object is gone without a linked covering in
// its place.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "host/forwarders.h"
#include "host/object_records.h"
#include "hostsim/elements/links.h"
#include "hostsim/core/environment.h"
#include "hostsim/library/library.h"
#include "hostsim/dialogs/progress.h"
#include "kit/hostsim_fixture.h"
#include "kit/scenario_sweep.h"

namespace {

constexpr uint64_t most_runs = 4000;
constexpr int old_objects = 5;  // the scenario's

bool is_old_part(int32_t index) {
  const hostsim::library::part* p = hostsim::library::find(index);
  if (!p) return false;
  for (const char16_t* name : {u"WallKestor", u"Roof Kestor", u"Foundation Kestor"})
    if (p->document_name() == name) return true;
  return false;
}

// A state the host itself refused to end cannot be ended by the add-on: a refused close of the
// progress window ('CPWD'), a refused toggle ('SUSP') or a failed read of the state ('ISSG', which
// reads as off, so no toggle is asked).
void check_after_the_run(hostsim::Host& host, std::vector<std::string>& problems) {
  const hostsim::call_entry* faulted = nullptr;
  for (const hostsim::call_entry& c : host.calls())
    if (c.faulted) faulted = &c;
  const std::string op = faulted ? faulted->op : "";
  if (hostsim::progress::current().open && op != "interface_call")
    problems.push_back("the progress window stayed open");
  if (hostsim::environment::current().groups_suspended && op != "environment_call" &&
      op != "element_tool")
    problems.push_back("group suspension stayed on");
  hostsim::element_store& store = host.elements();
  int kept = 0, linked = 0;
  for (int32_t i = 1; i <= store.count(6); ++i) {
    const hostsim::stored_element* e = store.find(6, i);
    if (!e) continue;
    if (is_old_part(e->record.full().get<host::object::library_index>()))
      ++kept;
    else if (!hostsim::element_links::from(e->guid()).empty())
      ++linked;
  }
  if (kept + linked < old_objects)
    problems.push_back("an old object is gone without its covering linked: " +
                       std::to_string(kept) + " kept, " + std::to_string(linked) + " linked");
}

class upgrade_coverings_sweep : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_table();
    // The scenario names its part files from the source folder, as hostrun plays it.
    folder_ = std::filesystem::current_path();
    std::filesystem::current_path(ARCHI_SOURCE_DIR);
    std::string error;
    steps_ = testkit::scenario_steps("upgrade_coverings.xml", error);
    ASSERT_FALSE(steps_.empty()) << error;
  }
  void TearDown() override {
    std::filesystem::current_path(folder_);
    host::reset_table();
  }
  std::filesystem::path folder_;
  std::vector<hostsim::scenario::step> steps_;
};

TEST_F(upgrade_coverings_sweep, each_host_call_failing_in_turn) {
  const auto out = testkit::sweep_host_calls(testkit::addon_module, steps_, most_runs,
                                             host::err_generic, &check_after_the_run);
  EXPECT_THAT(out.failures, ::testing::IsEmpty()) << out.runs << " runs";
  EXPECT_GT(out.runs, 100u) << "the scenario makes more host calls than that";
  EXPECT_LT(out.runs, most_runs) << "a run without a failure was never reached";
}

TEST_F(upgrade_coverings_sweep, each_allocation_failing_in_turn) {
  const auto out =
      testkit::sweep_allocations(testkit::addon_module, steps_, most_runs, &check_after_the_run);
  EXPECT_THAT(out.failures, ::testing::IsEmpty()) << out.runs << " runs";
  EXPECT_LT(out.runs, most_runs) << "a run without a failure was never reached";
}

}  // namespace
