// The wall's geometry from its record copy: the reference line and its normals, points,
// direction angle, measures and bounds, the host's plan outline, the opposite side, the centre
// lines and the point test.
#include <cmath>
#include <memory>
#include <vector>

#include "framework/base/exception.h"
#include "framework/base/handle_view.h"
#include "framework/construction/wall.h"
#include "framework/geometry/implicit_line.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounded_point_index.h"
#include "framework/library/comp_wall.h"
#include "framework/library/project.h"
#include "framework/library/specification.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace wl = host::wall;
namespace em = host::element_memo;

constexpr double pi = 3.14159265358979323846;

// The z of the result is 0 whatever v carries.
Archi_point negated(const Archi_point& v) { return {-v.x(), -v.y(), 0.0}; }

}  // namespace

// ---------------------------------------------------------------- points and lines

Archi_point Archi_wall::start_point() const {
  // Both end points take their z from the one base level in the record, so a wall never slopes
  // along its reference line. reference_segment() gives the same ends at z 0.
  return {record_.get<wl::begin_x>(), record_.get<wl::begin_y>(), base_level()};
}

Archi_point Archi_wall::end_point() const {
  return {record_.get<wl::end_x>(), record_.get<wl::end_y>(), base_level()};
}

// This and set_end_point() write the same base level, so the later call decides the height of both
// ends.
void Archi_wall::set_start_point(const Archi_point& p) {
  record_.set<wl::begin_x>(p.x());
  record_.set<wl::begin_y>(p.y());
  record_.set<wl::base_level>(p.z());
}

void Archi_wall::set_end_point(const Archi_point& p) {
  record_.set<wl::end_x>(p.x());
  record_.set<wl::end_y>(p.y());
  record_.set<wl::base_level>(p.z());
}

double Archi_wall::angle() const { return Archi_implicit_line(start_point(), end_point()).angle(); }

double Archi_wall::get_offset() const { return record_.get<wl::offset>(); }

Archi_segment Archi_wall::reference_segment() const {
  return Archi_segment({record_.get<wl::begin_x>(), record_.get<wl::begin_y>(), 0.0},
                       {record_.get<wl::end_x>(), record_.get<wl::end_y>(), 0.0});
}

Archi_arc_edge Archi_wall::reference_line() const {
  const Archi_segment s = reference_segment();
  return Archi_arc_edge(s.start(), s.end(), record_.get<wl::arc_angle>());
}

double Archi_wall::radius(bool absolute) const { return reference_line().radius(absolute); }

Archi_point Archi_wall::direction() const { return reference_segment().direction(); }

Archi_point Archi_wall::reference_normal() const { return reference_segment().normal_vector(); }

// The direction in which body_span() counts its distances. Codes 0 and 3 turn the reference normal
// round, the others keep it.
Archi_point Archi_wall::side_normal() const {
  const Archi_point n = reference_normal();
  const int32_t code = ref_line_location();
  return code == 0 || code == 3 ? n * -1.0 : n;
}

// Compares the offset with half the thickness. With thickness 0.3 and offset 0.1, code 2 gives the
// reference normal and every other code its opposite. The qualified get_offset() keeps a derived
// wall's end offset out of the comparison.
Archi_point Archi_wall::first_face_normal() const {
  const double t = thickness(), o = Archi_wall::get_offset();
  const bool code_2 = ref_line_location() == 2;
  const bool along = (!code_2 && o >= t / 2) || (code_2 && t / 2 > o);
  return along ? reference_normal() : negated(reference_normal());
}

// The mirror of first_face_normal(). An offset of exactly half the thickness falls under >= in
// both methods, so the two normals still point opposite ways.
Archi_point Archi_wall::second_face_normal() const {
  const double t = thickness(), o = Archi_wall::get_offset();
  const bool code_2 = ref_line_location() == 2;
  const bool along = (!code_2 && t / 2 > o) || (code_2 && o >= t / 2);
  return along ? reference_normal() : negated(reference_normal());
}

// ---------------------------------------------------------------- measures

bool Archi_wall::get_length(double& length) {
  // For a curved wall this is the chord between the ends, not the length of the arc.
  length = start_point().distance_2d(end_point());
  return true;
}

// Only x and y are written; the z of the caller's point stays as it was.
bool Archi_wall::get_position(Archi_point& position) {
  position.set_x((record_.get<wl::begin_x>() + record_.get<wl::end_x>()) / 2);
  position.set_y((record_.get<wl::begin_y>() + record_.get<wl::end_y>()) / 2);
  return true;
}

