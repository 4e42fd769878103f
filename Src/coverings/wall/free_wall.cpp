/*
 * Lets the user draw a polyline and places one covering object along each segment, taking levels,
 * materials and pens from the wall defaults. wall_place_free_coverings runs the dialogue: first
 * point, polyline, temporary lines that show it, a pick for the side, removal of those lines, then
 * an optional group. place_segment gets the mitre angles from the neighbouring segments and passes
 * each segment to write_free_wall_covering, which fills the settings and creates the element.
 * Settings and memo are shared by all segments and overwritten for each. Points and segments count
 * from 1, and a closed polyline ends on its first point.
 */
#include "Src/coverings/wall/free_wall.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/engine/report_lines.h"
#include "Src/coverings/wall/wall_select.h"
#include "framework/elements/memo_release.h"
#include "host/arc_group_records.h"
#include "host/drafting_records.h"
#include "host/forwarders.h"
#include "host/input_records.h"
#include "host/object_records.h"
#include "host/outline_records.h"
#include "host/story_records.h"
#include "host/wall_records.h"

namespace coverings {
namespace {

namespace pi_ = host::polygon_input;
namespace eh = host::element_header;
constexpr double degrees = 180 / M_PI;

// A long text is cut to prompt_size - 1 bytes. No terminator is copied, so the zero that ends the
// text must already be in the record.
void put_prompt(unsigned char* record, int16_t item) {
  std::string prompt;
  load_resource_string(prompt, covering_messages, item);
  std::memcpy(record, prompt.data(), std::min<std::size_t>(prompt.size(), host::prompt_size - 1));
}

// The drawn polyline: points 1 to n and the arcs, read within their handles.
struct polyline {
  // The struct owns both handles but copies like plain data, so release must be called on one copy
  // only. It clears the handles, which makes a second call on that copy harmless.
  HostHandle coords = nullptr;
  HostHandle arcs = nullptr;
  int32_t n = 0;
  int64_t arc_count = 0;
  bool open = false;

