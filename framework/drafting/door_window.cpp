/*
 * Does the work of the opening classes that needs no template: taking the size from library
 * parameters, placing an opening along its wall, and assigning windows. The store of
 * opening_element takes the size between reading the parameters and its second write, and
 * get_position asks for the place.
 */
#include "framework/drafting/door_window.h"

#include <cmath>

#include "framework/library/parameter.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace wl = host::wall;

// The value of a single length parameter of that name at row 0, column 0.
bool length_value(Archi_joinery& opening, const char* name, double& value) {
  // A cast of null gives null, so a missing parameter and one of another kind fail alike.
  const auto* p = dynamic_cast<const Archi_length_parameter*>(opening.find(name));
  return p && !p->is_array() && p->get(value, 0, 0);
}

}  // namespace

void take_size_from_parameters(Archi_joinery& opening) {
  double value = 0.0;
  if (length_value(opening, "A", value)) opening.set_width(value);
  if (length_value(opening, "B", value)) opening.set_height(value);
}

bool opening_position(const Archi_joinery& opening, Archi_point& point) {
  host::element_record wall;
  // Type and guid are the key the host looks the wall up by, so both are set before the call.
  wall.set<host::element_header::type>(wl::type);
  wall.set<host::element_header::guid>(opening.get_owner_guid());
  if (host_element_get(wall.data(), 0) != host::no_error) return false;
  const double bx = wall.get<wl::begin_x>(), by = wall.get<wl::begin_y>();
  const double dx = wall.get<wl::end_x>() - bx, dy = wall.get<wl::end_y>() - by;
  const double len = std::sqrt(dx * dx + dy * dy);
  // A wall whose ends coincide has no direction to measure the location along.
  if (!(len > 0.0)) return false;
  // The location is a distance from the wall's begin point: for a wall from (0, 0) to (3, 4), len
  // is 5 and a location of 2.5 gives (1.5, 2).
  const double l = opening.get_location();
  point.set_x(bx + l * dx / len);
  point.set_y(by + l * dy / len);
  return true;
}

Archi_door::~Archi_door() = default;

Archi_window& Archi_window::operator=(const Archi_window& other) {
  if (this == &other) return *this;
  record_ = other.record_;
  Archi_joinery::operator=(other);
  return *this;
}

Archi_window::~Archi_window() = default;

}  // namespace Archi_frame
