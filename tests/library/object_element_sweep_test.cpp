// Fault sweeps over creating and storing a covering object: each host call, then each host
// memory allocation, fails in turn. Every run answers false where it failed, throws nothing,
// disposes every memo it took for a write and leaks nothing.
#include <gmock/gmock.h>

#include "framework/app/application.h"
#include "framework/elements/memo_release.h"
#include "framework/elements/plan.h"
#include "framework/library/object.h"
#include "framework/library/project.h"
#include "kit/fault_sweep.h"
#include "placed_part_fixture.h"

namespace {

using namespace Archi_frame;
using namespace placed_part_test;

constexpr uint64_t most_runs = 600;

void session(hostsim::Host&) {
  if (!project_made()) return;
  auto& part = *lib::find(general_object);
  part.parameters = {length("ac_length", 1.0), length("ac_width", 0.0),
                     lengths("ac_list", {0.1, 0.2})};
  hostsim::placed_parts::set_script(general_object, double_the_length);
  Archi_lib_part::forget_standard_subtypes();
  host_undo_open(u"Sweep");
  {
    Archi_plan plan(nullptr, 0, true);
    host::element_record settings;
    settings.set<host::element_header::type>(host::object::type);
    host::element_memo_record memo;
    if (host_element_get_defaults(settings.data(), memo.data()) == host::no_error) {
      Archi_object covering(settings, memo, &plan);
      release_memo(memo);
      if (covering.find("ac_length")) covering.set_length_param("ac_length", 1.5, 0, 0, false);
      if (covering.create(&plan)) {
        covering.set_angle(0.5);
        covering.store(nullptr, nullptr);
      }
      Archi_object copy(covering);
      copy.clear_identity();
      copy.store(nullptr, nullptr);
    } else {
      release_memo(memo);
    }
    std::unique_ptr<Archi_element> made(Archi_lib_part::create_by_index(general_object, 0));
    if (auto* object = Archi_object::cast(made.get())) object->create(&plan);
  }
  the_application().close_project();
  Archi_lib_part::forget_standard_subtypes();
  host_undo_close();
}

TEST(object_element_sweep, failing_each_host_call_in_turn) {
  EXPECT_GT(testkit::sweep_host_calls(session, most_runs), 60u);
}

TEST(object_element_sweep, failing_each_host_memory_allocation_in_turn) {
  EXPECT_GT(testkit::sweep_allocations(session, most_runs), 10u);
}

}  // namespace
