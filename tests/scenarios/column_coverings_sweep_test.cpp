// Fault sweeps over the column coverings' session (placed on two columns, one dragged, both
// resized, one deleted): each host call, then each host-memory allocation, fails in turn (every
// fourth under the sanitizers, each run apart, kit/forked_sweep.h). No run may let an exception
// reach the host, leave an undo step open or leak, and none may leave a covering linked one way
// only or observed without its links.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/column_records.h"
#include "host/construction_records.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/dialogs/settings_dialog.h"
#include "hostsim/elements/user_actions.h"
#include "kit/hostsim_fixture.h"
#include "kit/module_sweep.h"

namespace {

namespace eh = host::element_header;
namespace co = host::column;
namespace ua = hostsim::user_actions;

constexpr uint64_t most_runs = 800;

host::guid column(hostsim::Host& host, double x) {
  host::element_record r;
  r.set<eh::type>(co::type);
  r.set<eh::layer>(1);
  r.set<co::origin_x>(x);
  hostsim::stored_element& e = host.elements().add(r, {});
  host::neig_record neig;
  neig.set<host::neig::type>(hostsim::neig_type_of_element(co::type));
  neig.set<host::neig::guid>(e.guid());
  neig.set<host::neig::point>(1);
  host.elements().select(neig, true);
  return e.guid();
}

// What the command left: a covering linked one way only, or observed without its links.
void check_links(hostsim::Host& host, std::vector<std::string>& problems) {
  hostsim::element_store& store = host.elements();
  for (const auto& l : hostsim::element_links::all()) {
    if (!store.find(l.from) || !store.find(l.to)) continue;
    if (!hostsim::element_links::flags(l.to, l.from)) problems.push_back("a one-way link");
  }
  for (const host::guid& g : store.observed())
    if (const hostsim::stored_element* e = store.find(g))
      if (e->type() == host::placed_object::type && hostsim::element_links::from(g).empty())
        problems.push_back("a covering observed without links");
}

// The session's problems. A deletion the add-on could not follow may leave a covering whose
// column is gone; the links are checked where the command ends.
std::vector<std::string> one_session(hostsim::Host& host) {
  const host::guid a = column(host, 0), b = column(host, 4);
  hostsim::settings_dialog::answer ok;
  ok.parameters = {{"ac_solid_elem_cut", 1.0}};
  hostsim::settings_dialog::script(ok);
  std::vector<std::string> problems;
  if (host.load(testkit::addon_module)) {
    host.menu_command(32500, 1);
    check_links(host, problems);
    host::edit_params_record drag;
    drag.set<host::edit_params::edit_code>('DRAG');
    drag.set<host::edit_params::second_x>(1);
    ua::edit(host, {a}, drag);
    ua::reshape(host, {a, b}, 'RSIZ', [](host::element_record& r) { r.set<co::core_width>(0.8); });
    ua::remove(host, {b});
    host.unload();
  }
  for (auto& p : host.problems())
    // The script's own parameter cannot be set when the library failed to register.
    if (p.rfind("settings dialog: the defaults have no parameter", 0) != 0) problems.push_back(p);
  for (auto& step : host.protocol())
    if (step.find("-> exception") != std::string::npos) problems.push_back("exception: " + step);
  return problems;
}

// The failure is armed before the load, so the load's own calls are swept too.
const auto armed_first = [](hostsim::Host& host, const auto& arm) {
  arm();
  return one_session(host);
};

class column_coverings_sweep : public ::testing::Test {
 protected:
  void SetUp() override { host::reset_table(); }
  void TearDown() override {
    ua::current_options() = {};
    host::reset_table();
  }
};

TEST_F(column_coverings_sweep, failing_each_host_call_in_turn) {
  const uint64_t n = testkit::sweep_each_host_call(armed_first, most_runs);
  EXPECT_GT(n, 40u) << "the session makes more host calls than that";
}

TEST_F(column_coverings_sweep, failing_each_host_memory_allocation_in_turn) {
  testkit::sweep_each_allocation(armed_first, most_runs);
}

}  // namespace
