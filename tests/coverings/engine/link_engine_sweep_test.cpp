// The link engine's session of scenarios/link_engine.xml with each call of the test module failing
// in turn, then each allocation: every handler ends cleanly, no covering is left linked one way,
// no layer keeps changed flags, group suspension is as it was, nothing leaks.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "host/covering_records.h"
#include "hostsim/project/attributes.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/environment.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "hostsim/elements/user_actions.h"
#include "kit/hostsim_fixture.h"

namespace {

namespace eh = host::element_header;
namespace ua = hostsim::user_actions;
const std::string module = ARCHI_LINK_ENGINE_MODULE;
constexpr uint64_t most_runs = 4000;

host::guid slab(hostsim::Host& h, double x, int16_t layer) {
  host::element_record r;
  r.set<eh::type>(8);
  r.set<eh::layer>(layer);
  std::vector<unsigned char> coords(16 * 5, 0);
  const double points[4][2] = {{x, 0}, {x + 4, 0}, {x + 4, 3}, {x, 0}};
  for (int i = 0; i < 4; ++i) std::memcpy(coords.data() + 16 * (i + 1), points[i], 16);
  return h.elements().add(r, {{host::element_memo::coords::offset, coords}}).guid();
}

host::guid object(hostsim::Host& h, int32_t index) {
  const hostsim::stored_element* e = h.elements().find(6, index);
  return e ? e->guid() : host::guid{};
}

// Links the engine would read as slots, where the element in the slot does not name this one
// back in the same slot.
std::vector<std::string> one_way_links(hostsim::Host& h) {
  std::vector<std::string> out;
  auto slots = [](const host::guid& g) {
    std::pair<host::guid, host::guid> s;
    for (const auto& l : hostsim::element_links::from(g))
      (l.flags == host::link_flags::first_slot ? s.first : s.second) = l.to;
    return s;
  };
  for (const host::guid& g : h.elements().observed()) {
    const hostsim::stored_element* e = h.elements().find(g);
    if (!e) continue;
    const auto mine = slots(g);
    for (int slot = 0; slot < 2; ++slot) {
      const host::guid other = slot == 0 ? mine.first : mine.second;
      if (other.is_null() || !h.elements().find(other)) continue;
      const auto theirs = slots(other);
      if (!((slot == 0 ? theirs.first : theirs.second) == g))
        out.push_back("type " + std::to_string(e->type()) + " #" + std::to_string(e->index()) +
                      " slot " + std::to_string(slot + 1) + " is not linked back");
    }
  }
  return out;
}

// The scenario's session; what was left wrong.
std::vector<std::string> session(hostsim::Host& h) {
  std::vector<std::string> wrong;
  const host::guid s1 = slab(h, 0, 1), s2 = slab(h, 10, 1);
  const int16_t hidden = int16_t(h.attributes().count(2) + 1);
  h.attributes().add(2, "Hidden");
  h.attributes().set_layer_flags(hidden, 1 | 8);
  // A module that could not start is not this test's business.
  if (!h.load(module)) return h.take_problems();
  h.menu_command(32500, 3);
  h.menu_command(32500, 2);
  // One covering on the hidden layer.
  if (hostsim::stored_element* e = h.elements().find(6, 3)) e->record.set<eh::layer>(hidden);
  const bool suspended = hostsim::environment::current().groups_suspended;
  ua::change_settings(h, s1, [](host::element_record& r) { r.set<host::field<double, 128>>(1); });
  std::vector<host::guid> sources{s1};
  for (const auto& l : hostsim::element_links::from(s1)) sources.push_back(l.to);
  ua::copy(h, sources);
  if (const host::guid c = object(h, 2); !c.is_null()) {
    host::edit_params_record drag;
    drag.set<host::edit_params::edit_code>('DRAG');
    drag.set<host::edit_params::second_x>(1);
    ua::edit(h, {c}, drag);
    ua::change_settings(
        h, c, [](host::element_record& r) { r.set<host::covering_object::library_index>(2); });
  }
  if (const host::guid c = object(h, 4); !c.is_null()) ua::remove(h, {c});
  ua::remove(h, {s2});
  if (hostsim::environment::current().groups_suspended != suspended)
    wrong.push_back("group suspension changed");
  if (h.attributes().layer_flags_of(hidden) != (1 | 8)) wrong.push_back("layer flags changed");
  for (auto& w : one_way_links(h)) wrong.push_back(w);
  h.unload();
  for (auto& p : h.take_problems()) wrong.push_back(p);
  for (auto& step : h.protocol())
    if (step.find("-> exception") != std::string::npos) wrong.push_back("exception: " + step);
  return wrong;
}

TEST(link_engine_sweep, the_session_is_sound_without_faults) {
  hostsim::Host h;
  EXPECT_THAT(session(h), ::testing::IsEmpty());
}

TEST(link_engine_sweep, each_host_call_failing_in_turn) {
  uint64_t n = 1;
  for (; n <= most_runs; ++n) {
    SCOPED_TRACE(n);
    hostsim::Host h({.call_log = true});
    h.inject({"", std::nullopt, n, host::err_generic});
    const auto wrong = session(h);
    auto faulted =
        std::find_if(h.calls().begin(), h.calls().end(), [](const auto& c) { return c.faulted; });
    if (faulted == h.calls().end()) break;
    auto kept = wrong;
    // A refused close leaves the step open: the add-on cannot do more than ask.
    if (faulted->op == "undo_close")
      std::erase_if(kept, [](const std::string& p) {
        return p.find("with the undo step") != std::string::npos;
      });
    EXPECT_THAT(kept, ::testing::IsEmpty())
        << "faulted: " << faulted->op << "(" << faulted->args << ")";
  }
  EXPECT_LE(n, most_runs);
}

TEST(link_engine_sweep, each_allocation_failing_in_turn) {
  uint64_t n = 1;
  for (; n <= most_runs; ++n) {
    SCOPED_TRACE(n);
    hostsim::Host h;
    const uint64_t before = hostsim::memory::allocation_count();
    hostsim::memory::fail_allocation(n);
    EXPECT_THAT(session(h), ::testing::IsEmpty());
    if (hostsim::memory::allocation_count() - before < n) break;
  }
  EXPECT_LE(n, most_runs);
}

}  // namespace
