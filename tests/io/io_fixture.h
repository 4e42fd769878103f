// A fresh simulated host with this test program's forwarders pointed at it. At the end no block
// of the add-on's may be left: the product database, its streams and handles release all.
#pragma once
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "hostsim/memory.h"
#include "kit/hostsim_fixture.h"

namespace iotest {

inline std::vector<std::string> addon_blocks() {
  std::vector<std::string> out;
  for (const auto& b : hostsim::memory::live(hostsim::memory::origin::addon))
    out.push_back(b.kind + " of " + std::to_string(b.size) + " bytes");
  return out;
}

class host_test : public testkit::bare_host_fixture {
 protected:
  void SetUp() override { connect_forwarders(); }
  void TearDown() override {
    EXPECT_THAT(addon_blocks(), ::testing::IsEmpty()) << "left allocated";
    bare_host_fixture::TearDown();
  }
};

}  // namespace iotest