bool Archi_wall::get_bounds(Archi_rect& bounds) {
  const Archi_point s = start_point(), e = end_point();
  bounds = Archi_rect(s, e + Archi_point(0, 0, height()));
  double a = angle() + pi / 2;
  const int32_t code = ref_line_location();
  const double o = Archi_wall::get_offset();
  if (code == 1) bounds += Archi_point(o * std::cos(a), o * std::sin(a), 0);
  // Half a turn takes the offset to the other side of the reference line. At wall angle 0 with
  // offset 0.2, code 0 includes a point 0.2 below the start, code 2 one 0.2 above it.
  if (code == 1 || code == 0) a -= pi;
  bounds.include(s + Archi_point(o * std::cos(a), o * std::sin(a), 0));
  // The virtual call, unlike the one above: a trapezoid wall answers with its end offset, which
  // belongs to the end point.
  const double g = get_offset();
  bounds.include(e + Archi_point(g * std::cos(a), g * std::sin(a), 0));
  return true;
}

// ---------------------------------------------------------------- the host's outline

// The record's contour count bounds the contours read, the handles what is read of them:
// contour ends and coordinates the host did not hand out are never read.
std::unique_ptr<Archi_polygon> Archi_wall::plan_polygon() const {
  host::element_memo_record memo;
  // The host call takes a writable pointer, so it gets a copy and the wall's own record stays
  // unchanged.
  wall_record request = record_;
  if (host_database_call('POLY', request.data() + wl::outline_request_offset, memo.data(),
                         nullptr) != host::no_error) {
    if (memo != host::element_memo_record()) release_memo(memo);
    return nullptr;
  }
  Archi_polygon polygon(false, 5);
  rounded_point_index seen;
  HostHandle coords = memo.get<em::coords>(), ends = memo.get<em::contour_ends>();
  const Archi_handle_view coord_view(coords, 16), end_view(ends, 4);
  // Contour i runs between ends i - 1 and i, so n contours need n + 1 entries; hence the minus
  // one.
  const int64_t contours =
      std::min<int64_t>(record_.get<wl::contour_count>(), end_view.entries() - 1);
  if (contours > 0 && coord_view.entries() > 0) {
    BMModifyHandleState(coords, 1, 0);
    BMModifyHandleState(ends, 1, 0);
    auto end_at = [&](int64_t i) {
      int32_t v = 0;
      end_view.copy(i, &v);
      return int64_t(v);
    };
    for (int64_t i = 1; i <= contours; ++i) {
      // The entry at the contour's own end is left out. With ends 0 and 5, coordinates 1 to 4 are
      // read. A start below 0 is raised to 0 and the last index is held within the handle.
      const int64_t last = std::min(end_at(i) - 1, coord_view.entries() - 1);
      for (int64_t j = std::max<int64_t>(end_at(i - 1) + 1, 0); j <= last; ++j) {
        double xy[2];
        coord_view.copy(j, xy);
        const Archi_point p(xy[0], xy[1], 0.0);
        // A point already met, in this contour or an earlier one, is dropped, so the vertices of
        // all contours form one list without repeats.
        if (seen.insert(p)) polygon.add_vertex(p, -1, false);
      }
    }
    BMModifyHandleState(ends, 3, 0);
    BMModifyHandleState(coords, 3, 0);
  }
  release_memo(memo);
  // Callers get either null or an outline with something in it.
  if (!polygon.not_empty()) return nullptr;
  return std::make_unique<Archi_polygon>(polygon);
}

// Takes the two outline vertices that are not ends of the reference line. A rectangle with the
// reference line on one side leaves exactly two; when the line runs inside the body all four
// remain and the answer is false. The caller's segment is written only on success.
bool Archi_wall::opposite_side(Archi_segment& side) const {
  const std::unique_ptr<Archi_polygon> p = plan_polygon();
  if (!p) return false;
  Archi_point s = start_point(), e = end_point();
  // The outline's vertices lie at z 0, so the ends are brought down to that level before they are
  // compared.
  s.z() = 0;
  e.z() = 0;
  std::vector<int32_t> found;
  const int32_t n = p->vertex_count(Archi_polygon::all_contours);
  for (int32_t i = 0; i < n; ++i) {
    const Archi_point& v = p->get_vertex(i);
    if (!(v == s) && !(v == e)) found.push_back(i);
  }
  if (found.size() != 2) return false;
  Archi_segment out(p->get_vertex(found[0]), p->get_vertex(found[1]));
  if (!(out.direction() == reference_segment().direction()))
    out = Archi_segment(out.end(), out.start());
  side = out;
  return true;
}

// ---------------------------------------------------------------- point test

bool Archi_wall::contains_point(const Archi_point& p, double dx, double dy) const {
  // Works in a frame with the start as origin and x along the wall. For a wall of length 4 with dx
  // 0.5 and dy 0.2, the box runs from -0.5 to 4.5 in x and from -0.2 to 0.2 in y. The margin dy
  // counts from the reference line, not from the faces.
  Archi_point s = start_point(), e = end_point(), q = p;
  s.z() = e.z() = q.z() = 0;
  const Archi_plane plane(s, e, Archi_axis(2));
  const Archi_matrix turn = plane.local_rotation();
  Archi_point along = (e - s) * turn;
  const Archi_point at = (q - s) * turn;
  along.y() = dy;
  along.x() = along.x() + dx;
  return Archi_rect(Archi_point(-dx, -dy, 0), along).contains(at);
}

