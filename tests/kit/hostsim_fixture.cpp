/*
 * Resets the process-wide forwarder table before each test's host is built and after it is gone,
 * since connect_forwarders points it into that host.
 */
#include "kit/hostsim_fixture.h"

#include <gmock/gmock.h>

#include "host/forwarders.h"

namespace testkit {

bare_host_fixture::bare_host_fixture() {
  host::reset_table();
  host_.emplace();
}

bare_host_fixture::~bare_host_fixture() { host::reset_table(); }

void bare_host_fixture::TearDown() {
  // Unloading first lets problems() include what the unload itself reports.
  host_->unload();
  EXPECT_THAT(host_->problems(), ::testing::IsEmpty());
  host_.reset();
}

void bare_host_fixture::load(const std::string& module) {
  // A failed ASSERT returns only from load; a calling test body runs on.
  ASSERT_TRUE(host_->load(module)) << host_->load_error();
}

void bare_host_fixture::connect_forwarders() {
  host::import_table(host_->table().data());
  host::set_token(host_->token());
}

}  // namespace testkit
