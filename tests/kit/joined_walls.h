// Straight walls stored the way the host's create stores them, so that the simulated host's join
// graph knows them: 0.3 thick, location code 0, offset 0 (the face with the side flag set lies on
// the reference line, the wall to its left).
#pragma once
#include "host/wall_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/elements/walls.h"

namespace testkit {

struct joined_wall_spec {
  double x1, y1, x2, y2;
  double arc = 0;
  double base = 0, height = 3;
};

inline host::guid add_joined_wall(hostsim::element_store& store, const joined_wall_spec& s) {
  namespace wl = host::wall;
  host::element_record r;
  r.set<host::element_header::type>(wl::type);
  r.set<wl::begin_x>(s.x1);
  r.set<wl::begin_y>(s.y1);
  r.set<wl::end_x>(s.x2);
  r.set<wl::end_y>(s.y2);
  r.set<wl::arc_angle>(s.arc);
  r.set<wl::thickness>(0.3);
  r.set<wl::end_thickness>(0.3);
  r.set<wl::height>(s.height);
  r.set<wl::base_level>(s.base);
  hostsim::stored_element& e = store.add(r, {});
  hostsim::wall_stored(store, e);
  return e.guid();
}

}  // namespace testkit
