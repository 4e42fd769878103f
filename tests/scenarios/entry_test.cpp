// The add-on's start-up through the simulated host: the environment check, the registrations,
// initialize, and the add-on's identity and tasks.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "Src/module/entry.h"
#include "framework/app/application.h"
#include "host/forwarders.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The slot calls one entry function made, "op(args)", from the call log.
std::vector<std::string> calls_between(const hostsim::Host& host, int32_t first_slot,
                                       int32_t last_slot) {
  std::vector<std::string> out;
  // Both ends of the range count. The entries keep the order of the log, which lets callers check
  // the sequence with ElementsAre; a range that starts at 1 leaves out entries logged with slot 0.
  for (auto& c : host.calls())
    if (c.slot >= first_slot && c.slot <= last_slot) out.push_back(c.op + "(" + c.args + ")");
  return out;
}

class load_sequence : public testkit::bare_host_fixture {
 protected:
  // The log has to be on before a test loads the module, because the calls under test are made
  // during the load itself.
  void SetUp() override { host().set_call_log(true); }
};

TEST_F(load_sequence, a_foreign_host_application_is_refused_and_its_record_left_alone) {
  // The code is set before the load because check_environment judges it there. Its answer 0 ends
  // the load: the protocol goes straight to dlclose, with no register_interface or initialize in
  // between.
  host().set_application_code(1);
  EXPECT_FALSE(host().load(testkit::addon_module));
  EXPECT_THAT(host().protocol(),
              ElementsAre("dlopen", "GetExportedFuncAddrs -> 0", "SetImportedFuncAddrs -> 0",
                          "check_environment -> 0", "dlclose"));
  host::environment_record expected;
  expected.set<host::environment::application_code>(1);
  // Comparing the whole record, not single fields, also catches a write to a field this test does
  // not name.
  EXPECT_EQ(std::memcmp(host().environment().data(), expected.data(), host::environment::size), 0);
  // Only the library's own loading and unloading reach the host: its resource module.
  std::vector<std::string> calls;
  for (const auto& c : host().calls()) calls.push_back(c.op);
  EXPECT_THAT(calls, ElementsAre("RSRegisterModule", "RSUnregisterModule"));
}

TEST_F(load_sequence, the_environment_record_gets_the_codes_the_name_and_the_description) {
  load(testkit::addon_module);
  const auto& env = host().environment();
  EXPECT_EQ(env.get<host::environment::field_4>(), 10);
  EXPECT_EQ(env.get<host::environment::field_6>(), -1);
  EXPECT_EQ(host().addon_name(), "Veltrane Coverings");
  EXPECT_EQ(host().addon_description(),
            "Provides features for attaching coverings to elements.\n\nCopyright Veltrane Ltd.");
  // Index 3 is the fourth step, after dlopen and the two exchanges of function addresses. An
  // accepted host is answered with 2, a refused one with 0.
  EXPECT_EQ(host().protocol()[3], "check_environment -> 2");
}

TEST_F(load_sequence, register_interface_makes_its_calls_in_order) {
  load(testkit::addon_module);
  // The match is exact in order and number, so a new registration in slots 1 to 21 must be added
  // here at its place. The string lists run against the object numbers: 132 goes with 32514, 133
  // with 32513, 134 with 32512 and 137 with 32511.
  EXPECT_THAT(calls_between(host(), 1, 21),
              ElementsAre("register_builtin_library()", "register_menu(32500, 32501, 0, 0)",
                          "register_menu(32502, 32503, 0, 4)",
                          "register_object_type('VWCV', 132, 1, 32514, 0, 0, 1, 0, 132)",
                          "register_object_type('VSCV', 133, 1, 32513, 0, 0, 1, 0, 133)",
                          "register_object_type('VRCV', 134, 1, 32512, 0, 0, 1, 0, 134)",
                          "register_object_type('VCCV', 137, 1, 32511, 0, 0, 1, 0, 137)",
                          "register_module_command('UPAC', 1)"));
  // The host shows the menus and object types from the add-on's own string lists.
  ASSERT_EQ(host().menus().size(), 2u);
  EXPECT_THAT(
      host().menus()[0].items,
      ElementsAre("Veltrane", "Coverings", "Column Coverings...^ES^EE^EI^E3^32550",
                  "Roof Coverings...^ES^EE^EI^E3^32551", "Slab Coverings...^ES^EE^EI^E3^32552",
                  "Wall Coverings...^ES^EE^EI^E3^32553"));
  EXPECT_THAT(host().menus()[1].prompts,
              ElementsAre("Upgrades old Accessory objects to Coverings"));
  // This ties the numbers of the call to what the host made of them: 134 and 32512 are the ones
  // passed for 'VRCV' above.
  EXPECT_TRUE(host().transcript_contains(
      "object type: added 'VRCV' \"Roof Covering\" (library part 134, strings 32512)"));
}

TEST_F(load_sequence, initialize_keeps_loaded_and_installs_the_handlers_in_order) {
  load(testkit::addon_module);
  std::vector<std::string> init_calls;
  // Keeps the calls that carry this host's token. The second condition matters if the token were
  // 0: every entry without a token would then match as well.
  for (auto& c : host().calls())
    if (c.token == host().token() && c.token) init_calls.push_back(c.op + "(" + c.args + ")");
  EXPECT_THAT(init_calls,
              ElementsAre("keep_loaded(true)", "install_menu_handler(32500, ptr)",
                          "install_menu_handler(32502, ptr)", "install_element_event_handler(ptr)",
                          "install_module_command_handler('UPAC', 1, ptr)"));
  // The log shows only that the calls were made; these questions to the host show that it accepted
  // them.
  EXPECT_TRUE(host().keep_loaded());
  EXPECT_TRUE(host().has_menu_handler(32500));
  EXPECT_TRUE(host().has_menu_handler(32502));
  EXPECT_TRUE(host().has_element_event_handler());
  EXPECT_TRUE(host().has_module_command_handler('UPAC', 1));
}

