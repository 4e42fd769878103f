// The add-on module in the simulated host: load order, unload, faults and absent slots.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include "host/forwarders.h"
#include "hostsim/core/memory.h"
#include "hostsim/core/resources.h"
#include "kit/hostsim_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The tests start with the module already loaded: the fixture does it, which is why the first test
// can read the protocol without a load of its own.
class addon_load : public testkit::hostsim_fixture {};

TEST_F(addon_load, the_host_order_of_calls_runs) {
  EXPECT_THAT(host().protocol(),
              ElementsAre("dlopen", "GetExportedFuncAddrs -> 0", "SetImportedFuncAddrs -> 0",
                          "check_environment -> 2", "register_interface -> 0", "initialize -> 0"));
  EXPECT_TRUE(host().loaded());
  EXPECT_NE(host().addon_resource_module(), 0);
}

TEST_F(addon_load, unload_leaves_nothing_behind) {
  host().unload();
  EXPECT_EQ(host().protocol().back(), "dlclose");
  // free_data has to be the step directly before dlclose, while the module's code is still mapped.
  EXPECT_EQ(host().protocol()[host().protocol().size() - 2], "free_data -> 0");
  // RTLD_NOLOAD yields a handle only if the library is still in the process, so null proves it was
  // really unmapped; without the flag dlopen would simply load it again.
  EXPECT_EQ(dlopen(testkit::addon_module.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_THAT(hostsim::memory::live(hostsim::memory::origin::addon), IsEmpty());
  EXPECT_THAT(hostsim::resources::registered(), IsEmpty());
  EXPECT_THAT(host().problems(), IsEmpty());
  // A second session in the same host starts clean.
  load(testkit::addon_module);
  EXPECT_EQ(host().protocol().front(), "dlopen");
}

// The table the host handed to the module, reached through this test's forwarders.
class addon_faults : public testkit::bare_host_fixture {};

// Each row uses a different code, so an answer that reached the wrong call would be noticed.
TEST_F(addon_faults, an_injected_fault_answers_the_chosen_code) {
  struct row {
    const char* op;
    int32_t answer;
  } rows[] = {{"undo_open", host::err_generic},
              {"report_write", host::code(0x81060100)},
              {"install_element_event_handler", host::err_no_operation}};
  load(testkit::addon_module);
  connect_forwarders();
  // Injected after the load, because initialize installs the element event handler too and would
  // use up that fault before the test's own call.
  for (auto& r : rows) host().inject({r.op, std::nullopt, 1, r.answer});
  EXPECT_EQ(host_undo_open(u"Step"), host::err_generic);
  EXPECT_EQ(host_report_write("line", 0), host::code(0x81060100));
  EXPECT_EQ(host_install_element_event_handler(nullptr), host::err_no_operation);
  // Spent: the next calls run.
  EXPECT_EQ(host_undo_open(u"Step"), 0);
  // Only the second undo_open opened a step, the first having been refused, so a single close
  // balances it.
  EXPECT_EQ(host_undo_close(), 0);
}

TEST_F(addon_faults, an_absent_slot_reaches_the_forwarders_answer) {
  // The slot is removed before the load, so the module starts with the gap already there. The load
  // still succeeds, and the undo calls below show that the other slots keep working.
  host().make_absent("report_write");
  load(testkit::addon_module);
  connect_forwarders();
  EXPECT_EQ(host_report_write("line", 0), host::err_no_operation);
  EXPECT_EQ(host_undo_open(u"Step"), 0);
  EXPECT_EQ(host_undo_close(), 0);
}

}  // namespace