  plan_point point(int64_t k) const {
    plan_point p;
    p.x = host::read<host::coord::x>(*coords + k * int64_t(host::coord::size));
    p.y = host::read<host::coord::y>(*coords + k * int64_t(host::coord::size));
    return p;
  }
  // The sweep of the arc that starts at point k, 0 for a straight segment.
  double sweep_at(int64_t k) const {
    // Arcs are stored apart from the points and name their start point, hence the search. Unlike
    // the points, they are counted from 0.
    for (int64_t i = 0; i < arc_count; ++i) {
      const char* a = *arcs + i * int64_t(host::arc::size);
      if (host::read<host::arc::begin>(a) == k) return host::read<host::arc::angle>(a);
    }
    return 0;
  }
  void release() {
    if (coords) BMKillHandle(&coords);
    if (arcs) BMKillHandle(&arcs);
    coords = arcs = nullptr;
  }
};

polyline read_polyline(const host::polygon_input_record& r) {
  polyline l;
  l.coords = r.get<pi_::vertices>();
  l.arcs = r.get<pi_::arcs>();
  int32_t count = r.get<pi_::count>();
  l.open = r.get<pi_::open>() != 0;
  // Closed with three points means out to point 2 and back to point 1. That is a single segment,
  // so it is treated as an open line of two points.
  if (count == 3 && !l.open) {
    count = 2;
    l.open = true;
  }
  const int64_t held =
      l.coords ? int64_t(BMGetHandleSize(l.coords)) / int64_t(host::coord::size) - 1 : 0;
  // Entry 0 of the coordinates is no point, which is why held is one less than the entries. n
  // never passes what the handle holds, so point(1) to point(n) can be read.
  l.n = int32_t(std::max<int64_t>(0, std::min<int64_t>(count, held)));
  const int64_t arcs_held =
      l.arcs ? int64_t(BMGetHandleSize(l.arcs)) / int64_t(host::arc::size) : 0;
  l.arc_count = std::max<int64_t>(0, std::min<int64_t>(r.get<pi_::arc_count>(), arcs_held));
  return l;
}

// A temporary line or arc for segment k; its header goes into entry k (zeroed when it could not
// be made).
void draw_segment(const polyline& l, int32_t k, HostHandle headers) {
  const double sweep = l.sweep_at(k);
  const uint32_t type = sweep != 0 ? host::arc_element::type : host::line::type;
  host::element_record r;
  host::element_memo_record memo;
  r.set<eh::type>(type);
  char* header = *headers + int64_t(k) * int64_t(eh::size);
  // Cleared before anything can fail: delete_temporaries takes a null GUID to mean that this
  // segment has no element.
  std::memset(header, 0, eh::size);
  if (host_element_get_defaults(r.data(), memo.data()) != 0) {
    Archi_frame::release_memo(memo);
    return;
  }
  r.set<host::line::pen_a>(1);
  r.set<host::line::line_type>(1);
  plan_point a = l.point(k), b = l.point(k + 1);
  if (sweep != 0) {
    plan_point c;
    arc_centre(a, b, sweep, c);
    const double radius = plan_distance(a, c);
    // The arc is stored by begin and end angle and runs counter-clockwise, so a clockwise one
    // swaps its ends: from 90 to 0 degrees becomes from 0 to 90. The centre is found first, since
    // it needs the drawn order and the signed sweep.
    if (sweep < 0) std::swap(a, b);
    namespace ae = host::arc_element;
    r.set<ae::centre_x>(c.x);
    r.set<ae::centre_y>(c.y);
    r.set<ae::radius>(radius);
    r.set<ae::field_208>(0.0);
    r.set<ae::ratio>(1.0);
    r.set<ae::begin_angle>(safe_atan2(a.y - c.y, a.x - c.x));
    r.set<ae::end_angle>(safe_atan2(b.y - c.y, b.x - c.x));
    r.set<ae::field_240>(0);
  } else {
    r.set<host::line::begin_x>(a.x);
    r.set<host::line::begin_y>(a.y);
    r.set<host::line::end_x>(b.x);
    r.set<host::line::end_y>(b.y);
  }
  const int32_t created = host_element_create(r.data(), memo.data());
  Archi_frame::release_memo(memo);
  // Only the header is kept, as its GUID is all the deletion goes by.
  if (created == 0) std::memcpy(header, r.data(), eh::size);
}

// One at a time through a one-entry list; when that list cannot be had, the made ones are
// closed up at the front of the entries and go in one call, so none is left in the plan.
void delete_temporaries(int32_t n, HostHandle& headers) {
  // Takes over headers and frees it on both paths.
  HostHandle one = BMAllocateHandle(int32_t(eh::size), 2, 0);
  if (!one) {
    report_line(memory_short, 1);
    int32_t made = 0;
    for (int32_t k = 1; k < n; ++k) {
      const char* header = *headers + int64_t(k) * int64_t(eh::size);
      if (host::read<eh::guid>(header).is_null()) continue;
      // made stays below k because entry 0 holds no segment, so the move never overwrites a header
      // still to be read.
      std::memmove(*headers + int64_t(made) * int64_t(eh::size), header, eh::size);
      ++made;
    }
    if (made > 0) host_element_delete(headers, made);
  } else {
    for (int32_t k = 1; k < n; ++k) {
      const char* header = *headers + int64_t(k) * int64_t(eh::size);
      if (host::read<eh::guid>(header).is_null()) continue;
      std::memcpy(*one, header, eh::size);
      host_element_delete(one, 1);
    }
    BMKillHandle(&one);
  }
  BMKillHandle(&headers);
}

// The segment nearest the side point decides, tested with its neighbour as a wall of location
// code 2 would be.
bool picked_side(const polyline& l, const plan_point& p) {
  // Needs n of at least 2. Only the points are looked at, not the sweeps, so an arc counts as its
  // chord.
  const int32_t n = l.n;
  int32_t m = 1;
  double d = plan_distance(p, l.point(1));
  for (int32_t k = 2; k <= n - 1; ++k) {
    const double dk = plan_distance(p, l.point(k));
    if (dk < d) {
      d = dk;
      m = k;
    }
  }
  // Point m belongs to two segments, and the nearer of its two neighbours decides between them.
  // With points at x = 0, 4 and 10 and a pick at 3, point 2 is nearest; point 3 is 7 away and
  // point 1 only 3, so segment 1 is taken.
  if (m != 1 && plan_distance(p, l.point(m + 1)) > plan_distance(p, l.point(m - 1))) m = m - 1;
  bool has_neighbour = false, at_begin = false;
  plan_point q;
  if (m != 1) {
    has_neighbour = true;
    at_begin = true;
    q = l.point(m - 1);
  } else if (n > 2) {
    has_neighbour = true;
    // Segment 1 has no segment before it here, so its neighbour is segment 2, given by that
    // segment's far end.
    q = l.point(3);
  }
  return side_of_wall(p, 2, l.point(m), l.point(m + 1), 0, plan_point{}, has_neighbour, at_begin, q,
                      0);
}

plan_point scaled(const plan_point& v, double k) { return {v.x * k, v.y * k, 0}; }

// The directions of segment k at its two ends (u at P into the segment, w at Q into it), its
// radius, and the neighbours' directions away from P and from Q.
struct segment_frame {
  plan_point u, w;
  double radius = 0;
};

// The directions are not unit vectors: their length is the chord's on a straight segment and the
// radius on an arc. The radius stays 0 for a straight segment.
segment_frame frame_of(const polyline& l, int32_t k) {
  const plan_point p = l.point(k), q = l.point(k + 1);
  const double sweep = l.sweep_at(k);
  segment_frame f;
  if (sweep == 0) {
    f.u = {q.x - p.x, q.y - p.y, 0};
    f.w = {p.x - q.x, p.y - q.y, 0};
    return f;
  }
  plan_point c;
  arc_centre(p, q, sweep, c);
  const double s = sweep < 0 ? -1 : 1;
  // A tangent is the radius vector turned by a right angle. These are the counter-clockwise ones,
  // and s reverses them for a clockwise arc.
  f.u = scaled({-(p.y - c.y), p.x - c.x, 0}, s);
  f.w = scaled({q.y - c.y, -(q.x - c.x), 0}, s);
  f.radius = plan_distance(p, c);
  return f;
}

// The previous segment's direction at P, pointing back along it.
plan_point back_from(const polyline& l, int32_t k, const plan_point& p) {
  // Segment 1 is preceded by the last segment, n - 1, which ends on point 1 when the polyline is
  // closed. On an open one place_segment ignores this answer and uses 90 degrees.
  const int32_t j = k == 1 ? l.n - 1 : k - 1;
  const double sweep = l.sweep_at(j);
  if (sweep == 0) {
    const plan_point first = l.point(j);
    return {first.x - p.x, first.y - p.y, 0};
  }
  plan_point c;
  arc_centre(l.point(j), l.point(j + 1), sweep, c);
  return scaled({p.y - c.y, -(p.x - c.x), 0}, sweep < 0 ? -1 : 1);
}

// The next segment's direction at Q, pointing on along it.
plan_point on_from(const polyline& l, int32_t k, const plan_point& q) {
  // The last segment is followed by the first, the counterpart of the wrap in back_from.
  const int32_t j = k == l.n - 1 ? 1 : k + 1;
  const double sweep = l.sweep_at(j);
  if (sweep == 0) {
    const plan_point second = l.point(j + 1);
    return {second.x - q.x, second.y - q.y, 0};
  }
  plan_point c;
  arc_centre(l.point(j), l.point(j + 1), sweep, c);
  return scaled({-(q.y - c.y), q.x - c.x, 0}, sweep < 0 ? -1 : 1);
}

void place_segment(const polyline& l, int32_t k, bool side, host::element_record& settings,
                   host::element_memo_record& memo, bool grouped,
                   const host::element_record& group) {
  const plan_point p = l.point(k), q = l.point(k + 1);
  const double sweep = l.sweep_at(k);
  const segment_frame f = frame_of(l, k);
  const plan_point a = back_from(l, k, p), b = on_from(l, k, q);
  // Normals at P and Q towards the chosen side: left of the drawing direction when side is set,
  // else right. w points back along the segment, so its signs are the reverse of those for u.
  const plan_point m_p = side ? plan_point{-f.u.y, f.u.x, 0} : plan_point{f.u.y, -f.u.x, 0};
  const plan_point m_q = side ? plan_point{f.w.y, -f.w.x, 0} : plan_point{-f.w.y, f.w.x, 0};
  double begin = 90, end = 90;
  if (!(l.open && k == 1)) {
    double alpha = angle_between(f.u, a) * degrees;
    // angle_between cannot tell on which side the neighbour lies. When it lies away from the
    // chosen side, the angle through that side is the rest of the full turn.
    if (dot_product(m_p, a) < -1e-6) alpha = 360 - alpha;
    begin = alpha / 2;
  }
  if (!(l.open && k == l.n - 1)) {
    double beta = angle_between(f.w, b) * degrees;
    if (dot_product(m_q, b) < -1e-6) beta = 360 - beta;
    // The end angle is measured the other way round from the begin angle. At a square corner
    // bending towards the chosen side one segment ends at 135 and the next begins at 45; on the
    // other side it is 45 and 135. A straight run gives 90 for both.
    end = 180 - beta / 2;
  }
  // write_free_wall_covering expects a counter-clockwise sweep, so a clockwise arc is handed over
  // backwards. The ends swap, each angle becomes its supplement at the other end, and left and
  // right change places: begin 90 and end 135 turn into 45 and 90.
  if (sweep < 0)
    write_free_wall_covering(f.radius, -sweep, q, p, 180 - end, 180 - begin, !side, settings, memo,
                             grouped, group);
  else
    write_free_wall_covering(f.radius, sweep, p, q, begin, end, side, settings, memo, grouped,
                             group);
}

int16_t current_story() {
  host::story_info_record info;
  const int32_t result = host_environment_call('GSTO', info.data(), nullptr, nullptr);
  // The list is freed before the result is looked at, so a failed call leaves nothing behind
  // either. The current story is in the record itself, not in this list.
  if (HostHandle stories = info.get<host::story_info::records>()) BMKillHandle(&stories);
  return result == 0 ? info.get<host::story_info::current>() : 0;
}

}  // namespace

// A nonzero answer to any of the three inputs ends the command and is passed on. side_flag is used
// only when fewer than two points were drawn.
int32_t wall_place_free_coverings(bool side_flag, host::element_record& settings,
                                  host::element_memo_record& memo) {
  host::point_input_record first;
  put_prompt(first.data(), free_first_point_prompt);
  if (int32_t cancelled =
          host_interface_call(host::point_input::code, first.data(), nullptr, nullptr))
    return cancelled;

  host::polygon_input_record drawn;
  put_prompt(drawn.data(), free_polyline_prompt);
  drawn.set<pi_::field_260>(pi_::polyline_mode);
  drawn.set<pi_::first_x>(first.get<host::point_input::x>());
  drawn.set<pi_::first_y>(first.get<host::point_input::y>());
  drawn.set<pi_::first_z>(first.get<host::point_input::z>());
  const int32_t answered = host_interface_call(pi_::code, drawn.data(), nullptr, nullptr);
  // Read before the answer is tested, so that handles filled by a cancelled input are released
  // too.
  polyline l = read_polyline(drawn);
  if (answered != 0) {
    l.release();
    return answered;
  }
  const int32_t n = l.n;

  // One entry per point: segments 1 to n - 1 use their own number and entry 0 stays free. The
  // minimum of 1 avoids an empty block when nothing was drawn.
  HostHandle headers = BMAllocateHandle(int32_t(std::max(n, 1)) * int32_t(eh::size), 2, 0);
  if (!headers) {
    report_line(memory_short, 1);
    l.release();
    return own_failure;
  }
  for (int32_t k = 1; k < n; ++k) draw_segment(l, k, headers);
  host_database_call('DRDB', nullptr, nullptr, nullptr);

  host::point_input_record pick;
  put_prompt(pick.data(), side_point_prompt);
  pick.set<host::point_input::flag_256>(0);
  pick.set<host::point_input::flag>(1);
  host::cursor_set cursors;
  cursors.fill(36);
  pick.set<host::point_input::cursors>(cursors);
  int32_t result = host_interface_call(host::point_input::code, pick.data(), nullptr, nullptr);
  bool side = side_flag;
  if (result == 0 && n >= 2)
    side = picked_side(l, {pick.get<host::point_input::x>(), pick.get<host::point_input::y>(), 0});

  // Done before the result is tested, so the temporary lines also go when the side pick is
  // cancelled. This frees headers as well.
  delete_temporaries(n, headers);
  if (result != 0) {
    l.release();
    return result;
  }

  unsigned char automatic = 0;
  host_environment_call('ISAG', &automatic, nullptr, nullptr);
  host::element_record group;
  bool grouped = false;
  // A single segment needs no group, so there must be at least three points.
  if (n > 2 && automatic == 1) {
    host::element_memo_record group_memo;
    group.set<eh::type>(host::group_element::type);
    result = host_element_get_defaults(group.data(), group_memo.data());
    if (result == 0) result = host_element_create(group.data(), group_memo.data());
    Archi_frame::release_memo(group_memo);
    // Without a group the coverings are still placed, ungrouped, and the group's failure becomes
    // the answer.
    grouped = result == 0;
  }
  for (int32_t k = 1; k < n; ++k) place_segment(l, k, side, settings, memo, grouped, group);
  l.release();
  return result;
}

// The sweep must not be negative and the angles come in degrees. For a straight segment radius and
// sweep are both 0.
void write_free_wall_covering(double radius, double sweep, const plan_point& p, const plan_point& q,
                              double begin_angle, double end_angle, bool side_flag,
                              host::element_record& covering, host::element_memo_record& memo,
                              bool grouped, const host::element_record& group) {
  namespace wl = host::wall;
  namespace ob = host::object;
  host::element_record wall;
  wall.set<eh::type>(wl::type);
  host_element_get_defaults(wall.data(), nullptr);
  const double base = wall.get<wl::base_level>();
  const double top = base + wall.get<wl::height>();

  // The settings still carry the values of the segment before, so identity, place and size are all
  // written anew.
  covering.set<eh::guid>(host::guid{});  // each covering is a new element
  covering.set<eh::index>(0);
  covering.set<eh::story>(current_story());
  if (grouped) covering.set<eh::group_guid>(group.get<eh::group_guid>());
  covering.set<ob::level>(base);
  if (radius < 1e-6 && sweep < 1e-6) {
    covering.set<ob::angle>(std::atan2(q.y - p.y, q.x - p.x));
  } else {
    plan_point c;
    arc_centre(p, q, sweep, c);
    // The object points along the tangent at p, a quarter turn on from the radius: with the centre
    // at the origin and p at (2, 0) the angle is 90 degrees.
    covering.set<ob::angle>(std::atan2(p.y - c.y, p.x - c.x) + M_PI / 2);
  }
  covering.set<ob::x_ratio>(1.0);
  covering.set<ob::y_ratio>(1.0);
  covering.set<ob::x>(p.x);
  covering.set<ob::y>(p.y);

  // Arc length on a curve: radius 2 and a quarter turn give about 3.14, where the chord would be
  // only 2.83.
  const double length = sweep > 1e-6 && radius > 1e-6 ? sweep * radius : plan_distance(p, q);
  const double height = top - base;
  const double bega = begin_angle * M_PI / 180, enda = end_angle * M_PI / 180;
  HostHandle list = memo.get<host::element_memo::parameters>();
  const parameter_names names(list);
  set_real_param(list, "ac_accessory_debug", 0);
  // The parameter runs opposite to the flag: 0 when side_flag is set.
  set_real_param(list, "ac_refside", side_flag ? 0 : 1);
  set_real_param(list, "ac_wall_radius", radius);
  set_real_param(list, "ac_wall_resol", arc_segment_count(radius));
  set_real_param(list, "ac_wall_length", length);
  set_real_param(list, "BEGA", bega);
  set_real_param(list, "ENDA", enda);
  set_real_param(list, "ac_wall_height", height);
  set_real_param(list, "ac_wall_thk1", 0);
  set_real_param(list, "ac_wall_thk2", 0);
  set_real_param(list, "ac_left_mat", wall.get<wl::material_1>());
  set_real_param(list, "ac_right_mat", wall.get<wl::material_2>());
  set_real_param(list, "ac_edge_mat", wall.get<wl::material_3>());
  set_real_param(list, "ac_wall_pen", wall.get<wl::pen_2>());
  set_real_param(list, "ac_cont_pen", wall.get<wl::pen_1>());
  set_real_param(list, "ac_back_pen", wall.get<wl::pen_4>());
  set_real_param(list, "ac_fill_pen", wall.get<wl::pen_3>());
  set_real_param(list, "ac_fill_type", wall.get<wl::structure>());
  set_real_param(list, "ac_line_type", wall.get<wl::line_type>());
  // The cache is handed from row to row of one array and set back to -1 before rows of another
  // array are written.
  int32_t cache = -1;
  resize_array_param(list, "ac_angles", 1, 2);
  set_array_row2(list, cache, "ac_angles", 0, bega, enda);
  resize_array_param(list, "ac_side_poly", 1, 2);
  resize_array_param(list, "ac_wd_poly", 1, 2);
  cache = -1;
  // Rows count from 0. Bottom and top are two points each, so a segment 5 long and 3 high gets (0,
  // 0), (5, 0) below and (0, 3), (5, 3) above.
  resize_array_param(list, "ac_bot_poly", 2, 2);
  set_array_row2(list, cache, "ac_bot_poly", 0, 0, 0);
  set_array_row2(list, cache, "ac_bot_poly", 1, length, 0);
  cache = -1;
  resize_array_param(list, "ac_top_poly", 2, 2);
  set_array_row2(list, cache, "ac_top_poly", 0, 0, height);
  set_array_row2(list, cache, "ac_top_poly", 1, length, height);
  host_element_create(covering.data(), memo.data());
}

}  // namespace coverings
