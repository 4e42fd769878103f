// The add-on's data kept in the simulated project: information, data into the record's handle,
// stores, refusals and slot faults.
#include <gmock/gmock.h>

#include <cstring>

#include "host/forwarders.h"
#include "host/records.h"
#include "hostsim/core/memory.h"
#include "hostsim/project/module_data.h"
#include "kit/hostsim_fixture.h"

namespace md = host::module_data;

namespace {

// Calls the add-on's forwarders with a module data record and compares the answers with what the
// simulated project holds. SetUp connects the forwarders and then seeds one entry under the empty
// name, with version 7, the sign 'MM' and the bytes "abc", which the tests read, replace or leave
// alone. The handle in the shared record belongs to the test, whether a get made it or the test
// put it there, and TearDown releases it.
class module_data_test : public testkit::bare_host_fixture {
 protected:
  void SetUp() override {
    connect_forwarders();
    hostsim::module_data::set(u"", {7, 'MM', "abc"});
  }
  void TearDown() override {
    // BMKillHandle takes the address of a handle, so a local copy is passed; the record's own
    // field is not cleared by this and must not be used afterwards.
    HostHandle h = record.get<md::data>();
    BMKillHandle(&h);
    bare_host_fixture::TearDown();
  }
  std::string bytes() const {
    HostHandle h = record.get<md::data>();
    return h ? std::string(*h, BMGetHandleSize(h)) : "<none>";
  }
  host::module_data_record record;
};

TEST_F(module_data_test, information_fills_the_version_and_the_sign_only) {
  EXPECT_EQ(host_module_data_get_info(record.data(), u""), 0);
  EXPECT_EQ(record.get<md::version>(), 7u);
  EXPECT_EQ(record.get<md::platform>(), 'MM');
  EXPECT_EQ(record.get<md::data>(), nullptr);
  // A second record that is still blank lets the refusal for an unknown name be checked against a
  // newly made one.
  host::module_data_record other;
  EXPECT_EQ(host_module_data_get_info(other.data(), u"other"), md::err_no_data);
  EXPECT_EQ(other, host::module_data_record()) << "left as it was";
  EXPECT_EQ(host_module_data_get_info(nullptr, u""), host::err_bad_parameter);
}

TEST_F(module_data_test, data_resizes_the_records_handle_or_makes_one_in_the_add_ons_name) {
  EXPECT_EQ(host_module_data_get(record.data(), u""), 0);
  EXPECT_EQ(bytes(), "abc");
  EXPECT_EQ(record.get<md::version>(), 7u);
  // The one live block of the add-on's origin is the handle that the get put into the record.
  EXPECT_EQ(hostsim::memory::live(hostsim::memory::origin::addon).size(), 1u);
  // Growing from 3 to 5000 bytes forces a resize. The comparison below is of the handle itself,
  // not of the address of its bytes.
  hostsim::module_data::set(u"", {8, 'WW', std::string(5000, 'x')});
  HostHandle same = record.get<md::data>();
  EXPECT_EQ(host_module_data_get(record.data(), u""), 0);
  EXPECT_EQ(record.get<md::data>(), same);
  EXPECT_EQ(bytes(), std::string(5000, 'x'));
  EXPECT_EQ(host_module_data_get(record.data(), u"none"), md::err_no_data);
  EXPECT_EQ(bytes(), std::string(5000, 'x'));
}

TEST_F(module_data_test, a_store_keeps_the_version_the_sign_and_the_handles_bytes) {
  record.set<md::version>(3);
  record.set<md::platform>('WW');
  HostHandle h = BMAllocateHandle(2, 0, 0);
  std::memcpy(*h, "hi", 2);
  record.set<md::data>(h);
  EXPECT_EQ(host_module_data_store(record.data(), u"named"), 0);
  EXPECT_EQ(hostsim::module_data::get(u"named"), (hostsim::module_data::entry{3, 'WW', "hi"}));
  EXPECT_EQ(hostsim::module_data::get(u""), (hostsim::module_data::entry{7, 'MM', "abc"}));
  host::module_data_record empty;
  EXPECT_EQ(host_module_data_store(empty.data(), u""), 0);
  EXPECT_EQ(hostsim::module_data::get(u"")->bytes, "") << "a null handle stores no bytes";
  // Two calls to store give two entries; the set in SetUp is not counted among them.
  ASSERT_EQ(hostsim::module_data::stores().size(), 2u);
  EXPECT_EQ(hostsim::module_data::stores()[0], u"named");
}

TEST_F(module_data_test, slot_faults_answer_instead_of_the_host) {
  const int32_t chosen = host::code(0x81060123);
  for (const char* op : {"module_data_get_info", "module_data_get", "module_data_store"})
    host().inject({op, std::nullopt, 0, chosen});
  EXPECT_EQ(host_module_data_get_info(record.data(), u""), chosen);
  EXPECT_EQ(host_module_data_get(record.data(), u""), chosen);
  EXPECT_EQ(host_module_data_store(record.data(), u"x"), chosen);
  // The faulted calls had no effect: the get left no handle in the record and the store made no
  // entry for "x".
  EXPECT_EQ(bytes(), "<none>");
  EXPECT_FALSE(hostsim::module_data::get(u"x"));
}

}  // namespace