// Only the last call's code is the answer of register_interface and of initialize.
struct last_code_case {
  // The label names the test. The op is made to fail, and loads tells whether the module still
  // comes up afterwards.
  const char* label;
  const char* op;
  const char* answered;  // the protocol line of the entry function
  bool loads;
};
void PrintTo(const last_code_case& c, std::ostream* out) { *out << c.label; }

class last_code : public load_sequence, public ::testing::WithParamInterface<last_code_case> {};

// The load goes on only when the entry function answers 0, so an error in an earlier call is lost
// while one in the last call stops the start.
TEST_P(last_code, only_the_last_call_counts) {
  host().inject({GetParam().op, std::nullopt, 0, host::code(0x81060123)});
  EXPECT_EQ(host().load(testkit::addon_module), GetParam().loads) << host().load_error();
  EXPECT_THAT(host().protocol(), testing::Contains(GetParam().answered));
}

// With register_menu failing, the later register_module_command succeeds and its 0 is what
// register_interface answers. With register_module_command itself failing, nothing follows to
// replace 0x81060123. The two rows with false are thus the final calls of register_interface and
// initialize; if another call becomes the last one, the expectations have to move with it.
INSTANTIATE_TEST_SUITE_P(
    cases, last_code,
    ::testing::Values(
        last_code_case{"builtin_library", "register_builtin_library", "register_interface -> 0",
                       true},
        last_code_case{"menus", "register_menu", "register_interface -> 0", true},
        last_code_case{"object_types", "register_object_type", "register_interface -> 0", true},
        last_code_case{"module_command", "register_module_command",
                       "register_interface -> 0x81060123", false},
        last_code_case{"menu_handlers", "install_menu_handler", "initialize -> 0", true},
        last_code_case{"element_handler", "install_element_event_handler", "initialize -> 0", true},
        last_code_case{"command_handler", "install_module_command_handler",
                       "initialize -> 0x81060123", false}),
    [](const auto& info) { return std::string(info.param.label); });

// A task that cannot be allocated fails the start with a host code; what was made goes at unload.
TEST_F(load_sequence, out_of_memory_in_initialize_answers_a_host_code_and_leaks_nothing) {
  // One round for each of the three tasks that initialize makes. When the third fails, two already
  // exist and have to be gone after the unload. The same host is used throughout, so a later round
  // also needs the earlier one to have left it able to reach initialize again.
  for (uint64_t nth : {1, 2, 3}) {
    SCOPED_TRACE(nth);
    // Armed anew in each round and before the load, since the allocation that has to fail happens
    // inside it.
    hostsim::memory::fail_allocation(nth);
    EXPECT_FALSE(host().load(testkit::addon_module));
    EXPECT_THAT(host().protocol(), testing::Contains("initialize -> 0x8106000A"));
    EXPECT_EQ(host().protocol().back(), "dlclose");
    // Problems are taken after the failed load has ended in dlclose, when the tasks already made
    // should have been released.
    EXPECT_THAT(host().take_problems(), testing::IsEmpty());
  }
}

// The linked copy of the entry functions, started against the host: what the application holds.
class linked_start : public testkit::bare_host_fixture {
 protected:
  // The application outlives a single test, so tasks left in it would show up in the next one.
  // Each task is taken off the list before it is deleted, so the application never holds a
  // dangling pointer, and the loop asks for the front again because removal changes the list.
  void TearDown() override {
    auto& app = Archi_frame::the_application();
    while (!app.tasks().empty()) {
      Archi_frame::Archi_task* task = app.tasks().front();
      app.remove_task(task);
      delete task;
    }
    bare_host_fixture::TearDown();
  }
};

TEST_F(linked_start, initialize_stores_the_identity_and_makes_the_three_tasks_in_order) {
  // initialize calls the host through the forwarders of this program's own copy, so they must be
  // connected first.
  connect_forwarders();
  initialize();  // the host refuses the handlers: no menus are registered with it
  auto& app = Archi_frame::the_application();
  EXPECT_EQ(app.short_name(), "Coverings");
  EXPECT_EQ(app.product_name(), "Veltrane Coverings");
  EXPECT_EQ(app.file_name(), "VeltraneCoverings.apx");
  EXPECT_EQ(app.first_id(), "1001");
  EXPECT_EQ(app.second_id(), "1001");
  EXPECT_EQ(app.release(), 180u);
  EXPECT_EQ(app.version(), "14.0.104.0");
  EXPECT_TRUE(hostsim::memory::manager_started());
  std::vector<std::string> names;
  for (auto* t : app.tasks()) names.push_back(t->name());
  // Three tasks serve five menu commands: "Host Accessory" is the tool behind the roof, slab and
  // wall commands alike.
  EXPECT_THAT(names,
              ElementsAre("Column Accessory", "Host Accessory", "Upgrade Accessory Objects"));
  EXPECT_EQ(app.active_task(), nullptr);
  // No module is loaded here, so the test calls free_data itself. It stops the memory manager that
  // initialize started but keeps the three tasks, which TearDown then deletes.
  EXPECT_EQ(free_data(), 0);
  EXPECT_FALSE(hostsim::memory::manager_started());
  EXPECT_EQ(app.tasks().size(), 3u) << "free_data leaves the tasks to the unload";
}

}  // namespace
