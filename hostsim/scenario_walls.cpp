#include "hostsim/scenario_walls.h"

#include <stdexcept>

#include "host/wall_records.h"
#include "hostsim/host.h"
#include "hostsim/scenario_attributes.h"
#include "hostsim/walls.h"

namespace hostsim::scenario::walls {

namespace eh = host::element_header;
namespace wl = host::wall;
namespace op = host::opening;

std::string wall(Host& h, model::names& named, const step& s) {
  host::element_record r;
  r.set<eh::type>(wl::type);
  r.set<eh::layer>(int16_t(1));
  wall_defaults(r);
  r.set<wl::begin_x>(real(s, "x1"));
  r.set<wl::begin_y>(real(s, "y1"));
  r.set<wl::end_x>(real(s, "x2"));
  r.set<wl::end_y>(real(s, "y2"));
  r.set<wl::arc_angle>(real(s, "arc"));
  r.set<wl::height>(real(s, "height", "3"));
  r.set<wl::thickness>(real(s, "thickness", "0.3"));
  r.set<wl::end_thickness>(real(s, "thickness", "0.3"));
  r.set<wl::base_level>(real(s, "base"));
  stored_element& e = h.elements().add(r, {});
  wall_stored(h.elements(), e);
  named[attr(s, "name")] = e.guid();
  return {};
}

std::string wall_opening(Host& h, model::names& named, const step& s) {
  const std::string kind = attr(s, "kind");
  if (kind != "door" && kind != "window")
    throw std::runtime_error(where(s) + ": kind: neither door nor window: " + kind);
  const std::string owner = attr(s, "wall");
  auto it = named.find(owner);
  if (it == named.end()) throw std::runtime_error(where(s) + ": no wall named " + owner);
  host::element_record r;
  r.set<eh::type>(kind == "door" ? op::door_type : op::window_type);
  r.set<eh::layer>(int16_t(1));
  wall_defaults(r);
  r.set<op::owner>(it->second);
  r.set<op::location>(real(s, "at"));
  if (s.attributes.count("width")) r.set<op::width>(real(s, "width"));
  if (s.attributes.count("sill")) r.set<op::sill>(real(s, "sill"));
  if (s.attributes.count("height")) r.set<op::height>(real(s, "height"));
  stored_element& e = h.elements().add(r, {});
  wall_stored(h.elements(), e);
  named[attr(s, "name")] = e.guid();
  return {};
}

}  // namespace hostsim::scenario::walls
