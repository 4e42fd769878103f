// The framework's project, teamwork and product operations against a fresh simulated host: this
// test program's forwarders on the host's table, the call log on. At the end the add-on's code
// holds no more host memory than it did at the start.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hostsim/core/host.h"
#include "hostsim/core/names.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"

class project_host_test : public testkit::bare_host_fixture {
 protected:
  void SetUp() override { connect(); }
  void TearDown() override {
    EXPECT_EQ(held(), held_at_start_) << "host memory left behind";
    EXPECT_TRUE(hostsim::memory::bad_releases().empty()) << "a block released twice";
    bare_host_fixture::TearDown();
  }

  // With the add-on loaded: its resources are the ones read.
  void load_addon() {
    load(testkit::addon_module);
    connect();
  }
  // Takes an operation out of the host, as a host that lacks it.
  void remove(std::string_view op) {
    host().make_absent(op);
    connect();
  }

  static std::size_t held() { return hostsim::memory::live(hostsim::memory::origin::addon).size(); }
  // Blocks of the add-on's taken since the start and still live.
  std::size_t leaked() const { return held() - held_at_start_; }

  // The slot calls logged since the mark, by operation name; a family call shows its code instead
  // ("PROJ").
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    const auto& all = host().calls();
    for (std::size_t i = mark_; i < all.size(); ++i) {
      const auto& c = all[i];
      if (c.slot == 0) continue;
      out.push_back(c.code ? hostsim::fourcc_text(*c.code).substr(1, 4) : c.op);
    }
    return out;
  }
  int count_of(std::string_view op) {
    int n = 0;
    for (const auto& c : calls()) n += c == op;
    return n;
  }
  void mark() { mark_ = host().calls().size(); }

 private:
  void connect() {
    host().set_call_log(true);
    connect_forwarders();
    held_at_start_ = held();
    mark();
  }

  std::size_t held_at_start_ = 0;
  std::size_t mark_ = 0;
};
