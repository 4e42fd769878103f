// Fixtures for tests against the simulated host.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hostsim/core/host.h"

namespace testkit {

// The add-on module and the probe add-on (which drives every callback path of the host).
inline const std::string addon_module = ARCHI_ADDON_MODULE;
inline const std::string probe_module = ARCHI_PROBE_MODULE;

// A fresh simulated host, nothing loaded. At the end the host is taken down and must report no
// problem: no leak, no bad release, no protocol violation, no escaped exception.
class bare_host_fixture : public ::testing::Test {
 protected:
  bare_host_fixture();
  ~bare_host_fixture() override;
  void TearDown() override;

  hostsim::Host& host() { return *host_; }
  // Loads a module; fails the test when the host cannot load it.
  void load(const std::string& module);
  // Points this test program's own forwarders (the add-on code linked into the test) at the
  // host's table and token, as SetImportedFuncAddrs and initialize would.
  void connect_forwarders();

 private:
  std::optional<hostsim::Host> host_;
};

// A fresh simulated host with the add-on module loaded.
class hostsim_fixture : public bare_host_fixture {
 protected:
  void SetUp() override { load(addon_module); }
};

}  // namespace testkit
