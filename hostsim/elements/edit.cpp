// The simulated host's edit by code: drag, rotate, mirror and elevate objects, columns, lines and
// walls, as the user's edits move them.
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "host/construction_records.h"
#include "host/drafting_records.h"
#include "host/lib/memory.h"
#include "host/records.h"
#include "hostsim/elements/edit_engine.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/wall_joins.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace ep = hostsim::layout::edit_params;
namespace eh = hostsim::layout::element_header;

struct xy {
  double x, y;
};

// What an edit does to a plan point and to an angle of the element.
struct motion {
  // motion_of fills only the fields its code needs. The others keep defaults that move nothing.
  host::fourcc code;
  xy shift{0, 0};
  double dz = 0;
  xy origin{0, 0};
  double turn = 0;                  // 'ROTZ'
  xy axis_point{0, 0}, axis{1, 0};  // 'MIRR': through the point, unit direction
  double axis_angle = 0;

  xy point(xy p) const {
    switch (code) {
      case 'DRAG':
        return {p.x + shift.x, p.y + shift.y};
      case 'ROTZ': {
        const double c = std::cos(turn), s = std::sin(turn), x = p.x - origin.x, y = p.y - origin.y;
        // A positive turn is counter-clockwise: a quarter turn about (1, 0) takes (2, 0) to (1,
        // 1).
        return {origin.x + c * x - s * y, origin.y + s * x + c * y};
      }
      case 'MIRR': {
        const double x = p.x - axis_point.x, y = p.y - axis_point.y;
        // The signed distance of the foot of the perpendicular along the axis, which holds only
        // because the axis has length 1. With the x axis through the origin, (3, 2) has along 3
        // and lands on (3, -2).
        const double along = x * axis.x + y * axis.y;
        return {axis_point.x + 2 * along * axis.x - x, axis_point.y + 2 * along * axis.y - y};
      }
      default:
        return p;
    }
  }
  // A mirror reflects the direction about the axis: with an axis at 90 degrees, 30 becomes 150.
  // Turned and mirrored angles come back in the range from 0 to a full turn, whereas drag and
  // elevate return the angle exactly as stored.
  double angle(double a) const {
    double out = a;
    if (code == 'ROTZ') out = a + turn;
    if (code == 'MIRR') out = 2 * axis_angle - a;
    if (code != 'ROTZ' && code != 'MIRR') return a;
    out = std::fmod(out, 2 * std::numbers::pi);
    // fmod keeps the sign of its first operand, so -30 degrees has to be raised to 330 here.
    return out < 0 ? out + 2 * std::numbers::pi : out;
  }
  double lift() const { return code == 'DRAG' || code == 'ELEV' ? dz : 0; }
};

template <class X, class Y>
void move_point(stored_record& r, const motion& m) {
  // Both coordinates are read before either is written, because a rotation or mirror needs the old
  // x and the old y for each result.
  const xy p = m.point({r.get<X>(), r.get<Y>()});
  r.set<X>(p.x);
  r.set<Y>(p.y);
}

// Guards apply(), whose default case treats a type it does not list as a placed object and would
// write to that record's object fields. A type added here needs its own case there unless it
// shares the object layout.
bool edited_kind(uint32_t type) {
  return type == host::placed_object::type || type == 7 || type == host::column::type ||
         type == host::line::type || type == host::wall::type;
}

void apply(stored_record& r, uint32_t type, const motion& m) {
  switch (type) {
    case host::wall::type:
      move_point<hostsim::layout::wall::begin_x, hostsim::layout::wall::begin_y>(r, m);
      move_point<hostsim::layout::wall::end_x, hostsim::layout::wall::end_y>(r, m);
      r.set<hostsim::layout::wall::base_level>(r.get<hostsim::layout::wall::base_level>() +
                                               m.lift());
      // The mirrored ends keep their roles as begin and end, so the arc between them has to bend
      // the other way.
      if (m.code == 'MIRR')
        r.set<hostsim::layout::wall::arc_angle>(-r.get<hostsim::layout::wall::arc_angle>());
      break;
    case host::column::type:
      move_point<hostsim::layout::column::origin_x, hostsim::layout::column::origin_y>(r, m);
      r.set<hostsim::layout::column::angle>(m.angle(r.get<hostsim::layout::column::angle>()));
      r.set<hostsim::layout::column::base_level>(r.get<hostsim::layout::column::base_level>() +
                                                 m.lift());
      break;
    // A line takes no lift here: elevating it is accepted but leaves its record unchanged, and a
    // drag moves it in plan only.
    case host::line::type:
      move_point<hostsim::layout::line::begin_x, hostsim::layout::line::begin_y>(r, m);
      move_point<hostsim::layout::line::end_x, hostsim::layout::line::end_y>(r, m);
      break;
    default:  // placed objects and lamps
      move_point<hostsim::layout::object::x, hostsim::layout::object::y>(r, m);
      r.set<hostsim::layout::object::angle>(m.angle(r.get<hostsim::layout::object::angle>()));
      r.set<hostsim::layout::object::level>(r.get<hostsim::layout::object::level>() + m.lift());
      // Flipped, not set, so that a second mirror restores the first state.
      if (m.code == 'MIRR')
        r.set<hostsim::layout::object::mirrored>(r.get<hostsim::layout::object::mirrored>() ? 0
                                                                                            : 1);
      break;
  }
}

