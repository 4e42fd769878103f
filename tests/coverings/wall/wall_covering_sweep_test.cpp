// The wall coverings' session (two walls at a corner with a window and a door and a wall standing
// on one of them covered in one group, a batch editing one wall twice, a wall deleted, a
// covering's own settings changed) with each host call failing in turn, then each allocation:
// every command ends with its undo step closed, nothing is linked one way, no group is left
// empty, no list of changed walls outlives its batch, and nothing leaks. A part without one of
// the arrays the writer needs fails its covering only.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Src/coverings/wall/wall_covering.h"
#include "Src/settings/covering_settings.h"
#include "coverings/one_way_links.h"
#include "kit/module_sweep.h"
#include "hostsim/core/memory.h"
#include "hostsim/elements/grouping.h"
#include "hostsim/elements/walls.h"
#include "kit/element_fixture.h"
#include "wall_covering_kit.h"

namespace {

using namespace plate_kit;
namespace eh = host::element_header;
namespace wl = host::wall;
namespace ua = hostsim::user_actions;
constexpr uint64_t most_runs = 12000;

host::guid add_wall(hostsim::Host& h, double x1, double y1, double x2, double y2) {
  host::element_record r;
  r.set<eh::type>(wl::type);
  r.set<eh::layer>(int16_t(1));
  hostsim::wall_defaults(r);
  r.set<wl::begin_x>(x1);
  r.set<wl::begin_y>(y1);
  r.set<wl::end_x>(x2);
  r.set<wl::end_y>(y2);
  hostsim::stored_element& e = h.elements().add(r, {});
  hostsim::wall_stored(h.elements(), e);
  return e.guid();
}

void add_opening(hostsim::Host& h, const host::guid& owner, uint32_t type, double at) {
  host::element_record r;
  r.set<eh::type>(type);
  r.set<eh::layer>(int16_t(1));
  hostsim::wall_defaults(r);
  r.set<host::opening::owner>(owner);
  r.set<host::opening::location>(at);
  hostsim::stored_element& e = h.elements().add(r, {});
  hostsim::wall_stored(h.elements(), e);
}

void menu(int16_t item) {
  host::menu_params_record params;
  params.set<host::menu_params::menu_list>(int16_t(32500));
  params.set<host::menu_params::item_index>(item);
  Archi_frame::Archi_menu_event event(params.data());
  try {
    shell().on_menu_command(event);
  } catch (...) {
  }
}

// Groups no live element belongs to.
std::vector<std::string> empty_groups(hostsim::Host& h) {
  std::vector<std::string> out;
  hostsim::element_store& store = h.elements();
  for (int32_t g = 1; g <= store.count(28); ++g) {
    const hostsim::stored_element* group = store.find(28, g);
    if (!group) continue;
    bool member = false;
    for (uint32_t type = 1; type <= 42 && !member; ++type) {
      if (type == 28) continue;
      for (int32_t i = 1; i <= store.count(type) && !member; ++i)
        if (const hostsim::stored_element* e = store.find(type, i))
          member = e->record.get<eh::group_guid>() == group->guid();
    }
    if (!member) out.push_back("group #" + std::to_string(g) + " is empty");
  }
  return out;
}

template <class Arm>
std::vector<std::string> session(hostsim::Host& h, Arm arm) {
  std::vector<std::string> wrong;
  const host::guid w1 = add_wall(h, 0, 0, 6, 0), w2 = add_wall(h, 6, 0, 6, 5),
                   w3 = add_wall(h, 3, -4, 3, 0);
  add_opening(h, w1, host::opening::window_type, 1.5);
  add_opening(h, w2, host::opening::door_type, 2.5);
  if (!h.load(testkit::addon_module)) return h.take_problems();
  host::import_table(h.table().data());
  host::set_token(h.token());
  next_settings() = {};
  next_settings().variation = 'VWCV';
  next_settings().params = wall_covering_kit::wall_part();
  next_settings().params.push_back({"ac_addon_access", 0.5});
  coverings::covering_settings_chooser() = &scripted_chooser;
  host_install_element_event_handler(&shell_handler);
  hostsim::grouping::current().automatic = true;
  hostsim::input_script input(h);
  arm();

  for (const host::guid& g : {w1, w2, w3}) {
    host::neig_record n;
    n.set<host::neig::type>(1u);
    n.set<host::neig::guid>(g);
    n.set<host::neig::point>(uint16_t(1));
    h.elements().select(n, true);
  }
  input.point(1, -1);
  menu(4);
  host::edit_params_record drag;
  drag.set<host::edit_params::edit_code>('DRAG');
  ua::edit(h, {w1, w1}, drag);
  if (coverings::changed_walls().exists() || coverings::changed_walls().count() != 0)
    wrong.push_back("the changed walls outlived their batch");
  ua::remove(h, {w2});
  for (const auto& l : hostsim::element_links::from(w3))
    ua::change_settings(h, l.to, [](host::element_record&) {});

  hostsim::faults::disarm();
  hostsim::memory::fail_allocation(0);
  if (h.undo_step_open()) wrong.push_back("an undo step was left open");
  if (coverings::changed_walls().exists()) wrong.push_back("a list of changed walls was left");
  for (auto& w : one_way_links(h)) wrong.push_back(w);
  for (auto& w : empty_groups(h)) wrong.push_back(w);
  coverings::covering_settings_chooser() = &choose_covering_settings;
  hostsim::grouping::current() = {};
  h.unload();
  host::reset_table();
  for (auto& leak : testkit::live_addon_blocks()) wrong.push_back("leak: " + leak);
  for (auto& p : h.take_problems()) wrong.push_back(p);
  return wrong;
}

TEST(wall_covering_sweep, the_session_is_sound_and_does_its_work) {
  hostsim::Host h;
  EXPECT_THAT(session(h, [] {}), ::testing::IsEmpty());
  std::size_t live = 0;
  for (int32_t i = 1; i <= h.elements().count(6); ++i) live += h.elements().find(6, i) != nullptr;
  // Three made; w1's rebuilt with its two neighbours'; w2's deleted and w1's rebuilt (w3 stands
  // on w1 only); w3's rebuilt in place.
  EXPECT_EQ(h.elements().count(6), 7);
  EXPECT_EQ(live, 2u);
  EXPECT_EQ(h.elements().count(28), 1);
}

TEST(wall_covering_sweep, each_host_call_failing_in_turn) {
  const uint64_t runs = testkit::sweep_each_host_call(
      [](hostsim::Host& h, auto arm) { return session(h, arm); }, most_runs);
  EXPECT_GT(runs, 500u) << "the session makes more host calls than that";
}

TEST(wall_covering_sweep, each_allocation_failing_in_turn) {
  testkit::sweep_each_allocation([](hostsim::Host& h, auto arm) { return session(h, arm); },
                                 most_runs);
}

}  // namespace
