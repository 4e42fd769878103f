// A fresh simulated host for the file services, which the test program links itself. At the end
// no host file object is left and no host memory the framework took is still held.
#pragma once
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "hostsim/files/files.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"

namespace iotest {

class io_fixture : public testkit::bare_host_fixture {
 protected:
  void TearDown() override {
    EXPECT_EQ(hostsim::files::open_files(), 0) << "host file objects left";
    // With the add-on loaded its own blocks are live until it goes; the unload reports leaks.
    if (!addon_loaded_) {
      EXPECT_THAT(hostsim::memory::live(hostsim::memory::origin::addon), ::testing::IsEmpty());
    }
    bare_host_fixture::TearDown();
  }
  // The alerts the user saw, as the transcript shows them.
  std::vector<std::string> alerts() {
    std::vector<std::string> seen;
    for (auto& e : host().transcript())
      if (e.kind == "alert") seen.push_back(e.text);
    return seen;
  }
  bool addon_loaded_ = false;
};

// The same with the add-on loaded and this program's forwarders on its table: alerts and the
// add-on's own resources are reached as the add-on reaches them.
class io_addon_fixture : public io_fixture {
 protected:
  void SetUp() override {
    load(testkit::addon_module);
    connect_forwarders();
    addon_loaded_ = true;
  }
};

}  // namespace iotest
