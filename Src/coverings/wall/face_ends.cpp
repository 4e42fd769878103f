/*
 * Works out where a wall face really begins and ends, the angles at which it meets its neighbours,
 * and where other walls touch or cross it. Relations are copied out of host handles into
 * wall_connections, and face_extent trims the face to the wall's joined outline. face_end_angles
 * stores that face as record 0 of the shared junction table, and collect_junctions adds a record
 * for each usable meeting wall. trim_junctions then drops those outside the trimmed face, so it
 * needs record 0 written first. Junction positions are distances from the untrimmed begin, which
 * is why the offset between both begins is passed along.
 */
#include "Src/coverings/wall/face_ends.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/geometry/arc_crossings.h"
#include "Src/coverings/wall/wall_tables.h"
#include "host/codes.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "host/outline_records.h"
#include "host/wall_records.h"
#include "host/wall_relation_records.h"

namespace coverings {
namespace {

namespace wl = host::wall;
namespace wr = host::wall_relations;
constexpr double two_pi = 2 * std::numbers::pi;
constexpr double degrees = 180 / std::numbers::pi;

// Counts whole entries only; a null handle or a size of zero or less gives 0, which lets callers
// loop without testing the handle.
int64_t entries_of(host::handle h, int64_t entry_size) {
  if (!h) return 0;
  const int64_t bytes = BMGetHandleSize(h);
  return bytes > 0 ? bytes / entry_size : 0;
}

plan_point minus(const plan_point& a, const plan_point& b) { return {a.x - b.x, a.y - b.y, 0}; }
plan_point negated(const plan_point& a) { return {-a.x, -a.y, -a.z}; }
bool same_plan_point(const plan_point& a, const plan_point& b) {
  return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}
bool is_curved(double r1) { return r1 > 1e-6; }
bool on_circle(const plan_point& p, const plan_point& c, double r) {
  return std::fabs(plan_distance(p, c) - r) < 1e-6;
}
// Brings the signed angle into the range from 0 up, so a face turning by -90 degrees is taken as a
// sweep of 270.
double positive_sweep(const plan_point& begin, const plan_point& end, const plan_point& c) {
  double a = signed_angle(minus(begin, c), minus(end, c));
  while (a < 0) a += two_pi;
  return a;
}
double base_of(const host::element_record& w) { return w.get<wl::base_level>(); }

// Whether the point lies on the face: on the circle (curved) or on the line (straight).
bool on_face(const plan_point& p, const plan_point& begin, const plan_point& end,
             const plan_point& centre, double r1) {
  return is_curved(r1) ? on_circle(p, centre, r1) : point_on_line(begin, end, p);
}

// Keeps the first and last of the points met along the face, as the walk over the other
// wall's outline offers them.
struct span_choice {
  // begin, end and centre are held by reference, so the points passed in must outlive the choice
  // and stay unchanged while points are offered.
  span_choice(const plan_point& b, const plan_point& e, const plan_point& c, double r, double sw)
      : begin(b), end(e), centre(c), r1(r), sweep(sw) {}
  const plan_point &begin, &end, &centre;
  double r1, sweep;
  bool any = false;
  plan_point first, last;
  int32_t first_index = 0, last_index = 0;

