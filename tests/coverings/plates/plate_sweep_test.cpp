// The slab and roof coverings' session (selected and drawn coverings of both kinds, then an edit,
// a copy and a deletion of their hosts) with each host call failing in turn, then each
// allocation: every command ends with its undo step closed, no temporary line is left, nothing is
// linked one way, and every polyline, memo and list handle is freed.
#include <gmock/gmock.h>

#include <numbers>
#include <string>
#include <vector>

#include "Src/settings/covering_settings.h"
#include "coverings/one_way_links.h"
#include "coverings/plate_kit.h"
#include "kit/module_sweep.h"
#include "hostsim/core/memory.h"
#include "hostsim/elements/links.h"
#include "kit/element_fixture.h"

namespace {

using namespace plate_kit;
namespace eh = host::element_header;
namespace ua = hostsim::user_actions;
constexpr uint64_t most_runs = 6000;

host::guid add_plate(hostsim::Host& h, uint32_t type, double x, bool arc) {
  testkit::outline_arrays outline = rectangle(x, 0, 4, 3);
  if (arc) outline.arcs.push_back({2, 3, std::numbers::pi / 2});
  host::element_record r;
  r.set<eh::type>(type);
  r.set<eh::layer>(int16_t(1));
  const int32_t c[3] = {outline.n(), outline.contours(), int32_t(outline.arcs.size())};
  std::memcpy(r.data() + (type == 8 ? 208 : 216), c, 12);
  if (type == 9) {
    r.set<host::field<double, 240>>(x);
    r.set<host::field<double, 256>>(x + 4);
    r.set<host::field<double, 144>>(0.5);
  }
  return h.elements().add(r, testkit::to_parts(outline)).guid();
}

void select_only(hostsim::Host& h, const host::guid& g) {
  h.elements().clear_selection();
  hostsim::stored_element* e = h.elements().find(g);
  if (!e) return;
  host::neig_record n;
  n.set<host::neig::type>(e->type() == 8 ? 15u : 17u);
  n.set<host::neig::guid>(g);
  n.set<host::neig::point>(uint16_t(1));
  h.elements().select(*e, n);
}

// A menu item of the shell inside the guard every callback of the add-on runs in.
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

// The session, with the fault armed once the add-on is loaded; what was left wrong.
template <class Arm>
std::vector<std::string> session(hostsim::Host& h, Arm arm) {
  std::vector<std::string> wrong;
  const host::guid slab = add_plate(h, 8, 0, true), roof = add_plate(h, 9, 10, false);
  if (!h.load(testkit::addon_module)) return h.take_problems();
  host::import_table(h.table().data());
  host::set_token(h.token());
  next_settings() = {};
  coverings::covering_settings_chooser() = &scripted_chooser;
  host_install_element_event_handler(&shell_handler);
  hostsim::input_script input(h);
  arm();

  select_only(h, slab);
  menu(3);
  h.elements().clear_selection();
  input.point(0, 20);
  input.polyline({{0, 20}, {4, 20}, {4, 23}, {0, 20}}, {{1, 2, 0.5}}, false);
  menu(3);
  next_settings().variation = 'VRCV';
  next_settings().params = roof_part();
  select_only(h, roof);
  menu(2);
  h.elements().clear_selection();
  input.point(0, 30);
  input.line_end(4, 30);
  input.point(1, 32);
  input.point(0, 30);
  input.polygon({{4, 30}, {4, 33}, {0, 33}});
  menu(2);
  ua::change_settings(h, slab, [](host::element_record& r) { r.set<host::field<double, 128>>(1); });
  std::vector<host::guid> copied{slab};
  for (const auto& l : hostsim::element_links::from(slab)) copied.push_back(l.to);
  ua::copy(h, copied);
  ua::remove(h, {roof});

  hostsim::faults::disarm();
  hostsim::memory::fail_allocation(0);
  if (h.undo_step_open()) wrong.push_back("an undo step was left open");
  for (int32_t i = 1; i <= h.elements().count(19); ++i)
    if (h.elements().find(19, i)) wrong.push_back("a temporary line was left");
  for (auto& w : one_way_links(h)) wrong.push_back(w);
  coverings::covering_settings_chooser() = &choose_covering_settings;
  h.unload();
  host::reset_table();
  for (auto& leak : testkit::live_addon_blocks()) wrong.push_back("leak: " + leak);
  for (auto& p : h.take_problems()) wrong.push_back(p);
  return wrong;
}

TEST(slab_covering_sweep, the_session_is_sound_and_does_its_work) {
  hostsim::Host h;
  std::size_t objects = 0;
  EXPECT_THAT(session(h, [&] {}), ::testing::IsEmpty());
  for (int32_t i = 1; i <= h.elements().count(6); ++i)
    objects += h.elements().find(6, i) != nullptr;
  // Four made, the slab's rebuilt, its copy's, the roof's deleted with its roof.
  EXPECT_EQ(h.elements().count(6), 6);
  EXPECT_EQ(objects, 4u);
}

TEST(slab_covering_sweep, each_host_call_failing_in_turn) {
  testkit::sweep_each_host_call([](hostsim::Host& h, auto arm) { return session(h, arm); },
                                most_runs);
}

TEST(slab_covering_sweep, each_allocation_failing_in_turn) {
  testkit::sweep_each_allocation([](hostsim::Host& h, auto arm) { return session(h, arm); },
                                 most_runs);
}

}  // namespace
