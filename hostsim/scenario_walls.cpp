/*
 * Stores walls and the openings they own as host elements built from step attributes. A wall's
 * guid is kept under its scenario name, and a later opening step reads it from there to set its
 * owner field. Each record is completed before it is added, and wall_stored then runs on the
 * stored element, not on the local record.
 */
#include "hostsim/scenario_walls.h"

#include <stdexcept>

#include "host/wall_records.h"
#include "hostsim/host.h"
#include "hostsim/scenario_attributes.h"
#include "hostsim/walls.h"

namespace hostsim::scenario::walls {
namespace {

namespace eh = host::element_header;
namespace wl = host::wall;
namespace op = host::opening;

int16_t small(const step& s, const char* name, const char* fallback) {
  const double v = real(s, name, fallback);
  // Rejects fractions by a round trip: 1.5 turns into 1 and no longer equals the value read.
  if (v != double(int16_t(v))) throw std::runtime_error(where(s) + ": " + name + ": not a whole");
  return int16_t(v);
}

}  // namespace

std::string wall(Host& h, model::names& named, const step& s) {
  host::element_record r;
  r.set<eh::type>(wl::type);
  r.set<eh::layer>(small(s, "layer", "1"));
  // Attributes are written after the defaults, so the step's values are the ones stored.
  wall_defaults(r);
  r.set<wl::begin_x>(real(s, "x1"));
  r.set<wl::begin_y>(real(s, "y1"));
  r.set<wl::end_x>(real(s, "x2", "4"));
  r.set<wl::end_y>(real(s, "y2"));
  r.set<wl::arc_angle>(real(s, "arc"));
  const double t = real(s, "thickness", "0.3");
  r.set<wl::thickness>(t);
  r.set<wl::end_thickness>(t);
  r.set<wl::height>(real(s, "height", "3"));
  r.set<wl::base_level>(real(s, "base"));
  // Read through small() so that a fractional code throws, then widened to the 32-bit value the
  // field is set with.
  r.set<wl::ref_line_location>(int32_t(small(s, "code", "0")));
  stored_element& e = h.elements().add(r, {});
  wall_stored(h.elements(), e);
  named[attr(s, "name")] = e.guid();
  return {};
}

std::string wall_opening(Host& h, model::names& named, const step& s) {
  const std::string kind = attr(s, "kind", "window");
  if (kind != "window" && kind != "door")
    throw std::runtime_error(where(s) + ": kind: window or door, not " + kind);
  const auto owner = named.find(attr(s, "wall"));
  // An unknown wall name stops the step before anything is stored, so no opening is left without
  // an owner.
  if (owner == named.end())
    throw std::runtime_error(where(s) + ": no wall named " + attr(s, "wall"));
  host::element_record r;
  r.set<eh::type>(kind == "window" ? op::window_type : op::door_type);
  r.set<eh::layer>(int16_t(1));
  wall_defaults(r);
  r.set<op::owner>(owner->second);
  r.set<op::location>(real(s, "at", "2"));
  r.set<op::width>(real(s, "width", "1"));
  // Height and sill defaults depend on the kind: a window spans 0.9 to 2.1 and a door 0 to 2.1, so
  // their tops line up.
  r.set<op::height>(real(s, "height", kind == "window" ? "1.2" : "2.1"));
  r.set<op::sill>(real(s, "sill", kind == "window" ? "0.9" : "0"));
  stored_element& e = h.elements().add(r, {});
  wall_stored(h.elements(), e);
  named[attr(s, "name")] = e.guid();
  return {};
}

}  // namespace hostsim::scenario::walls
