// Free wall coverings with every host call, then every host allocation, failing in turn: nothing
// escapes, no temporary stays in the plan (but one whose own deletion failed), every covering
// placed is whole, the undo step closes and nothing leaks.
#include <gmock/gmock.h>

#include <algorithm>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/wall/free_wall.h"
#include "free_wall_kit.h"
#include "host/arc_group_records.h"
#include "host/drafting_records.h"
#include "hostsim/elements/grouping.h"
#include "hostsim/core/memory.h"
#include "kit/fault_sweep.h"

namespace {

using namespace free_wall_kit;

// A closed polyline with a clockwise arc, automatic grouping on.
const drawn_polyline drawn{{{0, 0}, {4, 0}, {4, 3}, {0, 0}}, {{2, -0.5}}, false};

struct outcome {
  std::size_t temporaries = 0;
  std::size_t coverings = 0;
  std::size_t whole = 0;
  bool undo_closed = false;
};

// Sets the project up without a host call, arms the fault, plays the command.
template <class Arm>
outcome play(hostsim::Host& h, Arm arm) {
  hostsim::library::part_spec spec;
  spec.document_name = u"Wall Covering";
  const int32_t part = hostsim::library::add(spec).index();
  hostsim::grouping::current().automatic = true;
  hostsim::input_script script(h);
  script.point(0, 0);
  script.point(3, 1);
  h.set_family_handler("interface_call", 'IPOL',
                       [](void* r, void*, void*) { return answer_polyline(drawn, r); });
  host::element_record settings;
  settings.set<host::element_header::type>(host::object::type);
  settings.set<host::object::library_index>(part);
  hostsim::parameter_list params;
  for (const char* name : single_names) {
    hostsim::stored_parameter p;
    p.record.set<hp::type_code>(4);
    std::memcpy(p.record.data() + hp::name_offset, name, std::strlen(name));
    params.push_back(p);
  }
  for (const char* name : array_names) {
    hostsim::stored_parameter p;
    p.record.set<hp::type_code>(4);
    p.record.set<hp::type_modifier>(hp::array_modifier);
    p.record.set<hp::rows>(1);
    p.record.set<hp::columns>(1);
    std::memcpy(p.record.data() + hp::name_offset, name, std::strlen(name));
    p.array_data.assign(8, 0);
    p.has_array = true;
    params.push_back(p);
  }
  host::element_memo_record memo;
  memo.set<host::element_memo::parameters>(hostsim::hand_out_parameter_list(params));

  arm(h);
  if (host_undo_open(u"Create Coverings") == host::no_error) {
    coverings::wall_place_free_coverings(true, settings, memo);
    host_undo_close();
  }
  h.clear_faults();
  hostsim::memory::fail_allocation(0);
  HostHandle list = memo.get<host::element_memo::parameters>();
  coverings::release_parameter_list(list);

  outcome o;
  o.undo_closed = !h.undo_step_open();
  hostsim::element_store& store = h.elements();
  for (uint32_t type : {host::line::type, host::arc_element::type})
    for (int32_t i = 1; i <= store.count(type); ++i)
      o.temporaries += store.find(type, i) != nullptr;
  for (int32_t i = 1; i <= store.count(host::object::type); ++i)
    if (const hostsim::stored_element* e = store.find(host::object::type, i)) {
      ++o.coverings;
      const hostsim::parameter_list l = hostsim::parameters_of(*e);
      const auto* bega = hostsim::find_parameter(l, "BEGA");
      const auto* enda = hostsim::find_parameter(l, "ENDA");
      o.whole += bega && enda && bega->number() > 0 && enda->number() > 0;
    }
  return o;
}

TEST(free_wall_sweep, every_host_call_failing_in_turn) {
  uint64_t n = 1;
  for (; n <= 400; ++n) {
    SCOPED_TRACE(n);
    hostsim::Host h({.call_log = true});
    outcome o;
    auto session = [&](hostsim::Host& host) {
      o = play(host, [n](hostsim::Host& x) { x.inject({"", std::nullopt, n, host::err_generic}); });
    };
    const std::vector<std::string> problems = testkit::swept_run(h, session);
    auto faulted =
        std::find_if(h.calls().begin(), h.calls().end(), [](const auto& c) { return c.faulted; });
    if (faulted == h.calls().end()) {
      EXPECT_EQ(o.coverings, 3u);
      EXPECT_EQ(o.temporaries, 0u);
      break;
    }
    EXPECT_THAT(problems, ::testing::IsEmpty()) << faulted->op;
    // A refused close is the host's to answer for; a refused deletion leaves its temporary; a
    // handle whose size the host cannot tell reads as empty, so its covering keeps the values
    // it had.
    EXPECT_TRUE(o.undo_closed || faulted->op == "undo_close");
    EXPECT_LE(o.temporaries, faulted->op == "element_delete" ? 1u : 0u) << faulted->op;
    if (faulted->op != "BMGetHandleSize") {
      EXPECT_EQ(o.whole, o.coverings) << faulted->op;
    }
    EXPECT_LE(o.coverings, 3u);
  }
  EXPECT_LT(n, 400u);
}

TEST(free_wall_sweep, every_allocation_failing_in_turn) {
  uint64_t n = 1;
  for (; n <= 400; ++n) {
    SCOPED_TRACE(n);
    hostsim::Host h;
    outcome o;
    uint64_t used = 0;
    auto session = [&](hostsim::Host& host) {
      o = play(host, [n, &used](hostsim::Host&) {
        used = hostsim::memory::allocation_count();
        hostsim::memory::fail_allocation(n);
      });
    };
    const std::vector<std::string> problems = testkit::swept_run(h, session);
    EXPECT_THAT(problems, ::testing::IsEmpty());
    EXPECT_TRUE(o.undo_closed);
    EXPECT_EQ(o.temporaries, 0u);
    EXPECT_EQ(o.whole, o.coverings);
    if (hostsim::memory::allocation_count() - used < n) break;
  }
  EXPECT_LT(n, 400u);
}

}  // namespace
