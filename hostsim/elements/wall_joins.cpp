#include "hostsim/elements/wall_joins.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <set>
#include <unordered_map>

#include "host/outline_records.h"
#include "host/wall_records.h"
#include "host/wall_relation_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/walls.h"
#include "hostsim/records/layouts.h"

namespace hostsim::wall_joins {
namespace {

namespace wl = hostsim::layout::wall;
namespace wr = hostsim::layout::wall_relations;
namespace cw = hostsim::layout::connected_wall;

struct xy {
  double x = 0, y = 0;
};
xy operator+(xy a, xy b) { return {a.x + b.x, a.y + b.y}; }
xy operator-(xy a, xy b) { return {a.x - b.x, a.y - b.y}; }
xy operator*(xy a, double k) { return {a.x * k, a.y * k}; }
double dot(xy a, xy b) { return a.x * b.x + a.y * b.y; }
double cross(xy a, xy b) { return a.x * b.y - a.y * b.x; }
double length(xy a) { return std::sqrt(dot(a, a)); }
bool near(xy a, xy b) { return length(a - b) < tolerance; }

// A wall's reference line as the graph keeps it.
struct line {
  xy b, e;
  double sweep = 0;
  xy centre;
  double radius = 0;
};

line line_of(const stored_element& w) {
  line l;
  l.b = {w.record.get<wl::begin_x>(), w.record.get<wl::begin_y>()};
  l.e = {w.record.get<wl::end_x>(), w.record.get<wl::end_y>()};
  l.sweep = w.record.get<wl::arc_angle>();
  if (l.sweep != 0) {
    const xy d = l.e - l.b;
    const double chord = length(d);
    if (chord > 0) {
      const xy u = d * (1 / chord);
      l.centre = (l.b + l.e) * 0.5 + xy{-u.y, u.x} * (chord / 2 / std::tan(l.sweep / 2));
      l.radius = length(l.b - l.centre);
    }
  }
  return l;
}

// Whether p stands on the line away from both its ends.
bool inside(const line& l, xy p) {
  if (near(p, l.b) || near(p, l.e)) return false;
  if (l.sweep == 0) {
    const xy d = l.e - l.b;
    const double len = length(d);
    if (len == 0) return false;
    const double along = dot(p - l.b, d) / len;
    return along > 0 && along < len && std::fabs(cross(d, p - l.b)) / len < tolerance;
  }
  if (l.radius == 0 || std::fabs(length(p - l.centre) - l.radius) >= tolerance) return false;
  // The angle from the begin, in the sense of the sweep.
  const xy a = l.b - l.centre, q = p - l.centre;
  double turn = std::atan2(cross(a, q), dot(a, q));
  if (l.sweep < 0) turn = -turn;
  if (turn < 0) turn += 2 * M_PI;
  return turn < std::fabs(l.sweep);
}

// Proper crossing of two straight reference lines, away from every end.
bool crosses(const line& a, const line& b) {
  if (a.sweep != 0 || b.sweep != 0) return false;
  const xy r = a.e - a.b, s = b.e - b.b;
  const double den = cross(r, s);
  if (std::fabs(den) < 1e-12) return false;
  const double t = cross(b.b - a.b, s) / den, u = cross(b.b - a.b, r) / den;
  const double ta = tolerance / length(r), tb = tolerance / length(s);
  return t > ta && t < 1 - ta && u > tb && u < 1 - tb;
}

// The grid: square cells of the reference lines' boxes. A wall whose box covers too many cells
// waits in a list every question looks at.
constexpr double cell = 2.0;
constexpr int64_t most_cells = 4096;

int64_t cell_of(double v) { return int64_t(std::floor(v / cell)); }
uint64_t key_of(int64_t i, int64_t j) { return (uint64_t(i) << 32) ^ uint64_t(uint32_t(j)); }

struct box {
  int64_t i0 = 0, i1 = -1, j0 = 0, j1 = -1;
  int64_t cells() const { return (i1 - i0 + 1) * (j1 - j0 + 1); }
};

box box_of(const line& l) {
  double x0 = std::min(l.b.x, l.e.x), x1 = std::max(l.b.x, l.e.x);
  double y0 = std::min(l.b.y, l.e.y), y1 = std::max(l.b.y, l.e.y);
  if (l.sweep != 0) {  // the whole circle: an arc stays inside it
    x0 = std::min(x0, l.centre.x - l.radius);
    x1 = std::max(x1, l.centre.x + l.radius);
    y0 = std::min(y0, l.centre.y - l.radius);
    y1 = std::max(y1, l.centre.y + l.radius);
  }
  const double limit = 1e12;  // beyond this the cell numbers would not fit
  if (!(std::fabs(x0) < limit && std::fabs(x1) < limit && std::fabs(y0) < limit &&
        std::fabs(y1) < limit))
    return {0, int64_t(most_cells), 0, 0};
  return {cell_of(x0 - tolerance), cell_of(x1 + tolerance), cell_of(y0 - tolerance),
          cell_of(y1 + tolerance)};
}

// A wall in the grid with its line and GUID as last stored: a question reads its neighbours
// here, not through the store (every wall store and change comes by wall_changed).
struct placed_wall {
  box b;
  line l;
  host::guid id;
};

struct graph {
  std::unordered_map<uint64_t, std::vector<int32_t>> cells;
  std::set<int32_t> oversize;
  std::unordered_map<int32_t, placed_wall> placed;  // by wall index
  std::set<int32_t> leaving;                        // deleted walls whose batch is under way
  int32_t known = 0;                                // walls 1 .. known have been seen
  std::size_t candidates = 0;
};

graph& g() {
  static graph state;
  return state;
}

void take_out(int32_t index) {
  auto it = g().placed.find(index);
  if (it == g().placed.end()) return;
  const box b = it->second.b;
  if (b.cells() > most_cells) {
    g().oversize.erase(index);
  } else {
    for (int64_t i = b.i0; i <= b.i1; ++i)
      for (int64_t j = b.j0; j <= b.j1; ++j) std::erase(g().cells[key_of(i, j)], index);
  }
  g().placed.erase(it);
}

bool joins(const stored_element& w) {
  return w.alive && w.type() == host::wall::type && w.record.get<wl::kind>() != host::wall::polygon;
}

void put_in(const stored_element& w) {
  const int32_t index = w.index();
  take_out(index);
  if (!joins(w) || g().leaving.count(index)) return;
  const line l = line_of(w);
  const box b = box_of(l);
  g().placed[index] = {b, l, w.guid()};
  if (b.cells() > most_cells) {
    g().oversize.insert(index);
    return;
  }
  for (int64_t i = b.i0; i <= b.i1; ++i)
    for (int64_t j = b.j0; j <= b.j1; ++j) g().cells[key_of(i, j)].push_back(index);
}

// Walls added since the last question (a test's seeded walls) join the grid.
void catch_up(element_store& store) {
  for (int32_t n = store.count(host::wall::type); g().known < n;) {
    ++g().known;
    if (g().placed.count(g().known)) continue;
    if (stored_element* w = store.find(host::wall::type, g().known)) put_in(*w);
  }
}

}  // namespace

void wall_changed(element_store& store, const stored_element& wall) {
  if (wall.type() != host::wall::type) return;
  catch_up(store);
  put_in(wall);
}

namespace {

// A neighbour's place in the lists, if any.
void classify(const line& w, const line& o, const host::guid& id, relations& out) {
  bool met = false;
  if (near(w.b, o.b) || near(w.b, o.e)) {
    out.at_begin.push_back({id, uint8_t(near(w.b, o.b) ? 1 : 0)});
    met = true;
  }
  if (near(w.e, o.b) || near(w.e, o.e)) {
    out.at_end.push_back({id, uint8_t(near(w.e, o.b) ? 1 : 0)});
    met = true;
  }
  if (met) return;
  if (inside(o, w.b) || inside(o, w.e)) {
    out.stands_on.push_back({id, 0});
  } else if (inside(w, o.b) || inside(w, o.e)) {
    out.standing.push_back({id, uint8_t(inside(w, o.b) ? 1 : 0)});
  } else if (crosses(w, o)) {
    out.crossing.push_back({id, 0});
  }
}

// The walls whose cells the wall's box meets, in store order, each once, the wall left out.
std::vector<int32_t> near_walls_of(const stored_element& wall, const line& w) {
  const box b = box_of(w);
  std::vector<int32_t> near_walls(g().oversize.begin(), g().oversize.end());
  if (b.cells() <= most_cells) {
    for (int64_t i = b.i0; i <= b.i1; ++i)
      for (int64_t j = b.j0; j <= b.j1; ++j) {
        auto it = g().cells.find(key_of(i, j));
        if (it != g().cells.end())
          near_walls.insert(near_walls.end(), it->second.begin(), it->second.end());
      }
  } else {
    // A wall over the whole plan: every wall is its neighbour.
    for (const auto& [index, placed] : g().placed) near_walls.push_back(index);
  }
  std::sort(near_walls.begin(), near_walls.end());
  near_walls.erase(std::unique(near_walls.begin(), near_walls.end()), near_walls.end());
  std::erase(near_walls, wall.index());
  g().candidates = near_walls.size();
  return near_walls;
}

}  // namespace

relations relations_of(element_store& store, const stored_element& wall) {
  catch_up(store);
  relations out;
  if (!joins(wall)) return out;
  const line w = line_of(wall);
  for (int32_t index : near_walls_of(wall, w)) {
    // A wall the store deleted without a batch (an add-on's delete) stays in the grid.
    if (g().leaving.count(index) || !store.holds(host::wall::type, index)) continue;
    const auto it = g().placed.find(index);
    if (it == g().placed.end()) continue;
    classify(w, it->second.l, it->second.id, out);
  }
  return out;
}

relations relations_read_from_store(element_store& store, const stored_element& wall) {
  catch_up(store);
  relations out;
  if (!joins(wall)) return out;
  const line w = line_of(wall);
  for (int32_t index : near_walls_of(wall, w)) {
    const stored_element* other = store.find(host::wall::type, index);
    if (!other || !joins(*other) || g().leaving.count(index)) continue;
    classify(w, line_of(*other), other->guid(), out);
  }
  return out;
}

void wall_leaving(const stored_element& wall) {
  if (wall.type() != host::wall::type) return;
  g().leaving.insert(wall.index());
  take_out(wall.index());
}

void leaving_done(element_store& store) {
  const std::set<int32_t> done = std::move(g().leaving);
  g().leaving.clear();
  // A wall the batch did not delete after all takes its place again.
  for (int32_t index : done)
    if (stored_element* w = store.find(host::wall::type, index)) put_in(*w);
}

std::size_t last_candidates() { return g().candidates; }

void reset() { g() = graph{}; }

namespace {

// The corner pair of a wall's footprint at one end: the two side lines' points there and the
// other two points of those lines.
struct band {
  xy p[5];  // 1 .. 4 as the footprint holds them: begin right, end right, end left, begin left
};

bool band_of(const stored_element& w, band& out) {
  const wall_footprint f = footprint_of(w);
  if (f.coords.size() < 5 * hostsim::layout::coord::size || !f.arcs.empty()) return false;
  for (int i = 1; i <= 4; ++i) {
    const unsigned char* c = f.coords.data() + i * hostsim::layout::coord::size;
    out.p[i] = {host::read<hostsim::layout::coord::x>(c), host::read<hostsim::layout::coord::y>(c)};
  }
  return true;
}

bool meet(xy a0, xy a1, xy b0, xy b1, xy& at) {
  const xy r = a1 - a0, s = b1 - b0;
  const double den = cross(r, s);
  if (std::fabs(den) < 1e-12) return false;
  at = a0 + r * (cross(b0 - a0, s) / den);
  return true;
}

// Mitres the wall's corners at one end against the one wall joined there: each side line meets
// the other wall's side line that lies on the same side of the join. Parallel lines keep the
// corners.
void mitre(band& w, bool at_begin, const band& o, bool other_at_begin) {
  // The wall's side lines as (corner at the join, far point); the same for the other wall.
  const int wc[2] = {at_begin ? 1 : 2, at_begin ? 4 : 3},
            wf[2] = {at_begin ? 2 : 1, at_begin ? 3 : 4};
  const int oc[2] = {other_at_begin ? 1 : 2, other_at_begin ? 4 : 3},
            of[2] = {other_at_begin ? 2 : 1, other_at_begin ? 3 : 4};
  const xy joint = (w.p[wc[0]] + w.p[wc[1]]) * 0.5;
  const xy away_w = (w.p[wf[0]] + w.p[wf[1]]) * 0.5 - joint;
  const xy away_o = (o.p[of[0]] + o.p[of[1]]) * 0.5 - joint;
  auto left_offset = [&](xy point, xy away) { return cross(away, point - joint); };
  // The wall's leftmost line (seen along its away direction) meets the other's rightmost.
  const int wl0 = left_offset(w.p[wc[0]], away_w) > left_offset(w.p[wc[1]], away_w) ? 0 : 1;
  const int or0 = left_offset(o.p[oc[0]], away_o) < left_offset(o.p[oc[1]], away_o) ? 0 : 1;
  xy a, b;
  if (!meet(w.p[wc[wl0]], w.p[wf[wl0]], o.p[oc[or0]], o.p[of[or0]], a)) return;
  if (!meet(w.p[wc[1 - wl0]], w.p[wf[1 - wl0]], o.p[oc[1 - or0]], o.p[of[1 - or0]], b)) return;
  w.p[wc[wl0]] = a;
  w.p[wc[1 - wl0]] = b;
}

std::vector<unsigned char> connection_coords(element_store& store, const stored_element& wall,
                                             const relations& r, std::vector<unsigned char>& arcs) {
  const wall_footprint f = footprint_of(wall);
  arcs = f.arcs;
  band w;
  if (!band_of(wall, w)) return f.coords;
  const host::guid at[2] = {r.at_begin.size() == 1 ? r.at_begin[0].wall : host::guid{},
                            r.at_end.size() == 1 ? r.at_end[0].wall : host::guid{}};
  const bool other_begin[2] = {r.at_begin.size() == 1 && r.at_begin[0].flag != 0,
                               r.at_end.size() == 1 && r.at_end[0].flag != 0};
  for (int k = 0; k < 2; ++k) {
    if (at[k].is_null()) continue;
    band o;
    if (const stored_element* other = store.find(at[k]); other && band_of(*other, o))
      mitre(w, k == 0, o, other_begin[k]);
  }
  std::vector<unsigned char> coords(6 * hostsim::layout::coord::size, 0);
  for (int i = 1; i <= 5; ++i) {
    unsigned char* c = coords.data() + i * hostsim::layout::coord::size;
    host::write<hostsim::layout::coord::x>(c, w.p[i == 5 ? 1 : i].x);
    host::write<hostsim::layout::coord::y>(c, w.p[i == 5 ? 1 : i].y);
  }
  return coords;
}

std::vector<unsigned char> list_bytes(const std::vector<joined>& list) {
  std::vector<unsigned char> out(list.size() * cw::size, 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    host::write<cw::guid>(out.data() + i * cw::size, list[i].wall);
    host::write<cw::flag>(out.data() + i * cw::size, list[i].flag);
  }
  return out;
}

void release_record(unsigned char* record) {
  for (std::size_t offset :
       {wr::coords::offset, wr::arcs::offset, wr::at_begin::offset, wr::at_end::offset,
        wr::stands_on::offset, wr::standing::offset, wr::crossing::offset}) {
    HostHandle h = nullptr;
    std::memcpy(&h, record + offset, sizeof h);
    if (h) BMKillHandle(&h);
  }
  std::memset(record, 0, wr::size);
}

}  // namespace

std::vector<unsigned char> connection_outline(element_store& store, const stored_element& wall) {
  std::vector<unsigned char> arcs;
  return connection_coords(store, wall, relations_of(store, wall), arcs);
}

}  // namespace hostsim::wall_joins