// The motion of the parameters; false for a code the engine does not know or a mirror without
// an axis.
bool motion_of(const host::edit_params_record& p, motion& m) {
  // Set before the code is judged, so after a false return m is partly filled and must not be
  // used.
  m.code = p.get<ep::edit_code>();
  const double bx = p.get<ep::first_x>(), by = p.get<ep::first_y>(), bz = p.get<ep::first_z>();
  const double fx = p.get<ep::second_x>(), fy = p.get<ep::second_y>(), fz = p.get<ep::second_z>();
  switch (m.code) {
    case 'DRAG':
      m.shift = {fx - bx, fy - by};
      m.dz = fz - bz;
      return true;
    case 'ELEV':
      m.dz = fz - bz;
      return true;
    case 'ROTZ': {
      m.origin = {p.get<ep::origin_x>(), p.get<ep::origin_y>()};
      const double ax = bx - m.origin.x, ay = by - m.origin.y, cx = fx - m.origin.x,
                   cy = fy - m.origin.y;
      // The signed angle from the first point to the second as seen from the origin, from their
      // cross and dot products. From (1, 0) to (0, 1) these are 1 and 0, a quarter turn
      // counter-clockwise. The distances of the points from the origin do not matter.
      m.turn = std::atan2(ax * cy - ay * cx, ax * cx + ay * cy);
      return true;
    }
    case 'MIRR': {
      const double dx = fx - bx, dy = fy - by, length = std::hypot(dx, dy);
      // Two equal points give no direction, and dividing by their distance would put invalid
      // numbers into every mirrored coordinate.
      if (length == 0) return false;
      m.axis_point = {bx, by};
      m.axis = {dx / length, dy / length};
      // The order of the two axis points does not matter: swapping them changes this angle by half
      // a turn, and angle() doubles it, which makes a full turn that the wrap removes.
      m.axis_angle = std::atan2(dy, dx);
      return true;
    }
    default:
      return false;
  }
}

std::string code_text(host::fourcc c) {
  return {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
}

}  // namespace

int32_t Host::op_element_edit(host::handle neigs, int32_t count, const void* params) {
  if (!params || count < 0 || (count > 0 && !neigs)) return host::err_bad_parameter;
  // The product is taken in 64 bits so that a large count cannot overflow and slip past the size
  // test. Three neigs need 96 bytes.
  if (count > 0 && int64_t(count) * 32 > int64_t(BMGetHandleSize(neigs)))
    return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  const host::edit_params_record p(params);
  motion m;
  if (!motion_of(p, m)) return host::err_bad_parameter;
  // Targets are collected and checked in full before the first one moves, so a refusal at the
  // third neig leaves the first two where they were.
  std::vector<stored_element*> targets;
  for (int32_t i = 0; i < count; ++i) {
    const unsigned char* n = reinterpret_cast<const unsigned char*>(*neigs) + i * 32;
    stored_element* e = elements_->find(host::read<hostsim::layout::neig::guid>(n));
    if (!e) return host::err_deleted;
    if (!neig_names_type(host::read<hostsim::layout::neig::type>(n), e->type()))
      return host::err_bad_parameter;
    // Point flags pick a part of the element; an edit moves the whole of it.
    if (host::read<hostsim::layout::neig::point_flags>(n) != 0) return host::err_bad_parameter;
    if (!edited_kind(e->type())) return host::err_bad_parameter;
    targets.push_back(e);
  }
  // The request is recorded even for a count of 0, then with no elements in it.
  element_store::edit_request request{m.code, p.get<ep::with_delete>(), {}};
  for (stored_element* e : targets) {
    // The record moves first, so that wall_changed works from the new position. An element named
    // by two neigs stands in targets twice and is moved twice.
    apply(e->record, e->type(), m);
    wall_joins::wall_changed(*elements_, *e);
    request.elements.push_back(e->guid());
    say("element", "edited type " + std::to_string(e->type()) + " #" + std::to_string(e->index()) +
                       " ('" + code_text(m.code) + "')");
  }
  elements_->edits.push_back(std::move(request));
  return host::no_error;
}

}  // namespace hostsim

namespace hostsim {

// Both tests come before apply(), which is what leaves a refused element untouched. Unlike
// op_element_edit it asks no may_change, does not call wall_changed and records no request, so a
// caller that needs these must see to them.
bool apply_edit(stored_element& element, const host::edit_params_record& params) {
  motion m;
  if (!motion_of(params, m) || !edited_kind(element.type())) return false;
  apply(element.record, element.type(), m);
  return true;
}

}  // namespace hostsim
