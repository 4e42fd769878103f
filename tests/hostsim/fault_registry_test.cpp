// The one fault registry: library functions fail by the same selectors as slots, each in its own
// way; one call log holds both in call order; the host's own calls are its own.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "host/forwarders.h"
#include "host/lib/dg.h"
#include "host/lib/files.h"
#include "host/lib/geometry.h"
#include "host/lib/memory.h"
#include "host/lib/resources.h"
#include "host/lib/root.h"
#include "host/lib/windows.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/core/environment.h"
#include "hostsim/core/faults.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"

using hostsim::fault_answer;
using ::testing::ElementsAre;

namespace {

// Plants faults in the simulated host, then calls slots and library functions to see what a caller
// meets. A fault names its target, which call to hit, the answer and the kind of failure; an empty
// name matches any countable call. The fixture logs calls, so tests can compare both the answers
// and the order in which calls were made and faulted. A table of library functions drives one
// parameterised test, and the single tests cover counting, releases, the host's own calls, absent
// slots, refused faults and faults tied to callbacks.
constexpr int32_t chosen = host::code(0x81060123);

// Only fills the callback parameter; the faulted DGModelessInit opens no dialog that could call
// it.
int16_t no_callback(int16_t, int16_t, int16_t, DGUserData, DGMessageData) { return 0; }

class fault_registry : public testkit::bare_host_fixture {
 protected:
  void SetUp() override {
    // Switched on before the test body runs, because logged() and the search for a faulted call
    // both read this record.
    host().set_call_log(true);
    connect_forwarders();
  }
  // Flattens each logged call to its name, with " faulted" added where a fault struck, so one list
  // shows order and outcome together.
  std::vector<std::string> logged() {
    std::vector<std::string> out;
    for (const auto& c : host().calls()) out.push_back(c.op + (c.faulted ? " faulted" : ""));
    return out;
  }
};

// One library function with a fault on its name: what it answers, and that it did no work.
struct library_case {
  const char* label;
  const char* function;
  fault_answer kind;
  // The code given to the fault, not always what the function returns. For out_of_memory it is 0,
  // and each check expects the function's own way of reporting that.
  int32_t answer;
  std::function<void()> check;
};
// gtest finds this by argument lookup and prints the label; without it a failing case would be
// shown as raw bytes.
void PrintTo(const library_case& c, std::ostream* out) { *out << c.label; }

const library_case library_cases[] = {
    {"handle_null_with_the_code", "BMAllocateHandle", fault_answer::code, chosen,
     [] {
       EXPECT_EQ(BMAllocateHandle(16, 0, 0), nullptr);
       // The null handle says only that it failed; the reason has to be fetched through BMError.
       EXPECT_EQ(BMError(), chosen);
     }},
    {"handle_out_of_memory", "BMAllocateHandle", fault_answer::out_of_memory, 0,
     [] {
       EXPECT_EQ(BMAllocateHandle(16, 0, 0), nullptr);
       EXPECT_EQ(BMError(), host::err_memory_full);
     }},
    {"object_allocation_throws", "HostMemAllocate", fault_answer::code, chosen,
     [] { EXPECT_THROW(HostMemAllocate(8), host::out_of_memory); }},
    {"dialog_not_opened", "DGModelessInit", fault_answer::code, chosen,
     [] {
       EXPECT_EQ(DGModelessInit(0, no_callback, 0, 1), 0);
       EXPECT_TRUE(hostsim::dg::open_dialogs().empty());
     }},
    {"alert_shows_nothing", "DGAlert", fault_answer::code, chosen,
     [] {
       EXPECT_EQ(DGAlert(-1, "T", "L", nullptr, "OK", nullptr, nullptr), 0);
       EXPECT_TRUE(hostsim::dg::transcript().empty());
     }},
    {"file_location_with_the_code", "IOLocationAppendOne", fault_answer::code, chosen,
     [] {
       host::file_location_record location;
       // This call must succeed, because the fault names IOLocationAppendOne alone. The copy taken
       // next then shows that the failed append left the location as it was.
       ASSERT_EQ(IOLocationFromPath(location.data(), "X:\\Host"), host::no_error);
       const host::file_location_record before = location;
       EXPECT_EQ(IOLocationAppendOne(location.data(), "Add-Ons"), chosen);
       EXPECT_EQ(location, before);
     }},
    {"file_library_as_one_name", "files", fault_answer::code, chosen,
     [] {
       host::file_location_record location;
       // The fault is named "files", not after this function, so one name reaches functions of the
       // whole file library.
       EXPECT_EQ(IOLocationFromPath(location.data(), "X:\\Host"), chosen);
     }},
    {"polygon_status_is_the_code", "UnifyPolygon2DData", fault_answer::code, 7,
     [] {
       Polygon2DData a, b;
       InitPolygon2DData(&a);
       InitPolygon2DData(&b);
       VAArray<Polygon2DData> out;
       // The status returned is the fault's number unchanged, here 7, and the result array stays
       // empty.
       EXPECT_EQ(UnifyPolygon2DData(&a, &b, &out), 7);
       EXPECT_EQ(out.count(), 0);
     }},
    {"polygon_out_of_memory_gives_no_result", "IntersectPolygon2DData", fault_answer::out_of_memory,
     0,
     [] {
       Polygon2DData a, b;
       InitPolygon2DData(&a);
       InitPolygon2DData(&b);
       VAArray<Polygon2DData> out;
       // The fault's answer is 0, but out of memory has its own status here, so the caller sees 1.
       EXPECT_EQ(IntersectPolygon2DData(&a, &b, &out, nullptr, 0), 1);
     }},
    {"uuid_text_out_of_memory", "UuidToStringA", fault_answer::out_of_memory, 0,
     [] {
       host::uuid_record id;
       unsigned char* text = nullptr;
       EXPECT_EQ(UuidToStringA(id.data(), &text), host::rpc_out_of_memory);
       EXPECT_EQ(text, nullptr);
     }},
    {"version_size_0", "GetFileVersionInfoSizeA", fault_answer::code, chosen,
     [] {
       uint32_t handle = 7;
       EXPECT_EQ(GetFileVersionInfoSizeA("X:\\Host\\Add-Ons\\VeltraneTools\\VeltraneCoverings.apx",
                                         &handle),
                 0u);
     }},
    {"module_not_registered", "RSRegisterModule", fault_answer::code, chosen,
     [] {
       static const host::resource_module module{"t", nullptr, 0};
       EXPECT_EQ(RSRegisterModule(&module), 0);
     }},
    {"time_text_empty", "TIGetTimeString", fault_answer::code, chosen,
     [] {
       // Old text in the buffer shows that the failing call really empties it and does not just
       // return 0.
       char buffer[64] = "stale";
       EXPECT_EQ(TIGetTimeString(0, 0, buffer, sizeof buffer), 0);
       EXPECT_STREQ(buffer, "");
     }},
};

class fault_registry_library : public fault_registry,
                               public ::testing::WithParamInterface<library_case> {};

TEST_P(fault_registry_library, a_faulted_function_answers_its_failure_and_does_no_work) {
  const library_case& c = GetParam();
  host().inject({c.function, std::nullopt, 1, c.answer, c.kind});
  // An ASSERT that fails inside the check leaves only that lambda, so the log is still examined
  // afterwards.
  c.check();
  EXPECT_TRUE(std::any_of(host().calls().begin(), host().calls().end(),
                          [](const auto& call) { return call.faulted; }));
  // Guards against a check that never reaches the named function: its fault would still be waiting
  // here.
  EXPECT_TRUE(host().unfired_faults().empty());
}

// gtest allows only letters, digits and underscores in these names and needs them unique, so
// labels in the table must keep to that.
INSTANTIATE_TEST_SUITE_P(functions, fault_registry_library, ::testing::ValuesIn(library_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(fault_registry, any_call_counts_slots_and_library_functions_alike_in_call_order) {
  // Counts to the third call of any kind: report_write is 1, BMAllocateHandle is 2 and the second
  // report_write is 3. The calls after it succeed, so the fault strikes once.
  host().inject({"", std::nullopt, 3, chosen});
  EXPECT_EQ(host_report_write("one", 0), host::no_error);
  HostHandle h = BMAllocateHandle(8, 0, 0);
  EXPECT_NE(h, nullptr);
  EXPECT_EQ(host_report_write("three", 0), chosen);
  EXPECT_EQ(BMGetHandleSize(h), 8);
  BMKillHandle(&h);
  EXPECT_THAT(logged(), ElementsAre("report_write", "BMAllocateHandle", "report_write faulted",
                                    "BMGetHandleSize", "BMKillHandle"));
}

TEST_F(fault_registry, a_release_meets_no_error_answer_and_is_not_counted_for_one) {
  HostHandle h = BMAllocateHandle(8, 0, 0);
  // Set after the allocation, so that call is not counted. The release cannot report an error and
  // is passed over, which leaves report_write as the first call that counts.
  host().inject({"", std::nullopt, 1, chosen});
  BMKillHandle(&h);  // released all the same
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(host_report_write("next", 0), chosen);
  EXPECT_TRUE(hostsim::memory::live(hostsim::memory::origin::addon).empty());
}

TEST_F(fault_registry,
       the_hosts_own_calls_are_neither_logged_nor_counted_but_may_fail_to_allocate) {
  hostsim::environment::current().libraries = {"X:\\Host\\Libraries\\One"};
  // environment_call is the first call. Were the host's inner allocation counted as the second,
  // GLIB would not answer no_error.
  host().inject({"", std::nullopt, 2, chosen});
  host::library_info_record info;
  // The host allocates the locations itself, in the add-on's name: not the add-on's second call.
  ASSERT_EQ(host_environment_call('GLIB', info.data(), nullptr, nullptr), host::no_error);
  HostHandle locations = info.get<host::library_info::locations>();
  EXPECT_EQ(BMKillHandle(&locations), 0);
  EXPECT_THAT(logged(), ElementsAre("environment_call", "BMKillHandle"));
  // The fault is still waiting for a second call, and the next GLIB would be that call; clearing
  // it keeps the two parts of the test apart.
  host().clear_faults();

  // Acts on the allocator itself and not on a named call, so it does reach the host's own
  // allocation, and GLIB passes the failure on as err_memory_full.
  hostsim::memory::fail_allocation(1);
  EXPECT_EQ(host_environment_call('GLIB', info.data(), nullptr, nullptr), host::err_memory_full);
}

TEST_F(fault_registry, each_kind_of_slot_answers_as_an_empty_slot_when_absent) {
  host().inject({"undo_open", std::nullopt, 0, 0, fault_answer::absent});
  host().inject({"resource_get_string", std::nullopt, 0, 0, fault_answer::absent});
  host().inject({"resource_module_activate", std::nullopt, 0, 0, fault_answer::absent});
  host().inject({"keep_loaded", std::nullopt, 0, 0, fault_answer::absent});
  host().inject({"report_write", std::nullopt, 0, 0, fault_answer::out_of_memory});
  // An absent slot answers by its return type: an error code here, false for the string and 0 for
  // the module.
  EXPECT_EQ(host_undo_open(u"Step"), host::err_no_operation);
  char buffer[8] = "same";
  EXPECT_FALSE(host_resource_get_string(buffer, 32000, 1));
  EXPECT_EQ(host_resource_module_activate(), 0);
  // This slot returns nothing, so its absence shows only in the host's state, which stays unset.
  host_keep_loaded(true);
  EXPECT_FALSE(host().keep_loaded());
  EXPECT_EQ(host_report_write("x", 0), host::err_memory_full);
  EXPECT_FALSE(host().undo_step_open());
}

TEST_F(fault_registry, refuses_what_cannot_be_chosen) {
  // Refused when the fault is planted, so a mistyped name fails at once and does not simply wait
  // without firing.
  EXPECT_THROW(host().inject({"NoSuchFunction", std::nullopt, 0, 1}), std::invalid_argument);
  // Only a slot can be absent. A library function cannot, a selector does not fit DGAlert, and an
  // allocation cannot raise a processor fault.
  EXPECT_THROW(host().inject({"BMAllocateHandle", std::nullopt, 0, 0, fault_answer::absent}),
               std::invalid_argument);
  EXPECT_THROW(host().inject({"DGAlert", 'ABCD', 0, 1}), std::invalid_argument);
  EXPECT_THROW(host().inject({"allocation", std::nullopt, 0, 1, fault_answer::processor_fault}),
               std::invalid_argument);
}

TEST_F(fault_registry, processor_faults_count_only_calls_inside_a_callback) {
  // Asks for the first call, but calls made outside a callback do not count towards it. The last
  // field is a text that comes back as the fault's origin.
  host().inject({"BMAllocateHandle", std::nullopt, 1, int32_t(0xC0000005),
                 fault_answer::processor_fault, false, "here"});
  HostHandle h = BMAllocateHandle(8, 0, 0);  // no callback runs: the fault waits
  EXPECT_NE(h, nullptr);
  BMKillHandle(&h);
  // The allocation went through and did not use up the fault, which is still listed as unfired and
  // pending.
  ASSERT_EQ(host().unfired_faults().size(), 1u);
  EXPECT_EQ(host().unfired_faults()[0].origin, "here");
  EXPECT_TRUE(host().processor_fault_pending());
}

}  // namespace