namespace hostsim {

// The relation record of a wall towards the other walls. Every list goes out in a handle of its
// own (none for an empty list); a short answer makes every handle shorter than its count says.
int32_t Host::op_element_get_relations(const void* guid, uint32_t other_type, void* relations) {
  namespace wr = hostsim::layout::wall_relations;
  if (!guid || !relations) return host::err_bad_parameter;
  auto* out = static_cast<unsigned char*>(relations);
  std::memset(out, 0, wr::size);
  if (other_type != host::wall_relations::wall_type) return host::err_bad_parameter;
  host::guid g;
  std::memcpy(g.bytes.data(), guid, g.bytes.size());
  stored_element* wall = elements_->find(g);
  if (!wall) return host::err_deleted;
  if (wall->type() != host::wall::type) return host::err_bad_parameter;
  const int32_t short_by = elements_->short_by("element_get_relations");
  const wall_joins::relations r = wall_joins::relations_of(*elements_, *wall);
  std::vector<unsigned char> arcs;
  const std::vector<unsigned char> coords =
      wall_joins::connection_coords(*elements_, *wall, r, arcs);

  auto give = [&](std::size_t offset, const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return true;
    HostHandle h = hand_out_handle(bytes.data(), bytes.size(), short_by);
    std::memcpy(out + offset, &h, sizeof h);
    return h != nullptr;
  };
  bool ok = give(wr::coords::offset, coords) && give(wr::arcs::offset, arcs);
  host::write<wr::coord_count>(out, int32_t(coords.size() / hostsim::layout::coord::size) - 1);
  host::write<wr::arc_count>(out, int32_t(arcs.size() / hostsim::layout::arc::size));
  const std::vector<wall_joins::joined>* lists[5] = {&r.at_begin, &r.at_end, &r.stands_on,
                                                     &r.standing, &r.crossing};
  const std::size_t list_at[5] = {wr::at_begin::offset, wr::at_end::offset, wr::stands_on::offset,
                                  wr::standing::offset, wr::crossing::offset};
  const std::size_t count_at[5] = {wr::at_begin_count::offset, wr::at_end_count::offset,
                                   wr::stands_on_count::offset, wr::standing_count::offset,
                                   wr::crossing_count::offset};
  for (int k = 0; k < 5 && ok; ++k) {
    ok = give(list_at[k], wall_joins::list_bytes(*lists[k]));
    const auto n = int32_t(lists[k]->size());
    std::memcpy(out + count_at[k], &n, sizeof n);
  }
  if (!ok) {
    wall_joins::release_record(out);
    return host::err_memory_full;
  }
  // The relation reads reach the transcript: a test sees which walls the add-on asked about.
  say("relations", "type 1 #" + std::to_string(wall->index()) + ": " +
                       std::to_string(r.at_begin.size()) + " at its begin, " +
                       std::to_string(r.at_end.size()) + " at its end, " +
                       std::to_string(r.stands_on.size()) + " it stands on, " +
                       std::to_string(r.standing.size()) + " standing on it, " +
                       std::to_string(r.crossing.size()) + " crossing");
  return host::no_error;
}

int32_t Host::op_dispose_element_relations(void* relations) {
  if (!relations) return host::err_bad_parameter;
  wall_joins::release_record(static_cast<unsigned char*>(relations));
  return host::no_error;
}

}  // namespace hostsim
