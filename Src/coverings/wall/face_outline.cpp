/*
 * Finds the edges of a wall's 3D model that lie on one plan line and walks them into a chain of
 * (s, z) points. trace_face_outline drives it: body after body, it collects the edges whose two
 * vertices lie on the line, and stops at the first body that offers a start edge. It then indexes
 * those edges by vertex and steps from edge to edge, appending a point at each shared vertex and
 * noting where the bottom, the far end and the top lie in the numbering. The index holds edge
 * numbers only, so it is valid only while its edge block stays unchanged.
 */
#include "Src/coverings/wall/face_outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/wall/model_cache.h"
#include "host/codes.h"
#include "host/forwarders.h"
#include "host/model3d_records.h"

namespace coverings {
namespace {

namespace c3 = host::component_3d;
constexpr int64_t edge_bytes = int64_t(sizeof(face_edge));
// A wall's model never has this many bodies; a range longer than that is not read.
constexpr int64_t most_bodies = 65536;
// The edge block starts this small and grows towards the body's edge count.
constexpr int64_t first_room = 256;

// p is written only when the host answers without an error; otherwise the host's code goes back as
// it came.
int32_t read_vertex(int32_t index, plan_point& p) {
  host::component_3d_record r;
  r.set<c3::kind>(c3::vertex);
  r.set<c3::index>(index);
  const int32_t code = read_model_component(r);
  if (code != host::no_error) return code;
  p = {r.get<c3::x>(), r.get<c3::y>(), r.get<c3::z>()};
  return host::no_error;
}

// Slot 0 stays empty, so edge k fits only while k < have. The room doubles but stops at
// room_wanted: for 1000 edges it grows 256, 512, 1001, and slot 1000 still fits. On false the
// count is unchanged.
bool put_edge(face_edges& edges, int64_t room_wanted, const face_edge& e) {
  const int64_t k = int64_t(edges.count) + 1;
  const int64_t have = edges.block ? BMGetHandleSize(edges.block) / edge_bytes : 0;
  if (k >= have) {
    const int64_t room = std::min(room_wanted, std::max(first_room, 2 * have));
    if (room <= k || room * edge_bytes > INT32_MAX) return false;
    HostHandle grown = edges.block ? BMReallocHandle(edges.block, int32_t(room * edge_bytes), 0, 0)
                                   : BMAllocateHandle(int32_t(room * edge_bytes), 0, 0);
    if (!grown) return false;
    edges.block = grown;
  }
  std::memcpy(*edges.block + k * edge_bytes, &e, sizeof e);
  edges.count = int32_t(k);
  return true;
}

// The start of the walk in one body's face edges: the lowest point of the near end.
int32_t find_start(const face_edges& edges, const face_line& face, double sweep, double top_z,
                   double& s_start, double& z_start) {
  // The search starts from the far end at top_z, so an edge qualifies only if it begins nearer
  // than that, or at the far end but lower.
  double best_s = face.length(), best_z = top_z;
  int32_t start = 0;
  face_edge e;
  for (int32_t k = 1; k <= edges.count; ++k) {
    if (!edges.get(k, e) || (e.status & (edge_soft | edge_ignored))) continue;
    const double s1 = face.s_of(e.first, sweep), s2 = face.s_of(e.second, sweep);
    // Upright edges have both ends at one s and give no direction along the face, so they cannot
    // start the walk. The negated test also drops an s that is not a number.
    if (!(std::fabs(s1 - s2) >= 1e-5)) continue;
    const bool first_low = s1 < s2;
    const double s = first_low ? s1 : s2, z = first_low ? e.first.z : e.second.z;
    // Among ends within 1e-5 of the same s the lower z wins: when a bottom and a top edge both
    // begin at s = 0, the bottom one is taken.
    if (s < best_s - 1e-5 || (std::fabs(s - best_s) <= 1e-5 && z < best_z)) {
      best_s = s;
      best_z = z;
      // Walked from its lower end.
      start = first_low ? -k : k;
    }
  }
  s_start = best_s;
  z_start = best_z;
  return start;
}

}  // namespace

int32_t append_outline_point(face_outline& outline, double s, double z) {
  const int32_t count = outline.count + 1;
  // Points count from 1, so the new number must stay below the capacity. The count is raised only
  // after the point is written, so a failure leaves it alone.
  if (count >= outline.capacity && !outline.grow_to(count + 6)) return own_failure;
  face_point* p = outline.at(count);
  if (!p) return own_failure;
  *p = face_point{s, z};
  outline.count = count;
  return 0;
}

double face_line::sweep() const {
  const plan_point u{begin.x - centre.x, begin.y - centre.y, 0};
  const plan_point v{end.x - centre.x, end.y - centre.y, 0};
  // An end a quarter turn clockwise of the begin gives -90 degrees, which the loop turns into 270,
  // the counter-clockwise way round.
  double a = signed_angle(u, v);
  while (a < 0) a += 2 * std::numbers::pi;
  return a;
}

double face_line::length() const { return curved() ? sweep() * radius : plan_distance(begin, end); }

// The sweep is passed in so that a trace works it out once and not for each vertex; a straight
// face ignores it.
double face_line::s_of(const plan_point& p, double sweep) const {
  if (!curved()) return plan_distance(begin, p);
  const plan_point u{begin.x - centre.x, begin.y - centre.y, 0};
  const plan_point v{p.x - centre.x, p.y - centre.y, 0};
  return sweep_angle(u, v, sweep) * radius;
}

// The tolerance counts on a curve only; a straight face leaves the decision to point_on_line.
bool face_line::holds(const plan_point& p, double tolerance) const {
  if (!curved()) return point_on_line(begin, end, p);
  return std::fabs(plan_distance(centre, p) - radius) <= tolerance;
}

// The record is copied out, so e stays valid after the block moves or is released.
bool face_edges::get(int32_t k, face_edge& e) const {
  if (!block || k < 1 || k > count) return false;
  if ((int64_t(k) + 1) * edge_bytes > BMGetHandleSize(block)) return false;
  std::memcpy(&e, *block + int64_t(k) * edge_bytes, sizeof e);
  return true;
}

void face_edges::release() {
  if (block) BMKillHandle(&block);
  block = nullptr;
  count = 0;
}

// The edge and vertex requests carry an index but no body, so they depend on the body having been
// read from the host just before, as trace_face_outline does.
int32_t collect_face_edges(const void* body, const face_line& face, double tolerance,
                           face_edges& out) {
  out.release();
  const int64_t edge_count = std::max<int64_t>(0, host::read<c3::edge_count>(body));
  for (int64_t i = 1; i <= edge_count; ++i) {
    host::component_3d_record r;
    r.set<c3::kind>(c3::edge);
    r.set<c3::index>(int32_t(i));
    int32_t code = read_model_component(r);
    if (code != host::no_error) return code;
    face_edge e;
    e.status = r.get<c3::edge_value>();
    const int32_t v1 = r.get<c3::edge_vertex_1>(), v2 = r.get<c3::edge_vertex_2>();
    if ((code = read_vertex(v1, e.first)) != host::no_error) return code;
    if ((code = read_vertex(v2, e.second)) != host::no_error) return code;
    // One vertex in the face is not enough: an edge running off through the wall's thickness
    // touches the face at one end only.
    if (!face.holds(e.first, tolerance) || !face.holds(e.second, tolerance)) continue;
    if (!put_edge(out, edge_count + 1, e)) return -1;
  }
  return 0;
}

// A collision costs only time, since the map still compares whole cells. The unsigned casts let
// negative cell numbers wrap in a defined way.
std::size_t face_vertex_index::cell_hash::operator()(const cell& c) const noexcept {
  uint64_t h = uint64_t(c.x) * 0x9e3779b97f4a7c15ULL;
  h ^= uint64_t(c.y) * 0xc2b2ae3d27d4eb4fULL + (h << 6) + (h >> 2);
  h ^= uint64_t(c.z) * 0x165667b19e3779f9ULL + (h << 6) + (h >> 2);
  return std::size_t(h);
}

// Cells 1e-5 wide: two points within 1e-6 lie in the same cell or in neighbouring ones.
face_vertex_index::cell face_vertex_index::cell_of(double x, double y, double z, bool& exact) {
  // The limit keeps the cell number inside int64_t: 1e12 / 1e-5 is 1e17, below about 9.2e18. A
  // coordinate that is not a number fails the comparison and counts as not exact.
  constexpr double width = 1e-5, limit = 1e12;
  exact = std::fabs(x) < limit && std::fabs(y) < limit && std::fabs(z) < limit;
  if (!exact) return {0, 0, 0};
  return {int64_t(std::floor(x / width)), int64_t(std::floor(y / width)),
          int64_t(std::floor(z / width))};
}

void face_vertex_index::build(const face_edges& edges) {
  cells_.clear();
  far_.clear();
  face_edge e;
  for (int32_t k = 1; k <= edges.count; ++k) {
    if (!edges.get(k, e)) continue;
    for (const plan_point* p : {&e.first, &e.second}) {
      bool exact = false;
      const cell c = cell_of(p->x, p->y, p->z, exact);
      std::vector<int32_t>& list = exact ? cells_[c] : far_;
      // Edges arrive in ascending order, so looking at the last entry is enough to keep an edge
      // with both vertices in one cell from being listed twice.
      if (list.empty() || list.back() != k) list.push_back(k);
    }
  }
}

void face_vertex_index::candidates(const plan_point& p, std::vector<int32_t>& out) const {
  out = far_;
  bool exact = false;
  const cell c = cell_of(p.x, p.y, p.z, exact);
  if (exact)
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dz = -1; dz <= 1; ++dz) {
          auto it = cells_.find({c.x + dx, c.y + dy, c.z + dz});
          if (it != cells_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        }
  // An edge can turn up through several of the 27 cells. With the numbers ascending, the first one
  // accepted is the lowest, as in the full scan.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

int32_t find_continuing_edge(const face_edges& edges, const face_line& face, double sweep,
                             double tolerance, bool skip, int32_t& current, double& s, double& z,
                             const face_vertex_index* index) {
  face_edge cur;
  if (current == 0 || !edges.get(current < 0 ? -current : current, cur)) {
    current = 0;
    return 0;
  }
  // These refer to the copy in cur, so they stay good while accept changes current.
  const plan_point& near = current < 0 ? cur.first : cur.second;
  const plan_point& far = current < 0 ? cur.second : cur.first;
  const int32_t self = current < 0 ? -current : current;
  const uint32_t refused = skip ? (edge_soft | edge_ignored) : edge_ignored;

  auto accept = [&](int32_t j) {
    face_edge e;
    if (j == self || !edges.get(j, e) || (e.status & refused)) return false;
    const bool at_first = points_equal_3d(e.first, far), at_second = points_equal_3d(e.second, far);
    // The flags are equal when neither vertex is at the far end, or when both are and the edge has
    // no length to walk.
    if (at_first == at_second) return false;
    const plan_point& other = at_first ? e.second : e.first;
    // An edge leading back to the near end would double the current one and turn the walk round on
    // the spot.
    if (points_equal_3d(other, near) || !face.holds(other, tolerance)) return false;
    s = face.s_of(far, sweep);
    z = far.z;
    current = at_first ? -j : j;
    return true;
  };

  if (index) {
    std::vector<int32_t> list;
    index->candidates(far, list);
    for (int32_t j : list)
      if (accept(j)) return 0;
  } else {
    for (int32_t j = 1; j <= edges.count; ++j)
      if (accept(j)) return 0;
  }
  current = 0;
  return 0;
}

int32_t trace_face_outline(int32_t wall_index, const face_line& face, double top_z, double bottom_z,
                           bool strict, void* info, face_outline& outline) {
  int32_t code = host_element_get_3d_info(1, wall_index, info);
  if (code != host::no_error) return code;
  const int64_t first = host::read<host::info_3d::first_body>(info);
  const int64_t last = host::read<host::info_3d::last_body>(info);
  // The difference is taken in 64 bits and cannot overflow; a range of exactly 65536 bodies still
  // passes.
  if (last - first >= most_bodies) return -1;
  const double sweep = face.curved() ? face.sweep() : 0;
  const double tolerance = face.tolerance();

  face_edges edges;
  int32_t start = 0;
  double s0 = 0, z0 = 0;
  for (int64_t b = first; b <= last && start == 0; ++b) {
    host::component_3d_record body;
    body.set<c3::kind>(c3::body);
    body.set<c3::index>(int32_t(b));
    code = read_model_component(body);
    if (code == host::err_deleted) continue;
    if (code != host::no_error) return -1;
    // A failed read keeps the edges collected before it.
    if (collect_face_edges(body.data(), face, tolerance, edges) == -1) {
      edges.release();
      return own_failure;
    }
    start = find_start(edges, face, sweep, top_z, s0, z0);
    if (start == 0) edges.release();
  }
  if (start == 0) return -1;

  face_vertex_index index;
  index.build(edges);
  // The outline has to come in empty, because bottom_end = 1 below means this point.
  int32_t result = append_outline_point(outline, s0, z0 - bottom_z);
  // least starts 2e-5 above s0 so that the first point back at s0 passes s < least - 1e-5 and sets
  // top_start. After that least is s0, and further points at that end leave top_start alone.
  double most = s0, least = s0 + 2e-5;
  outline.bottom_end = 1;
  outline.right_end = 0;
  outline.top_start = 0;

  int32_t current = start;
  // One step per edge at most, which ends a walk caught in a loop that misses the start edge.
  for (int32_t round = 0; result == 0 && round < edges.count && current != 0; ++round) {
    double s = 0, z = 0;
    const int32_t from = current;
    find_continuing_edge(edges, face, sweep, tolerance, true, current, s, z, &index);
    if (current == 0 && !strict) {
      // The failed search has set current to 0, so the edge is put back before the second try,
      // which lets soft edges through.
      current = from;
      find_continuing_edge(edges, face, sweep, tolerance, false, current, s, z, &index);
    }
    if (current == 0) break;
    // The start edge closes the walk. Its shared vertex is added only if its s differs from the
    // last point's; above an upright near end it would add nothing.
    if ((current < 0 ? -current : current) == (start < 0 ? -start : start)) {
      const face_point* last = outline.at(outline.count);
      if (last && std::fabs(s - last->s) > 1e-6)
        result = append_outline_point(outline, s, z - bottom_z);
      if (result == 0 && outline.top_start == 0) outline.top_start = outline.count;
      break;
    }
    result = append_outline_point(outline, s, z - bottom_z);
    if (result != 0) break;
    // On a face 5 long and 3 high the points are (0, 0), (5, 0), (5, 3), (0, 3). Point 2 sets
    // bottom_end and right_end, point 3 moves right_end only, since s no longer grows, and point 4
    // sets top_start.
    if (s > most - 1e-5) {
      outline.right_end = outline.count;
      if (s > most + 1e-5) outline.bottom_end = outline.count;
      most = s;
    }
    if (s < least + 1e-5) {
      if (s < least - 1e-5) outline.top_start = outline.count;
      least = s;
    }
  }
  edges.release();
  // top_start is still 0 when no point came back to the near end and the start edge was not
  // reached.
  if (result == 0) result = outline.top_start == 0 ? -1 : 0;
  if (outline.top_start > outline.count || outline.top_start <= outline.right_end)
    outline.top_start = outline.count;
  return result;
}

}  // namespace coverings
