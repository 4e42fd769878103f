// A fresh simulated host for the attribute classes: the element fixture's (forwarders at the
// host, an undo step open, no host memory left live at the end) with the call log on and a
// project context of the test's own.
#pragma once
#include <gmock/gmock.h>

#include <optional>
#include <string_view>

#include "framework/app/application.h"
#include "framework/library/project.h"
#include "framework/library/spec_cache.h"
#include "framework/library/specification.h"
#include "hostsim/project/attributes.h"
#include "kit/element_fixture.h"

namespace attribute_test {

class attribute_fixture : public testkit::element_fixture {
 protected:
  void SetUp() override {
    element_fixture::SetUp();
    host().set_call_log(true);
  }
  void TearDown() override {
    project_.reset();
    Archi_frame::the_application().close_project();
    element_fixture::TearDown();
  }

  hostsim::attribute_tables& tables() { return host().attributes(); }
  // The test's project context, made on first use and ended before the leak check.
  Archi_frame::Archi_project& project() {
    if (!project_) project_.emplace(0, nullptr);
    return *project_;
  }
  Archi_frame::Archi_specification& spec() { return project().get_specification(); }
  Archi_frame::Archi_spec_cache& cache() { return project().get_spec_cache(); }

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
