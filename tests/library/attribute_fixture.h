// A fresh simulated host for the attribute classes: the test program's own forwarders point at
// it, the call log is on, an undo step is open, and at the end no host memory the add-on's code
// took may still be live.
#pragma once
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/project.h"
#include "framework/library/spec_cache.h"
#include "framework/library/specification.h"
#include "host/forwarders.h"
#include "hostsim/attributes.h"
#include "hostsim/memory.h"
#include "kit/hostsim_fixture.h"

namespace attribute_test {

class attribute_fixture : public testkit::bare_host_fixture {
 protected:
  void SetUp() override {
    connect_forwarders();
    host().set_call_log(true);
    ASSERT_EQ(host_undo_open(u"Test"), host::no_error);
  }
  void TearDown() override {
    project_.reset();
    if (host().undo_step_open()) host_undo_close();
    std::vector<std::string> live;
    for (const auto& b : hostsim::memory::live(hostsim::memory::origin::addon))
      live.push_back(b.kind + " of " + std::to_string(b.size) + " bytes");
    EXPECT_THAT(live, ::testing::IsEmpty()) << "host memory left live";
    bare_host_fixture::TearDown();
  }

  hostsim::attribute_tables& tables() { return host().attributes(); }
  // The project context, made on first use and ended before the leak check.
  Archi_frame::Archi_project& project() {
    if (!project_) project_.emplace(0, nullptr);
    return *project_;
  }
  Archi_frame::Archi_specification& spec() { return project().get_specification(); }
  Archi_frame::Archi_spec_cache& cache() { return project().get_spec_cache(); }
  void end_project() { project_.reset(); }

  // Slot calls of one operation since the last mark.
  int calls_of(std::string_view op) {
    int n = 0;
    const auto& calls = host().calls();
    for (std::size_t i = mark_; i < calls.size(); ++i)
      if (calls[i].op == op) ++n;
    return n;
  }
  void mark() { mark_ = host().calls().size(); }

  // Empties every table, for projects built from nothing.
  void empty_project() {
    for (uint32_t type = 1; type <= host::last_attribute_type; ++type)
      for (int32_t i = tables().count(type); i > 0; --i) tables().remove(type, i);
  }

 private:
  std::optional<Archi_frame::Archi_project> project_;
  std::size_t mark_ = 0;
};

}  // namespace attribute_test