  double angle_of(const plan_point& p) const {
    return sweep_angle(minus(begin, centre), minus(p, centre), sweep);
  }
  void offer(const plan_point& p, int32_t index) {
    // The first point offered is both first and last. Equal first_index and last_index afterwards
    // tell the callers that only one outline index bounds the span.
    if (!any) {
      any = true;
      first = last = p;
      first_index = last_index = index;
      return;
    }
    // On a curved face the points are ordered by their sweep angle from the begin. The comparisons
    // are strict, so a repeated point keeps the index it was first met with.
    if (is_curved(r1)) {
      const double a = angle_of(p);
      if (a < angle_of(first)) first = p, first_index = index;
      if (a > angle_of(last)) last = p, last_index = index;
      return;
    }
    // On a straight face a point is compared by its distance from the nearer face end. On a face
    // from 0 to 100, offering 70 and then 20 leaves first at 20 and last at 70.
    if (plan_distance(p, end) < plan_distance(p, begin)) {
      if (plan_distance(first, begin) > plan_distance(p, begin)) first = p, first_index = index;
      if (plan_distance(p, begin) > plan_distance(last, begin)) last = p, last_index = index;
    } else {
      if (plan_distance(p, end) > plan_distance(first, end)) first = p, first_index = index;
      if (plan_distance(last, end) > plan_distance(p, end)) last = p, last_index = index;
    }
  }
};

// The tangents of a curved other wall at the two points.
void tangents(const host::element_record& other, junction_sides& out) {
  plan_point c2;
  arc_centre({other.get<wl::begin_x>(), other.get<wl::begin_y>(), 0},
             {other.get<wl::end_x>(), other.get<wl::end_y>(), 0}, other.get<wl::arc_angle>(), c2);
  out.first_side = {-(out.first.y - c2.y), out.first.x - c2.x, 0};
  out.last_side = {-(out.last.y - c2.y), out.last.x - c2.x, 0};
}

// The point after index i round the outline (1 after count - 1), and the one before it.
int32_t next_index(int32_t i, int32_t count) { return i + 1 > count - 1 ? 1 : i + 1; }
int32_t previous_index(int32_t i, int32_t count) { return i - 1 < 1 ? count - 1 : i - 1; }

}  // namespace

// The host frees the relations itself when it can. If it reports an error, the coordinate, arc and
// five wall list handles are freed one by one and the record is cleared so that they cannot be
// used again.
void release_relations(host::wall_relations_record& relations) {
  if (host_dispose_element_relations(relations.data()) == host::no_error) return;
  unsigned char* r = relations.data();
  for (std::size_t at :
       {wr::coords::offset, wr::arcs::offset, wr::list_offsets[0], wr::list_offsets[1],
        wr::list_offsets[2], wr::list_offsets[3], wr::list_offsets[4]}) {
    HostHandle h;
    std::memcpy(&h, r + at, sizeof h);
    if (h) BMKillHandle(&h);
  }
  relations.clear();
}

// Everything is copied, so the relations can be released straight afterwards. Each count is
// limited to what its handle really holds, and a negative count is taken as 0.
void read_connections(const void* relations, wall_connections& out) {
  out = wall_connections{};
  const host::handle points = host::read<wr::coords>(relations);
  out.has_polygon = points != nullptr;
  // Entry 0 of the coordinate handle is not a point, hence the minus one: a handle of six entries
  // holds at most points 1 to 5, even if the record claims 7. A null handle gives -1, which is
  // raised to 0 below.
  const int64_t held = entries_of(points, int64_t(host::coord::size)) - 1;
  const int64_t count =
      std::min<int64_t>(std::max(0, host::read<wr::coord_count>(relations)), held);
  out.count = int32_t(std::max<int64_t>(0, count));
  out.points.resize(std::size_t(out.count) + 1);
  for (int32_t i = 1; i <= out.count; ++i) {
    const unsigned char* at = reinterpret_cast<unsigned char*>(*points) + i * host::coord::size;
    out.points[std::size_t(i)] = {host::read<host::coord::x>(at), host::read<host::coord::y>(at),
                                  0};
  }
  const host::handle arcs = host::read<wr::arcs>(relations);
  const int64_t arc_count = std::min<int64_t>(std::max(0, host::read<wr::arc_count>(relations)),
                                              entries_of(arcs, int64_t(host::arc::size)));
  for (int64_t i = 0; i < arc_count; ++i) {
    const unsigned char* at = reinterpret_cast<unsigned char*>(*arcs) + i * host::arc::size;
    const connection_arc a{host::read<host::arc::begin>(at), host::read<host::arc::end>(at),
                           host::read<host::arc::angle>(at)};
    // Arcs naming a point outside the outline are left out here, so later code can index points by
    // first and second without checking.
    if (a.first < 1 || a.first > out.count || a.second < 1 || a.second > out.count) continue;
    out.arcs.push_back(a);
  }
  // The position k of a list is the index by which at_begin, at_end, stands_on, standing and
  // crossing select it later.
  for (std::size_t k = 0; k < 5; ++k) {
    host::handle list;
    int32_t n;
    std::memcpy(&list, static_cast<const unsigned char*>(relations) + wr::list_offsets[k],
                sizeof list);
    std::memcpy(&n, static_cast<const unsigned char*>(relations) + wr::count_offsets[k], sizeof n);
    const int64_t entries =
        std::min<int64_t>(std::max(0, n), entries_of(list, int64_t(host::connected_wall::size)));
    for (int64_t i = 0; i < entries; ++i) {
      const unsigned char* at =
          reinterpret_cast<unsigned char*>(*list) + i * host::connected_wall::size;
      out.lists[k].push_back(
          {host::read<host::connected_wall::guid>(at), host::read<host::connected_wall::flag>(at)});
    }
  }
}

int32_t read_joined_wall(const host::guid& guid, host::element_record& wall,
                         wall_connections& connections) {
  wall.clear();
  // The clear comes before the guid is set, as the host finds the element by the guid in the
  // record's header.
  wall.set<host::element_header::guid>(guid);
  int32_t code = host_element_get(wall.data(), 0);
  if (code != host::no_error) return code;
  host::wall_relations_record relations;
  code = host_element_get_relations(&guid, wr::wall_type, relations.data());
  if (code == host::no_error) read_connections(relations.data(), connections);
  // Released on success and on failure alike; by now connections holds its own copies. When the
  // relations could not be read, connections is left as it was passed in.
  release_relations(relations);
  return code;
}

// begin and end are replaced by the trimmed ends, and offset receives the distance along the face
// from the old begin to the new one, negative when the new begin lies before it. The two
// directions point from each end into the face. Without an outline polygon nothing is changed and
// own_failure is returned.
int32_t face_extent(const host::element_record& wall, const wall_connections& connections,
                    const plan_point& n, plan_point& begin, plan_point& end,
                    const plan_point& centre, double r1, double& offset, plan_point& at_begin_dir,
                    plan_point& at_end_dir) {
  if (!connections.has_polygon) return own_failure;
  plan_point a, b;
  if (std::fabs(wall.get<wl::arc_angle>()) > 1e-6) {
    a = begin;
    b = end;
    // The last arc lying on the face's circle decides.
    for (const connection_arc& arc : connections.arcs) {
      // An arc with a negative sweep has its points exchanged, so p is the begin and q the end in
      // the positive turning direction.
      const bool forward = arc.sweep >= -1e-6;
      const plan_point& p = connections.points[std::size_t(forward ? arc.first : arc.second)];
      const plan_point& q = connections.points[std::size_t(forward ? arc.second : arc.first)];
      if (on_circle(p, centre, r1)) a = p;
      if (on_circle(q, centre, r1)) b = q;
    }
    // The offset is an arc length: with r1 = 2000, a begin moved on by 0.05 radians gives 100.
    offset = signed_angle(minus(begin, centre), minus(a, centre)) * r1;
    at_begin_dir = {-(a.y - centre.y), a.x - centre.x, 0};
    at_end_dir = {b.y - centre.y, -(b.x - centre.x), 0};
  } else {
    // Starting with the ends exchanged lets any outline point on the face's line replace them,
    // even when it shortens the face. For a face from 0 to 1000 with outline points at 100 and
    // 900, a becomes 100, b becomes 900 and the offset is 100.
    a = end;
    b = begin;
    for (int32_t i = 1; i < connections.count; ++i) {
      const plan_point& p = connections.points[std::size_t(i)];
      if (!point_on_line(begin, end, p)) continue;
      if (dot_product(minus(a, p), n) > 1e-6) a = p;
      if (dot_product(minus(b, p), n) < -1e-6) b = p;
    }
    // If no outline point lies on the line, a and b are still exchanged; this puts them back to
    // the original begin and end.
    if (dot_product(minus(b, a), n) < -1e-6) std::swap(a, b);
    offset = plan_distance(begin, a);
    if (dot_product(minus(a, begin), n) < -1e-6) offset = -offset;
    at_begin_dir = minus(b, a);
    at_end_dir = minus(a, b);
  }
  begin = a;
  end = b;
  return 0;
}

int32_t face_end_angles(const host::element_record& wall, const wall_connections& connections,
                        const plan_point& n, bool side, plan_point& begin, plan_point& end,
                        const plan_point& centre, double r1, double& offset) {
  plan_point ub, ue;
  const int32_t extent = face_extent(wall, connections, n, begin, end, centre, r1, offset, ub, ue);
  // wb and we are perpendicular to the inward directions and turned opposite ways, because ue runs
  // against ub. On a straight face both therefore point to the same side of it.
  const plan_point wb = side ? plan_point{ub.y, -ub.x, 0} : plan_point{-ub.y, ub.x, 0};
  const plan_point we = side ? plan_point{-ue.y, ue.x, 0} : plan_point{ue.y, -ue.x, 0};
  if (extent != 0) return extent;

  // An end where no corner direction is found, or where the search fails, keeps a square 90
  // degrees.
  double begin_angle = 90, end_angle = 90;
  plan_point c;
  if (find_corner_direction(connections, begin, wb, c) == 0) {
    double theta = angle_between(ub, c) * degrees;
    // angle_between does not tell on which side c lies, so a neighbour running away from w gets
    // the reflex angle. The face is mitred at half of it: a neighbour at right angles towards w
    // gives 45 at the begin and 135 at the end, one running away gives 270 and so 135 and 45.
    if (dot_product(wb, c) < -1e-6) theta = 360 - theta;
    begin_angle = theta / 2;
  }
  if (find_corner_direction(connections, end, we, c) == 0) {
    double theta = angle_between(ue, c) * degrees;
    if (dot_product(we, c) < -1e-6) theta = 360 - theta;
    end_angle = 180 - theta / 2;
  }
  junction_table& t = wall_tables().junctions;
  // The table grows on each call, before record 0 is fetched. Record 0 describes the face itself,
  // with plan coordinates in its position fields and the wall's bottom and top as heights; the
  // count of junctions is not touched.
  if (!t.grow_to(t.capacity + 6)) return own_failure;
  junction_record* r = t.at(0);
  if (!r) return own_failure;
  const double base = base_of(wall);
  *r = junction_record{
      begin.x, begin.y, end.x, end.y, begin_angle, end_angle, base, base + wall.get<wl::height>(),
      0};
  return 0;
}

// Searches the lists in a fixed order and returns 0 only when a direction was found. A wall that
// gives no corner lets the search go on; with no result at all the answer is -1 or the last error.
int32_t find_corner_direction(const wall_connections& connections, const plan_point& point,
                              const plan_point& w, plan_point& direction) {
  int32_t last = -1;
  for (int list : {at_begin, at_end, stands_on, standing}) {
    const auto& walls = connections.lists[std::size_t(list)];
    if (walls.empty()) continue;
    for (const joined_wall& j : walls) {
      bool found = false;
      last = corner_direction(point, w, j.guid, direction, found);
      if (found && last == 0) return 0;
    }
    // Only the last wall of a list decides whether its errors end the search: an earlier failure
    // followed by a readable wall goes on to the next list.
    if (list != standing && last != 0) return last;
  }
  return last == 0 ? -1 : last;
}

// Gives the direction in which the other wall's face leaves the point. Its ends are tried first,
// then the inside of its faces. found is only ever set to true, so the caller must pass it as
// false, and 0 with found still false means that the wall was read but does not meet the point.
int32_t corner_direction(const plan_point& point, const plan_point& w, const host::guid& guid,
                         plan_point& direction, bool& found) {
  host::element_record other;
  wall_connections joins;
  int32_t code = read_joined_wall(guid, other, joins);
  if (code != host::no_error) return code;
  side_line faces[2] = {covering_side_line(true, other), covering_side_line(false, other)};
  // Both side lines are trimmed to the other wall's own outline first, so the comparisons below
  // use its joined corners and not its raw ends.
  for (side_line& f : faces) {
    double offset = 0;
    plan_point ub, ue;
    code = face_extent(other, joins, f.direction, f.begin, f.end, f.centre, f.r1, offset, ub, ue);
    if (code != 0) return code;
  }
  const side_line &a = faces[0], &b = faces[1];
  if (a.r0 > 1e-6) {
    const plan_point& c = a.centre;
    for (const auto& [p, is_begin] :
         {std::pair{a.begin, true}, {a.end, false}, {b.begin, true}, {b.end, false}})
      if (same_plan_point(point, p)) {
        // At a begin the tangent runs forward along the arc and at an end backward, so it leads
        // into the other wall either way.
        direction = is_begin ? plan_point{-(p.y - c.y), p.x - c.x, 0}
                             : plan_point{p.y - c.y, -(p.x - c.x), 0};
        found = true;
        return 0;
      }
    if (on_circle(point, c, a.r1) || on_circle(point, c, b.r1)) {
      // Inside an arc both tangent directions are possible, and the one leaning towards w is
      // taken. If the tangent is perpendicular to w, neither is chosen.
      const plan_point t{point.y - c.y, -(point.x - c.x), 0};
      if (dot_product(w, t) > 1e-6) {
        direction = t;
        found = true;
      } else if (dot_product(w, negated(t)) > 1e-6) {
        direction = negated(t);
        found = true;
      }
    }
    return 0;
  }
  for (const side_line* f : {&a, &b}) {
    if (same_plan_point(point, f->begin)) {
      direction = minus(f->end, f->begin);
      found = true;
      return 0;
    }
    if (same_plan_point(point, f->end)) {
      direction = minus(f->begin, f->end);
      found = true;
      return 0;
    }
  }
  for (const side_line* f : {&a, &b}) {
    if (!point_on_line(f->begin, f->end, point)) continue;
    const plan_point u = minus(f->begin, point), v = minus(f->end, point);
    // A negative product means that the two ends lie in opposite directions, so the point is
    // strictly between them. The half of the face that leans towards w is then the direction.
    if (dot_product(u, v) < 0) {
      if (dot_product(w, u) > 1e-6) {
        direction = u;
        found = true;
      } else if (dot_product(w, v) > 1e-6) {
        direction = v;
        found = true;
      }
    }
    // The first face line holding the point settles the matter, even when no direction was chosen.
    return 0;
  }
  return 0;
}

namespace {

// The other wall of a junction: its record and connections, its bottom and top; the first and
// last points start as the face's ends. outline is set when it has an outline of two points or
// more.
int32_t read_meeting_wall(const plan_point& begin, const plan_point& end, const host::guid& guid,
                          host::element_record& other, wall_connections& joins, junction_sides& out,
                          bool& outline) {
  out.first = begin;
  out.last = end;
  const int32_t code = read_joined_wall(guid, other, joins);
  if (code != host::no_error) return code;
  outline = joins.count >= 2;
  out.bottom = base_of(other);
  out.top = out.bottom + other.get<wl::height>();
  return 0;
}

}  // namespace

// Handles a wall whose own outline has points on the face: the outermost two bound the junction.
// If no point lies on the face the result is 0 with found left as it was, so the caller must pass
// false and test both.
int32_t junction_from_wall(const plan_point& begin, const plan_point& end, const plan_point& centre,
                           double r1, const host::guid& guid, bool orientation, junction_sides& out,
                           bool& found) {
  const double sweep = is_curved(r1) ? positive_sweep(begin, end, centre) : 0;
  host::element_record other;
  wall_connections joins;
  bool outline = false;
  const int32_t code = read_meeting_wall(begin, end, guid, other, joins, out, outline);
  if (code != host::no_error || !outline) return code;

  span_choice choice{begin, end, centre, r1, sweep};
  for (int32_t i = 1; i < joins.count; ++i)
    if (on_face(joins.points[std::size_t(i)], begin, end, centre, r1))
      choice.offer(joins.points[std::size_t(i)], i);
  if (!choice.any) return 0;
  found = true;
  out.first = choice.first;
  out.last = choice.last;
  if (std::fabs(other.get<wl::arc_angle>()) <= 1e-6) {
    // A straight wall needs two different outline points on the face; one alone has no width to
    // form a junction.
    if (choice.first_index == choice.last_index) return own_failure;
    // The side direction runs to the neighbour off the face: the next point, else the one before.
    auto side_at = [&](int32_t index, const plan_point& at, plan_point& side) {
      // With corners 1 to 4 and points 1 and 2 on the face, point 1 finds 2 still on the face and
      // turns back to 4, while point 2 goes on to 3. Both sides then run away from the face.
      int32_t q = next_index(index, joins.count);
      if (on_face(joins.points[std::size_t(q)], begin, end, centre, r1)) {
        q = previous_index(index, joins.count);
        if (on_face(joins.points[std::size_t(q)], begin, end, centre, r1)) return false;
      }
      side = minus(joins.points[std::size_t(q)], at);
      return true;
    };
    if (!side_at(choice.first_index, out.first, out.first_side) ||
        !side_at(choice.last_index, out.last, out.last_side))
      return own_failure;
  } else {
    tangents(other, out);
    if (!orientation) {
      out.first_side = negated(out.first_side);
      out.last_side = negated(out.last_side);
    }
  }
  return 0;
}

// Handles a wall passing through the face, where the outline need not have a point on it. Each
// outline edge is intersected with the face instead, and a crossing is offered with the index of
// the edge's start point.
int32_t junction_from_crossing(const plan_point& begin, const plan_point& end,
                               const plan_point& centre, double r1, const host::guid& guid,
                               bool side, junction_sides& out, bool& found) {
  const bool curved_face = is_curved(r1);
  const double sweep = curved_face ? positive_sweep(begin, end, centre) : 0;
  host::element_record other;
  wall_connections joins;
  bool outline = false;
  const int32_t code = read_meeting_wall(begin, end, guid, other, joins, out, outline);
  if (code != host::no_error || !outline) return code;

  plan_arc face_arc;
  if (curved_face) {
    face_arc.centre = centre;
    face_arc.radius = r1;
    face_arc.start = std::atan2(begin.y - centre.y, begin.x - centre.x);
    face_arc.sweep = sweep;
    face_arc.begin = begin;
    face_arc.end = end;
  }
  span_choice choice{begin, end, centre, r1, sweep};
  for (int32_t i = 1; i < joins.count; ++i) {
    const plan_point& p = joins.points[std::size_t(i)];
    const plan_point& q = joins.points[std::size_t(next_index(i, joins.count))];
    const connection_arc* edge_arc = nullptr;
    // An edge is straight unless an arc starts at its first point. The pair of edge and face kinds
    // then selects the intersection routine.
    for (const connection_arc& a : joins.arcs)
      if (a.first == i) {
        edge_arc = &a;
        break;
      }
    plan_point crossings[2];
    int32_t n = 0;
    if (edge_arc) {
      plan_arc e;
      if (!make_plan_arc(p, q, edge_arc->sweep, e)) continue;
      if (curved_face) {
        n = arc_arc_crossings(face_arc, e, 1e-6, crossings);
        if (n == 1) choice.offer(crossings[0], i);
        continue;
      }
      n = arc_piece_crossings(e, begin, end, 1e-6, crossings);
    } else if (curved_face) {
      n = arc_piece_crossings(face_arc, p, q, 1e-6, crossings);
    } else {
      plan_point x;
      if (segment_intersection(begin, end, p, q, x)) choice.offer(x, i);
      continue;
    }
    if (n == 1) choice.offer(crossings[0], i);
    if (n == 2) choice.offer(crossings[1], i);
  }
  if (!choice.any) return 0;
  found = true;
  out.first = choice.first;
  out.last = choice.last;
  if (std::fabs(other.get<wl::arc_angle>()) <= 1e-6) {
    // Both limits on the same edge do not describe a wall passing through, so a straight wall is
    // refused here.
    if (choice.first_index == choice.last_index) return own_failure;
    // Going round the outline, one edge passes through the face and the other comes back. The
    // start of the first edge and the end of the last therefore lie on the same side of the face.
    out.first_side = minus(joins.points[std::size_t(choice.first_index)], out.first);
    out.last_side =
        minus(joins.points[std::size_t(next_index(choice.last_index, joins.count))], out.last);
  } else {
    tangents(other, out);
  }
  const plan_point& d = out.first_side;
  // The sign tells on which side of the line from begin to end the direction points; negative is
  // to the right. side asks for the right when true, and both directions are reversed together if
  // they point the other way.
  const double cross = (end.x - begin.x) * d.y - (end.y - begin.y) * d.x;
  if (side != (cross < 0)) {
    out.first_side = negated(out.first_side);
    out.last_side = negated(out.last_side);
  }
  return 0;
}

// Turns the two junction points into distances along the face from begin, and gives the face's
// direction at each. On a curved face the distance is the sweep angle times r1 and the directions
// are tangents.
int32_t junction_span(const plan_point& begin, const plan_point& end, const plan_point& centre,
                      double r1, const plan_point& first, const plan_point& last,
                      plan_point& first_dir, plan_point& last_dir, double& s_first,
                      double& s_last) {
  if (is_curved(r1)) {
    const double sweep = positive_sweep(begin, end, centre);
    plan_point u1 = minus(first, centre), u2 = minus(last, centre);
    normalise(u1, u1);
    normalise(u2, u2);
    s_first = sweep_angle(minus(begin, centre), u1, sweep) * r1;
    s_last = sweep_angle(minus(begin, centre), u2, sweep) * r1;
    first_dir = {-u1.y, u1.x, 0};
    last_dir = {-u2.y, u2.x, 0};
    return 0;
  }
  const double length = plan_distance(first, last);
  s_first = plan_distance(begin, first);
  s_last = plan_distance(begin, last);
  // Plain distances lose their sign when a point lies before begin, so the span no longer matches
  // and is measured from the far end. On a face from 0 to 1000 with points at -100 and 200, the
  // distances 100 and 200 differ by 100 and not 300; the second way gives 1000 - 1100 = -100 and
  // 1000 - 800 = 200.
  if (std::fabs(s_last - s_first - length) > 1e-6) {
    s_first = plan_distance(begin, end) - plan_distance(end, first);
    s_last = plan_distance(begin, end) - plan_distance(end, last);
  }
  // When first coincides with begin it would give a vector of no length, so last supplies the
  // direction.
  plan_point u = same_plan_point(first, begin) ? minus(last, begin) : minus(first, begin);
  normalise(u, u);
  first_dir = last_dir = u;
  return 0;
}

// Meeting points are sought on the trimmed face, but their positions are measured from the
// untrimmed begin. Only own_failure from adding a record stops the collection; the junctions added
// before it stay in the table.
int32_t collect_junctions(const wall_connections& connections, const plan_point& begin,
                          const plan_point& end, const plan_point& untrimmed_begin,
                          const plan_point& untrimmed_end, const plan_point& centre, double r1,
                          bool side) {
  auto add = [&](const junction_sides& j) {
    plan_point uf, ul;
    double s_first = 0, s_last = 0, a1 = 0, a2 = 0;
    junction_span(untrimmed_begin, untrimmed_end, centre, r1, j.first, j.last, uf, ul, s_first,
                  s_last);
    junction_angles(uf, ul, j.first_side, j.last_side, a1, a2);
    return add_junction(s_first, s_last, j.bottom, j.top, a1, a2, junction_state);
  };
  const auto& lists = connections.lists;
  for (int list : {standing, at_begin, at_end}) {
    const auto& walls = lists[std::size_t(list)];
    // A single wall at the begin or end adds no junction; the standing list is used whatever its
    // length.
    if (list != standing && walls.size() < 2) continue;
    for (const joined_wall& w : walls) {
      junction_sides j;
      bool found = false;
      // A wall that cannot be read or meets the face at one point adds no junction.
      if (junction_from_wall(begin, end, centre, r1, w.guid, w.flag != 0, j, found) != 0 || !found)
        continue;
      if (add(j) == own_failure) return own_failure;
    }
  }
  for (const joined_wall& w : lists[crossing]) {
    junction_sides j;
    bool found = false;
    if (junction_from_crossing(begin, end, centre, r1, w.guid, side, j, found) != 0 || !found)
      continue;
    if (add(j) == own_failure) return own_failure;
  }
  return 0;
}

// Record 0 must already hold the trimmed face, whose ends give the length of a straight wall; a
// curved one uses r1 times sweep. In the other records first_x and second_x are distances along
// the face.
void trim_junctions(double r1, double sweep, double offset) {
  junction_table& t = wall_tables().junctions;
  const junction_record* face = t.at(0);
  if (!face) return;
  const double length =
      r1 > 1e-6 && sweep > 1e-6
          ? r1 * sweep
          : plan_distance({face->first_x, face->first_y, 0}, {face->second_x, face->second_y, 0});
  for (int32_t i = 1; i <= t.count; ++i) {
    // Subtracting offset measures from the trimmed begin. With an offset of 100 and a length of
    // 800, a junction from 50 to 100 ends at 0 and one from 900 to 950 starts at 800, so both go,
    // while one from 850 to 950 reaches into the face and stays whole.
    junction_record* r = t.at(i);
    if (r && (r->second_x - offset <= 1e-6 || r->first_x - offset >= length - 1e-6))
      r->state = junction_removed;
  }
  // The remaining records are moved down in their old order. kept never exceeds i, so no record is
  // overwritten before it has been read, and record 0 stays in place.
  int32_t kept = 0;
  for (int32_t i = 1; i <= t.count; ++i) {
    junction_record* r = t.at(i);
    if (!r || r->state == junction_removed) continue;
    ++kept;
    if (kept != i) *t.at(kept) = *r;
  }
  t.count = kept;
}

}  // namespace coverings