// ---------------------------------------------------------------- centre lines

bool Archi_wall::body_span(bool core, double& a, double& b) const {
  // The span a to b is measured from the reference line along side_normal(). With thickness 0.3,
  // code 1 gives -0.15 to 0.15, and code 0 with offset 0.1 gives -0.1 to 0.2.
  const int32_t code = ref_line_location();
  const double d = code == 1 || code == 3 ? thickness() / 2 : Archi_wall::get_offset();
  const int16_t structure = record_.get<wl::structure>();
  // A negative structure is a composite's index with its sign turned. The core starts behind the
  // outer layers: from -0.1, an outer thickness of 0.05 and a core of 0.2 give -0.05 to 0.15. A
  // structure that is not negative has its whole body taken as core.
  if (core && structure < 0) {
    Archi_specification& spec = project_of(*this).get_specification();
    const std::unique_ptr<Archi_attribute> attribute(
        spec.attribute(static_cast<int16_t>(-int32_t(structure)), attribute_type::composite));
    auto* composite = dynamic_cast<Archi_comp_wall*>(attribute.get());
    if (!composite) return false;
    a = -d + composite->outer_thickness();
    b = a + composite->core_thickness();
    return true;
  }
  a = -d;
  b = a + thickness();
  return true;
}

Archi_point Archi_wall::centre_vector(bool core) const {
  double a = 0, b = 0;
  // The return value has no room for a failure, so a composite that cannot be found throws here,
  // where centre_line() and centre_arc() return false.
  if (!body_span(core, a, b)) throw Archi_missing_attribute("Archi_wall::centre_vector");
  return side_normal() * (a + (b - a) / 2);
}

bool Archi_wall::centre_line(Archi_segment& line, bool core) const {
  const int32_t code = ref_line_location();
  if (core && record_.get<wl::structure>() < 0) {
    double a = 0, b = 0;
    if (!body_span(core, a, b)) return false;
    line = reference_segment();
    line += side_normal() * (a + (b - a) / 2);
    return true;
  }
  // With codes 1 and 3 the body lies half on each side, so the reference line is already the
  // centre line.
  if (code != 0 && code != 2) {
    line = reference_segment();
    return true;
  }
  std::unique_ptr<Archi_polygon> p = plan_polygon();
  if (!p) return false;
  // A vertex in the middle of an end face would otherwise be taken for the corner across the wall,
  // and the midpoint would fall short.
  p->remove_collinear();
  Archi_point s = start_point(), e = end_point();
  s.z() = e.z() = 0;
  const int32_t i = p->nearest_vertex(s), j = p->nearest_vertex(e);
  // The middle of the end face at corner k: of its two neighbours, the one that is not the other
  // reference corner lies across the wall. For the outline (0,0.2), (0,0), (4,0), (4,0.2) with the
  // reference line from (0,0) to (4,0), the midpoints are (0,0.1) and (4,0.1).
  auto midpoint = [&](int32_t k, int32_t other) {
    const Archi_path_point& next = p->get_vertex(k + 1);
    const Archi_path_point& beside = next == p->get_vertex(other) ? p->get_vertex(k - 1) : next;
    const Archi_point& at = p->get_vertex(k);
    return Archi_point((at.x() + beside.x()) / 2, (at.y() + beside.y()) / 2, 0);
  };
  Archi_point begin = midpoint(i, j), end = midpoint(j, i);
  // Keeps the line running the way the wall runs, from the end nearer the start point.
  if (begin.distance_2d(s) > end.distance_2d(s)) std::swap(begin, end);
  line = Archi_segment(begin, end);
  return true;
}

bool Archi_wall::centre_arc(Archi_arc_edge& arc, bool core) {
  double a = 0, b = 0;
  if (!body_span(core, a, b)) return false;
  const double m = a + (b - a) / 2;
  arc = reference_line();
  if (arc.is_straight()) {
    arc += side_normal() * m;
    return true;
  }
  // Read once before either end moves, so that both ends shift about the same centre.
  const Archi_point c = arc.centre();
  const bool outward = ref_line_location() == 2;
  for (Archi_point* end : {&arc.start_ref(), &arc.end_ref()}) {
    // Only the distance from the centre changes, not the direction. With radius 5 and m 0.1, code
    // 2 gives 5.1 and the other codes 4.9.
    Archi_polar polar(*end - c);
    polar.length += outward ? m : -m;
    *end = c + Archi_point(polar);
  }
  return true;
}

// A wall whose fill is no composite counts as core through its whole thickness.
double Archi_wall::core_thickness() {
  if (auto* composite = dynamic_cast<Archi_comp_wall*>(get_fill(0)))
    return composite->core_thickness();
  return thickness();
}

}  // namespace Archi_frame
