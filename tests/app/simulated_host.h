// Unit tests of the framework against the simulated host: a fresh host without the add-on
// module, its table behind this test program's own forwarders (as the module's are after
// SetImportedFuncAddrs), its call log on. What the framework asked is read from the host's call
// log and state; what the host answers is chosen with its faults and handlers.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/ops.h"
#include "hostsim/core/host.h"
#include "kit/hostsim_fixture.h"

class host_table_test : public testkit::bare_host_fixture {
 protected:
  void SetUp() override {
    host().set_call_log(true);
    connect_forwarders();
  }

  // Takes an operation out of the host, as a host that lacks it.
  void remove(host::slot s) {
    host().make_absent(host::op_names[static_cast<int32_t>(s)]);
    connect_forwarders();
  }

  // The logged calls of one operation or library function, in order.
  std::vector<hostsim::call_entry> calls_of(std::string_view op) {
    std::vector<hostsim::call_entry> out;
    for (const auto& c : host().calls())
      if (c.op == op) out.push_back(c);
    return out;
  }
  int count_of(std::string_view op) { return static_cast<int>(calls_of(op).size()); }
  // The four-character codes of one family's calls, in order.
  std::vector<host::fourcc> codes_of(std::string_view family) {
    std::vector<host::fourcc> out;
    for (const auto& c : calls_of(family))
      if (c.code) out.push_back(*c.code);
    return out;
  }
  // The names of the undo steps the framework asked to open, refused or not.
  std::vector<std::string> undo_steps_asked() {
    std::vector<std::string> out;
    for (const auto& c : calls_of("undo_open")) {
      const std::string& a = c.args;  // u"Name"
      out.push_back(a.size() >= 3 ? a.substr(2, a.size() - 3) : a);
    }
    return out;
  }
};
