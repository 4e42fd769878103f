// Loading an element's 3D model from the host, placing door and window models in plan, and the
// description's dump.
#include "framework/elements/model_3d.h"

#include "framework/base/text_helpers.h"
#include "framework/library/project.h"
#include "framework/library/story_list.h"
#include "host/element_records.h"
#include "host/forwarders.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"

namespace Archi_frame {
namespace {

namespace eh = host::element_header;
namespace c3 = host::component_3d;

}  // namespace

Archi_3d_description::Archi_3d_description(const Archi_3d_description& other)
    : loaded_(other.loaded_), bodies_(other.bodies_) {}

Archi_3d_description& Archi_3d_description::operator=(const Archi_3d_description& other) {
  if (this == &other) return *this;
  loaded_ = other.loaded_;
  bodies_ = other.bodies_;
  return *this;
}

// The host gives the model as a first and last body index; each body in that range is fetched as a
// component record and appended through add_body. Where the first index is above the last, nothing
// is read and the call still succeeds with an empty body list.
bool Archi_3d_description::load(int32_t index, uint32_t type) {
  bodies_.clear();
  host::info_3d_record info;
  if (host_element_get_3d_info(type, index, info.data()) != host::no_error) return false;
  const int32_t first = info.get<host::info_3d::first_body>();
  const int32_t last = info.get<host::info_3d::last_body>();
  host::component_3d_record record;
  // The 64-bit counter can step past a last index of INT32_MAX, where a 32-bit one would overflow
  // and never end the loop.
  for (int64_t b = first; b <= last; ++b) {
    record.clear();
    record.set<c3::kind>(c3::body);
    record.set<c3::index>(int32_t(b));
    if (host_model3d_get_component(record.data()) != host::no_error) return false;
    if (!add_body(record)) return false;
  }
  // Placing works on the bodies already in the list, so it has to follow the loop.
  if (type == host::opening::window_type || type == host::opening::door_type)
    place_opening(index, type);
  loaded_ = true;
  return true;
}

bool Archi_3d_description::add_body(const host::component_3d_record& record) {
  // The body is built in place and read there, so a failed read leaves it at the end of the list
  // with whatever it had taken in.
  bodies_.emplace_back();
  return bodies_.back().read(record);
}

bool Archi_3d_description::place_opening(int32_t index, uint32_t type) {
  host::element_record opening;
  opening.set<eh::type>(type);
  opening.set<eh::index>(index);
  if (host_element_get(opening.data(), 0) != host::no_error) return false;
  host::guid owner;
  double position = 0, height = 0;
  if (type == host::opening::window_type || type == host::opening::door_type) {
    owner = opening.get<host::opening::owner>();
    position = opening.get<host::opening::location>();
    height = opening.get<host::opening::sill>();
  }
  if (owner.is_null()) return false;
  host::element_record wall;
  wall.set<eh::type>(host::wall::type);
  wall.set<eh::guid>(owner);
  if (host_element_get(wall.data(), 0) != host::no_error) return false;

  // The opening's zero height in the plan is story level plus wall base plus sill: 3.0, 0.2 and
  // 0.9 give 4.1.
  const double z0 = current_project().get_story_list().story(wall.get<eh::story>()).level() +
                    wall.get<host::wall::base_level>() + height;
  const Archi_point begin(wall.get<host::wall::begin_x>(), wall.get<host::wall::begin_y>(), 0);
  const Archi_point end(wall.get<host::wall::end_x>(), wall.get<host::wall::end_y>(), 0);
  const Archi_plane plane(begin, end, 2);
  // A quarter turn about the x axis: x stays, while y and z change places, one of them with its
  // sign turned.
  const Archi_matrix upright(1, 0, 0, 0, 0, -1, 0, 1, 0);
  for (Archi_3d_body& body : bodies_) {
    // The order of the four steps matters. The body is stood up about its own origin, pushed along
    // x by its distance from the wall's begin, turned into the wall's direction and only then
    // moved to that begin. With a wall from (10, 5) running along +y and a position of 2, the
    // opening's origin goes to (2, 0), (0, 2) and finally (10, 7) in plan. Adding the position
    // after the turn would push it along the plan's x instead of along the wall.
    body *= upright;
    body += Archi_point(position, 0, 0);
    body *= plane.global_rotation();
    body += Archi_point(begin.x(), begin.y(), z0);
  }
  return true;
}

Archi_3d_description& Archi_3d_description::operator+=(const Archi_point& v) {
  for (auto& body : bodies_) body += v;
  return *this;
}

Archi_3d_description& Archi_3d_description::operator-=(const Archi_point& v) {
  for (auto& body : bodies_) body -= v;
  return *this;
}

Archi_3d_description& Archi_3d_description::operator*=(const Archi_matrix& m) {
  for (auto& body : bodies_) body *= m;
  return *this;
}

void Archi_3d_description::dump(int32_t level) const {
  trace_line("3d description : ", level);
  for (const auto& body : bodies_) body.dump(level + 1);
}

}  // namespace Archi_frame
