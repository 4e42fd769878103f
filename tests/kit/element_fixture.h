// A fresh simulated host for the element model: the test program's own forwarders point at it,
// an undo step is open, and at the end no host memory the add-on's code took may still be live.
#pragma once
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/drafting_records.h"
#include "host/forwarders.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"

namespace testkit {

// What the add-on's code left live in host memory, one line each.
inline std::vector<std::string> live_addon_blocks() {
  std::vector<std::string> out;
  for (const auto& b : hostsim::memory::live(hostsim::memory::origin::addon))
    out.push_back(b.kind + " of " + std::to_string(b.size) + " bytes (allocation " +
                  std::to_string(b.serial) + ")");
  return out;
}

class element_fixture : public bare_host_fixture {
 protected:
  void SetUp() override {
    connect_forwarders();
    ASSERT_EQ(host_undo_open(u"Test"), host::no_error);
  }
  void TearDown() override {
    if (host().undo_step_open()) host_undo_close();
    EXPECT_THAT(live_addon_blocks(), ::testing::IsEmpty()) << "host memory left live";
    bare_host_fixture::TearDown();
  }

  hostsim::element_store& store() { return host().elements(); }

  // An element stored straight into the host, verbatim but for its identity.
  const hostsim::stored_element& seed(uint32_t type, const host::element_record& from = {},
                                      hostsim::memo_parts memo = {}) {
    host::element_record r = from;
    r.set<host::element_header::type>(type);
    return store().add(r, std::move(memo));
  }
  const hostsim::stored_element& seed_line(double x1, double y1, double x2, double y2) {
    host::element_record r;
    r.set<host::line::begin_x>(x1);
    r.set<host::line::begin_y>(y1);
    r.set<host::line::end_x>(x2);
    r.set<host::line::end_y>(y2);
    r.set<host::element_header::layer>(1);
    return seed(host::line::type, r);
  }

  // Puts a function into one slot of the test's own table (a spy over the host's stub).
  void redirect(host::slot s, void* fn) {
    host::operation_table table = host().table();
    for (auto& [slot, f] : redirected_) table[slot] = f;
    table[int32_t(s)] = fn;
    redirected_.emplace_back(int32_t(s), fn);
    host::import_table(table.data());
  }
  // The host's own stub of a slot, for a spy to pass the call on to.
  template <class Fn>
  static Fn host_stub(host::slot s) {
    return reinterpret_cast<Fn>(hostsim::Host::current()->table()[int32_t(s)]);
  }

 private:
  std::vector<std::pair<int32_t, void*>> redirected_;
};

}  // namespace testkit
