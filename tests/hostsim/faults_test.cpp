// Hostility on request: injected answers, absent slots, the four-character-code families.
#include <gmock/gmock.h>

#include "host/forwarders.h"
#include "kit/hostsim_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The literal is larger than int32_t can hold, so host::code turns it into the signed type the
// forwarders answer with. Comparing for this exact value tells an injected answer from one the
// host gave itself.
constexpr int32_t chosen = host::code(0x81060123);

class faults_test : public testkit::hostsim_fixture {
 protected:
  // The base SetUp has to run first, because it provides the loaded host that the forwarders are
  // then connected to.
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
  }
};

TEST_F(faults_test, by_operation_name_every_call) {
  // The fields are the operation, an optional four-character code, the number of the call to fail
  // and the answer. Call number 0 fails every matching call until clear_faults.
  host().inject({"report_write", std::nullopt, 0, chosen});
  EXPECT_EQ(host_report_write("a", 0), chosen);
  EXPECT_EQ(host_report_write("b", 0), chosen);
  EXPECT_EQ(host_undo_open(u"Step"), 0);  // other operations run
  EXPECT_EQ(host_undo_close(), 0);
  // A faulted call answers without running the operation, so its text never reaches the
  // transcript.
  EXPECT_FALSE(host().transcript_contains("report: a"));
  host().clear_faults();
  EXPECT_EQ(host_report_write("c", 0), 0);
}

TEST_F(faults_test, by_nth_call) {
  // The second report_write from now fails, the others run; then the third slot call of any kind.
  host().inject({"report_write", std::nullopt, 2, chosen});
  EXPECT_EQ(host_report_write("1", 0), 0);
  EXPECT_EQ(host_report_write("2", 0), chosen);
  EXPECT_EQ(host_report_write("3", 0), 0);
  // Counting starts at the injection and spans operations: undo_open is call 1, report_write call
  // 2, and undo_close call 3 gets the fault.
  host().inject({"", std::nullopt, 3, chosen});
  EXPECT_EQ(host_undo_open(u"Step"), 0);
  EXPECT_EQ(host_report_write("4", 0), 0);
  EXPECT_EQ(host_undo_close(), chosen);
  // The faulted close did nothing, so the step is still open for this one to close.
  EXPECT_EQ(host_undo_close(), 0);
}

TEST_F(faults_test, each_kind_of_operation_fails_its_own_way) {
  // Set before the faults, so that the later faulted call with true would show if it got through.
  host_keep_loaded(false);
  for (auto op : {"resource_get_string", "keep_loaded", "resource_module_activate"})
    host().inject({op, std::nullopt, 0, 77});
  char buffer[256] = "unchanged";
  host_resource_module_restore(host().addon_resource_module());
  EXPECT_FALSE(host_resource_get_string(buffer, 32000, 1));  // bool: false
  EXPECT_STREQ(buffer, "unchanged");
  host_keep_loaded(true);  // void: nothing happens
  EXPECT_FALSE(host().keep_loaded());
  EXPECT_EQ(host_resource_module_activate(), 77);  // value: the chosen value
}

TEST_F(faults_test, by_four_character_code) {
  int calls = 0;
  // The handler answers 0 only if the caller's pointers arrive unchanged, and counts its calls to
  // show later whether a fault kept it from running.
  host().set_family_handler("database_call", 'ELEM', [&](void* p1, void* p2, void*) {
    ++calls;
    return p1 == &calls && p2 == nullptr ? 0 : -1;
  });
  host().set_family_handler("database_call", 'LAYR', [](void*, void*, void*) { return 5; });
  EXPECT_EQ(host_database_call('ELEM', &calls, nullptr, nullptr), 0);
  EXPECT_EQ(host_database_call('NONE', nullptr, nullptr, nullptr), host::err_bad_parameter);
  EXPECT_EQ(host_utility_call('ELEM', nullptr, nullptr, nullptr),
            host::err_bad_parameter);  // per family

  host().inject({"database_call", 'ELEM', 0, chosen});
  host().inject({"", 'LAYR', 1, chosen});  // any family, first 'LAYR' call
  // The fault answers ahead of the handler, which is why calls is still 1 at the end.
  EXPECT_EQ(host_database_call('ELEM', &calls, nullptr, nullptr), chosen);
  EXPECT_EQ(host_database_call('LAYR', nullptr, nullptr, nullptr), chosen);
  // The fault for call 1 is spent, so the handler's 5 comes through again.
  EXPECT_EQ(host_database_call('LAYR', nullptr, nullptr, nullptr), 5);
  EXPECT_EQ(calls, 1);
}

TEST_F(faults_test, bad_fault_descriptions_are_refused) {
  EXPECT_THROW(host().inject({"no_such_op", std::nullopt, 0, 1}), std::invalid_argument);
  EXPECT_THROW(host().inject({"report_write", 'ABCD', 0, 1}), std::invalid_argument);
  EXPECT_THROW(host().set_family_handler("report_write", 'ABCD', nullptr), std::invalid_argument);
  EXPECT_THROW(host().make_absent("report_write"), std::logic_error);  // after load
}

// The bare fixture loads no add-on by itself, which leaves time to empty slots: make_absent is
// refused once a load has happened.
class absent_slot_test : public testkit::bare_host_fixture {};

TEST_F(absent_slot_test, an_empty_slot_reaches_the_forwarders_default) {
  for (auto op : {"undo_open", "resource_get_string", "keep_loaded", "resource_module_activate"})
    host().make_absent(op);
  EXPECT_THROW(host().make_absent("no_such_op"), std::invalid_argument);
  load(testkit::addon_module);
  connect_forwarders();
  EXPECT_EQ(host().table()[int32_t(host::slot::undo_open)], nullptr);
  // Each forwarder has its own answer for an empty slot: an error code here, then false, no
  // effect, and 0.
  EXPECT_EQ(host_undo_open(u"Step"), host::err_no_operation);
  char buffer[256] = "";
  EXPECT_FALSE(host_resource_get_string(buffer, 32000, 1));
  host_keep_loaded(true);
  EXPECT_FALSE(host().keep_loaded());
  EXPECT_EQ(host_resource_module_activate(), 0);
  EXPECT_EQ(host_undo_close(), host::err_bad_parameter);  // present, but no step is open
}

// Uses a host of its own and wires the table and token by hand, so that the token can be replaced
// by an address this host never gave out.
TEST(hostsim_token, a_call_with_a_foreign_token_is_a_problem) {
  hostsim::Host host;
  ASSERT_TRUE(host.load(testkit::probe_module));
  host::import_table(host.table().data());
  char other = 0;
  host::set_token(&other);
  host_report_write("x", 0);
  host.unload();
  EXPECT_THAT(host.problems(),
              ElementsAre(HasSubstr("report_write: called with a token the host did not issue")));
  // The host is local to this test, so its table must not stay connected for the tests that
  // follow.
  host::reset_table();
}

}  // namespace
