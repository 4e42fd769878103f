// A fault sweep over the create and store of a text, a symbol label and a linear dimension: every
// host call, then every host-memory allocation, fails in turn. The answers are false or null;
// nothing is thrown and nothing is left live.
#include <gmock/gmock.h>

#include <memory>

#include "framework/drafting/dimension.h"
#include "framework/drafting/label.h"
#include "framework/drafting/text.h"
#include "framework/elements/plan.h"
#include "hostsim/library/library.h"
#include "kit/fault_sweep.h"
#include "library/placed_part_fixture.h"

namespace {

using namespace Archi_frame;
namespace lib = hostsim::library;
using placed_part_test::length;

constexpr uint64_t most_runs = 400;

// Created, changed and stored again as a copy; every wrapper made with std::nothrow.
template <class T, class Prepare>
void create_and_store(Archi_plan& plan, Prepare prepare) {
  std::unique_ptr<T> e(new (std::nothrow) T());
  if (!e) return;
  prepare(*e);
  if (e->create(&plan)) e->store(nullptr, nullptr);
  std::unique_ptr<T> copy(new (std::nothrow) T(*e));
  if (copy) copy->store(nullptr, nullptr);
}

void session(hostsim::Host&) {
  lib::find(4)->parameters = {length("arrow", 1.5), length("gap", 0.25)};
  if (host_undo_open(u"Sweep") != host::no_error) return;
  {
    Archi_plan plan(nullptr, 0, true);
    create_and_store<Archi_text>(plan, [](Archi_text& t) { t.set_text("Swept"); });
    create_and_store<Archi_label>(plan, [](Archi_label&) {});
    create_and_store<Archi_dimension>(plan, [](Archi_dimension& d) {
      d.set_points(std::vector<Archi_point>{{0, 0, 0}, {2, 0, 0}});
    });
    std::unique_ptr<Archi_label> made(Archi_label::create_default('SYMB', 4));
    if (made) made->change(&plan);
  }
  host_undo_close();
}

TEST(element_pattern_sweep, failing_each_host_call_in_turn) {
  EXPECT_GT(testkit::sweep_host_calls(session, most_runs), 30u);
}

TEST(element_pattern_sweep, failing_each_host_memory_allocation_in_turn) {
  EXPECT_GT(testkit::sweep_allocations(session, most_runs), 10u);
}

}  // namespace
