// Wall coverings in a simulated project: the test program's own covering code answers the host's
// notifications through the covering task shell, the settings come from the scripted chooser
// with a wall covering part's parameters, walls are stored as the host's create stores them (so
// the join graph knows them) with their doors and windows, and the side point is scripted.
#pragma once
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Src/coverings/wall/wall_covering.h"
#include "coverings/plate_kit.h"
#include "host/wall_records.h"
#include "hostsim/dialogs/input.h"
#include "hostsim/elements/grouping.h"
#include "hostsim/elements/walls.h"

namespace wall_covering_kit {

namespace wl = host::wall;
namespace op = host::opening;
using plate_kit::param;

// The wall covering part: the single values the writer sets, then its arrays.
inline std::vector<param> wall_part() {
  std::vector<param> p;
  for (const char* n :
       {"ac_accessory_debug", "ac_refside", "ac_wall_radius", "ac_wall_resol", "ac_wall_length",
        "BEGA", "ENDA", "ac_wall_height", "ac_wall_thk1", "ac_wall_thk2", "ac_left_mat",
        "ac_right_mat", "ac_edge_mat", "ac_wall_pen", "ac_cont_pen", "ac_back_pen", "ac_fill_pen",
        "ac_fill_type", "ac_line_type"})
    p.push_back({n, -7});
  for (const char* n : {"ac_angles", "ac_side_poly", "ac_wd_poly", "ac_bot_poly", "ac_top_poly"})
    p.push_back({n, 0, true, 1, 1});
  return p;
}

struct wall_line {
  double x1, y1, x2, y2;
  double arc = 0;
  double thickness = 0.3;
  double height = 3, base = 0;
  int32_t code = 0;  // the reference line's location
};

class project : public plate_kit::project {
 protected:
  void SetUp() override {
    plate_kit::project::SetUp();
    plate_kit::next_settings().variation = 'VWCV';
    plate_kit::next_settings().params = wall_part();
    hostsim::grouping::current().automatic = false;
  }
  void TearDown() override {
    hostsim::grouping::current() = {};
    plate_kit::project::TearDown();
  }
  static std::vector<param>& part() { return plate_kit::next_settings().params; }

  host::guid wall(const wall_line& s) {
    host::element_record r;
    r.set<host::element_header::type>(wl::type);
    r.set<host::element_header::layer>(int16_t(1));
    hostsim::wall_defaults(r);
    r.set<wl::ref_line_location>(s.code);
    r.set<wl::begin_x>(s.x1);
    r.set<wl::begin_y>(s.y1);
    r.set<wl::end_x>(s.x2);
    r.set<wl::end_y>(s.y2);
    r.set<wl::arc_angle>(s.arc);
    r.set<wl::thickness>(s.thickness);
    r.set<wl::end_thickness>(s.thickness);
    r.set<wl::height>(s.height);
    r.set<wl::base_level>(s.base);
    hostsim::stored_element& e = store().add(r, {});
    hostsim::wall_stored(store(), e);
    return e.guid();
  }
  // A door or window of the wall, its centre at `at` along the wall's reference line.
  host::guid opening(const host::guid& owner, uint32_t type, double at, double width, double height,
                     double sill) {
    host::element_record r;
    r.set<host::element_header::type>(type);
    r.set<host::element_header::layer>(int16_t(1));
    r.set<op::owner>(owner);
    r.set<op::location>(at);
    r.set<op::width>(width);
    r.set<op::height>(height);
    r.set<op::sill>(sill);
    hostsim::stored_element& e = store().add(r, {});
    hostsim::wall_stored(store(), e);
    return e.guid();
  }
  void select_walls(const std::vector<host::guid>& walls) {
    for (const host::guid& g : walls) {
      host::neig_record n;
      n.set<host::neig::type>(1u);
      n.set<host::neig::guid>(g);
      n.set<host::neig::point>(uint16_t(1));
      store().select(n, true);
    }
  }
  // "Wall Coverings..." over the walls with the side point picked at (x, y).
  bool cover(const std::vector<host::guid>& walls, double x, double y) {
    select_walls(walls);
    script_.point(x, y);
    return menu(4);
  }
  // The links from an element as "type#index flags".
  std::vector<std::string> links(const host::guid& g) { return links_of(g); }
  host::guid covering_of(const host::guid& wall, int32_t slot = -1) {
    for (const auto& l : hostsim::element_links::from(wall))
      if (slot < 0 || int32_t(l.flags) == slot) return l.to;
    return {};
  }
  std::vector<std::string> undo_steps() { return transcript_of("undo"); }

  hostsim::input_script script_{host()};
};

}  // namespace wall_covering_kit
