// Fault sweeps over the interactive placement of an object, the store and load of an element
// set, and the reading of an element's components: each host call, then each host memory
// allocation, fails in turn. No run throws, and every defaults memo, parameter list, GUID list
// and reference handle taken is released.
#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "elements/element_support.h"
#include "framework/app/application.h"
#include "framework/elements/components.h"
#include "framework/elements/element_set.h"
#include "framework/elements/plan.h"
#include "framework/elements/visitor.h"
#include "framework/library/object.h"
#include "framework/library/project.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/dialogs/object_settings.h"
#include "hostsim/elements/components.h"
#include "hostsim/project/attributes.h"
#include "kit/fault_sweep.h"
#include "placed_part_fixture.h"

namespace {

using namespace Archi_frame;
using namespace placed_part_test;
namespace os = hostsim::object_settings;

constexpr uint64_t most_runs = 600;

// The placement: a missing layer first ("Choose Layer"), then a locked one ("Unlock Layer").
void placement_session(hostsim::Host& h) {
  // The session runs again from the start for each fault, so it sets everything it relies on anew:
  // the parameter list, the layer flags, the dialog's answers and the alerts.
  lib::find(general_object)->parameters = {length("ac_length", 1.0), length("ac_width", 0.0)};
  const int32_t walls = h.attributes().find_name(2, "Walls");
  h.attributes().set_layer_flags(walls, 2);
  os::answer missing;
  // Layer 99 leads to the missing-layer alert, and "Choose Layer" opens the dialog a second time,
  // which takes the next answer in order. That answer names "Walls", whose flag 2 stands for
  // locked.
  missing.layer = 99;
  os::answer chosen;
  chosen.layer = int16_t(walls);
  chosen.parameters = {{"ac_length", 2.0}};
  os::script(missing);
  os::script(chosen);
  hostsim::dg::script_alert("Choose Layer");
  hostsim::dg::script_alert("Unlock Layer");
  // Forgotten before and after the run, so that subtypes learned in one run do not spare the next
  // one its host calls.
  Archi_lib_part::forget_standard_subtypes();
  if (!project_made(true)) return;
  host_undo_open(u"Sweep");
  {
    host::element_record record;
    record.set<host::element_header::type>(host::object::type);
    record.set<host::object::library_index>(general_object);
    Archi_object* io = new (std::nothrow) Archi_object(record, nullptr, nullptr);
    if (io) {
      // The result belongs to the caller and may be null, which delete accepts. edit_settings
      // takes io by reference and can put another object there, so the delete below must follow
      // the call and use io as it then stands.
      delete Archi_object::edit_settings(io, true, 0, true);
      delete io;
    }
  }
  the_application().close_project();
  Archi_lib_part::forget_standard_subtypes();
  host_undo_close();
}

// A set of two lines with user data, stored, loaded anew and walked; the sets of a line.
void element_set_session(hostsim::Host& h) {
  host_undo_open(u"Sweep");
  host::element_record r;
  r.set<host::element_header::type>(19);
  const host::element_record first = h.elements().add(r, {}).record.full();
  const host::element_record second = h.elements().add(r, {}).record.full();
  // The set is given plain pointers to these two, so they are declared outside the block in which
  // it lives and outlast it.
  element_support::whole_record_element a(first, nullptr), b(second, nullptr);
  if (project_made(true)) {
    auto data = std::make_unique<element_set_user_data>(1);
    if (HostHandle bytes = BMAllocateHandle(4, 2, 0)) {
      data->set_data(bytes);
      BMKillHandle(&bytes);
    }
    Archi_element_set set({&a, &b}, std::move(data));
    if (set.store()) {
      Archi_element_set again(set.guid());
      if (again.get_user_data() && again.remove_element(&a)) again.store();
      struct keep_none : element_visitor {
        bool visit(Archi_element*, int32_t) override { return false; }
      } visitor;
      again.for_each(visitor);
      std::vector<Archi_element_set> found;
      // The sets are asked for by b, because on a run without faults a has been taken out of the
      // stored set by then.
      the_application().get_project().get_plan().get_element_sets(found, &b);
      for (auto& s : found) s.load();
    }
  }
  the_application().close_project();
  host_undo_close();
}

void components_session(hostsim::Host& h) {
  host::element_record r;
  r.set<host::element_header::type>(19);
  element_support::whole_record_element line(h.elements().add(r, {}).record.full(), nullptr);
  // The first entry carries the 1 and 2 that the listing below is set for, the second has zeros
  // there, and the third brings a text of its own, so three kinds of component are read.
  hostsim::components::set_components(
      line.get_guid(),
      {{0, 1, 2, 0, 1.0, {}}, {0, 0, 0, 1, 0.0, {}}, {5, 0, 0, 2, 2.0, {"own", "", "", "", ""}}});
  hostsim::components::set_listing(1, 2, {"a", "b", "c", "d", "e"});
  std::vector<Archi_component> out;
  line.get_components(out);
}

// The lower bound gives the sweep its worth: a session that ended at its first step would have few
// calls to fail and would otherwise pass without having tested much.
TEST(object_placement_sweep, failing_each_host_call_in_turn) {
  EXPECT_GT(testkit::sweep_host_calls(placement_session, most_runs), 20u);
}
TEST(object_placement_sweep, failing_each_host_memory_allocation_in_turn) {
  EXPECT_GT(testkit::sweep_allocations(placement_session, most_runs), 5u);
}
TEST(element_sets_sweep, failing_each_host_call_in_turn) {
  EXPECT_GT(testkit::sweep_host_calls(element_set_session, most_runs), 5u);
}
TEST(element_sets_sweep, failing_each_host_memory_allocation_in_turn) {
  EXPECT_GT(testkit::sweep_allocations(element_set_session, most_runs), 3u);
}
TEST(element_components_sweep, failing_each_host_call_in_turn) {
  EXPECT_GT(testkit::sweep_host_calls(components_session, most_runs), 3u);
}
TEST(element_components_sweep, failing_each_host_memory_allocation_in_turn) {
  EXPECT_GE(testkit::sweep_allocations(components_session, most_runs), 2u);
}

}  // namespace
