#include "hostsim/scenario_walls.h"

#include <sstream>
#include <stdexcept>
#include <vector>

#include "host/element_records.h"
#include "host/wall_records.h"
#include "hostsim/host.h"
#include "hostsim/opening_shapes.h"
#include "hostsim/scenario_attributes.h"
#include "hostsim/walls.h"

namespace hostsim::scenario::walls {
namespace {

namespace eh = host::element_header;
namespace wl = host::wall;
namespace op = host::opening;

std::vector<double> numbers(const step& s, const char* name) {
  std::istringstream in(attr(s, name, ""));
  std::vector<double> out;
  for (std::string w; in >> w;) out.push_back(to_real(s, w));
  return out;
}

}  // namespace

std::string wall_line(Host& h, model::names& named, const step& s) {
  host::element_record r;
  r.set<eh::type>(wl::type);
  wall_defaults(r);
  r.set<eh::layer>(int16_t(1));
  r.set<wl::begin_x>(real(s, "x1"));
  r.set<wl::begin_y>(real(s, "y1"));
  r.set<wl::end_x>(real(s, "x2", "5"));
  r.set<wl::end_y>(real(s, "y2"));
  r.set<wl::height>(real(s, "height", "3"));
  r.set<wl::thickness>(real(s, "thickness", "0.3"));
  r.set<wl::end_thickness>(real(s, "thickness", "0.3"));
  r.set<wl::arc_angle>(real(s, "arc"));
  stored_element& e = h.elements().add(r, {});
  wall_stored(h.elements(), e);
  named[attr(s, "name")] = e.guid();
  return {};
}

std::string opening(Host& h, model::names& named, const step& s) {
  auto it = named.find(attr(s, "wall"));
  if (it == named.end()) throw std::runtime_error(where(s) + ": no wall named " + attr(s, "wall"));
  const int32_t type = int32_t(real(s, "type", "4"));
  if (type != int32_t(op::window_type) && type != int32_t(op::door_type))
    throw std::runtime_error(where(s) + ": an opening is of type 4 or 5");
  host::element_record r;
  r.set<eh::type>(uint32_t(type));
  wall_defaults(r);
  r.set<eh::layer>(int16_t(1));
  r.set<op::owner>(it->second);
  r.set<op::location>(real(s, "at"));
  if (!attr(s, "width", "").empty()) r.set<op::width>(real(s, "width"));
  if (!attr(s, "sill", "").empty()) r.set<op::sill>(real(s, "sill"));
  if (!attr(s, "height", "").empty()) r.set<op::height>(real(s, "height"));
  stored_element& e = h.elements().add(r, {});
  wall_stored(h.elements(), e);
  const std::vector<double> arch = numbers(s, "arch");
  if (arch.size() == 2) opening_shapes::set_arched_head(e.guid(), {arch[0], int32_t(arch[1])});
  const std::vector<double> frame = numbers(s, "frame");
  if (frame.size() == 4)
    opening_shapes::set_frame(e.guid(), {frame[0], frame[1], frame[2], frame[3]});
  if (!arch.empty() && arch.size() != 2)
    throw std::runtime_error(where(s) + ": arch is rise and pieces");
  if (!frame.empty() && frame.size() != 4)
    throw std::runtime_error(where(s) + ": frame is left, bottom, right, top");
  named[attr(s, "name")] = e.guid();
  return {};
}

}  // namespace hostsim::scenario::walls
