/*
 * Builds wall, door and window records from step attributes and stores them as elements. Both
 * steps follow one order: fill defaults, overwrite them with the step's values, add the record,
 * then pass the stored element to wall_stored. The new guid is entered in the shared name table
 * last, which is how an opening finds its wall, so the wall's step must play first.
 */
#include "hostsim/scenario/walls.h"

#include <sstream>
#include <stdexcept>
#include <vector>

#include "host/wall_records.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/opening_shapes.h"
#include "hostsim/records/layouts.h"
#include "hostsim/scenario/attributes.h"
#include "hostsim/elements/walls.h"

namespace hostsim::scenario::walls {
namespace {

namespace eh = hostsim::layout::element_header;
namespace wl = hostsim::layout::wall;
namespace op = hostsim::layout::opening;

int16_t small(const step& s, const char* name, const char* fallback) {
  const double v = real(s, name, fallback);
  // The cast drops the fraction, so 2.5 becomes 2, compares unequal and throws, while 2.0 passes.
  if (v != double(int16_t(v))) throw std::runtime_error(where(s) + ": " + name + ": not a whole");
  return int16_t(v);
}

// The numbers of a list attribute; throws unless it holds none or exactly `count`.
std::vector<double> numbers(const step& s, const char* name, std::size_t count) {
  std::istringstream in(attr(s, name, ""));
  std::vector<double> out;
  for (std::string w; in >> w;) out.push_back(to_real(s, w));
  // An absent or blank list is accepted and comes back empty, which callers take as "not given";
  // three numbers for a frame of four throw.
  if (!out.empty() && out.size() != count)
    throw std::runtime_error(where(s) + ": " + name + ": " + std::to_string(count) + " numbers");
  return out;
}

}  // namespace

std::string wall(Host& h, model::names& named, const step& s) {
  host::element_record r;
  r.set<eh::type>(host::wall::type);
  r.set<eh::layer>(small(s, "layer", "1"));
  // Called before the step's values are set, so that those win over any default for the same
  // field.
  wall_defaults(r);
  r.set<wl::begin_x>(real(s, "x1"));
  r.set<wl::begin_y>(real(s, "y1"));
  r.set<wl::end_x>(real(s, "x2", "4"));
  r.set<wl::end_y>(real(s, "y2"));
  r.set<wl::arc_angle>(real(s, "arc"));
  const double t = real(s, "thickness", "0.3");
  r.set<wl::thickness>(t);
  // Both ends get the same thickness, so the wall doesn't taper.
  r.set<wl::end_thickness>(t);
  r.set<wl::height>(real(s, "height", "3"));
  r.set<wl::base_level>(real(s, "base"));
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
  if (owner == named.end())
    throw std::runtime_error(where(s) + ": no wall named " + attr(s, "wall"));
  host::element_record r;
  r.set<eh::type>(kind == "window" ? host::opening::window_type : host::opening::door_type);
  r.set<eh::layer>(int16_t(1));
  wall_defaults(r);
  r.set<op::owner>(owner->second);
  r.set<op::location>(real(s, "at", "2"));
  r.set<op::width>(real(s, "width", "1"));
  // The defaults put both heads at the same level: a window's 0.9 sill plus 1.2 height is 2.1, as
  // is a door's 2.1 from a sill of 0.
  r.set<op::height>(real(s, "height", kind == "window" ? "1.2" : "2.1"));
  r.set<op::sill>(real(s, "sill", kind == "window" ? "0.9" : "0"));
  // Parsed before the element is added, so a malformed list throws without leaving an opening in
  // the store.
  const std::vector<double> arch = numbers(s, "arch", 2), frame = numbers(s, "frame", 4);
  stored_element& e = h.elements().add(r, {});
  wall_stored(h.elements(), e);
  // Shapes are attached by guid, so they can only follow the add. "0.4 4" gives a rise of 0.4 and
  // 4 pieces, the second number being cut to an integer.
  if (!arch.empty()) opening_shapes::set_arched_head(e.guid(), {arch[0], int32_t(arch[1])});
  if (!frame.empty()) opening_shapes::set_frame(e.guid(), {frame[0], frame[1], frame[2], frame[3]});
  named[attr(s, "name")] = e.guid();
  return {};
}

}  // namespace hostsim::scenario::walls
