// The model the simulated host makes of a straight or trapezoid wall: its footprint extruded
// from its story level plus its base offset by its height, every window cut through as a hole
// and every door as a notch from the bottom, each with its reveal faces; a window reaching the
// top and an opening reaching the far end are notches of the outline, a head may be arched, and
// the ends may have recesses.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <utility>
#include <tuple>
#include <vector>

#include "host/wall_records.h"
#include "hostsim/model3d/model3d.h"
#include "hostsim/elements/opening_shapes.h"
#include "hostsim/project/stories.h"
#include "hostsim/elements/walls.h"
#include "hostsim/records/layouts.h"

namespace hostsim::model3d {
namespace {

namespace wl = hostsim::layout::wall;
namespace op = hostsim::layout::opening;

struct v3 {
  double x, y, z;
};

// An opening's cut in the wall's (u, z) frame: u along the reference line, z absolute. A door
// stands on the bottom; a window reaching the top or an opening reaching the far end is a notch
// in the face's outline rather than a hole.
struct cut {
  double lo, hi, bottom, top;
  bool door;
  bool at_top = false, at_end = false;
  double rise = 0;  // an arched head's rise below the crown
  int32_t segments = 0;
};

using uz = std::pair<double, double>;

// The head of a cut from its left to its right spring point (both included).
void head(const cut& k, std::vector<uz>& out) {
  if (k.segments < 2 || !(k.rise > 0) || !(k.rise < k.top - k.bottom)) {
    out.push_back({k.lo, k.top});
    out.push_back({k.hi, k.top});
    return;
  }
  const double mid = (k.lo + k.hi) / 2, half = (k.hi - k.lo) / 2, spring = k.top - k.rise;
  for (int32_t i = 0; i <= k.segments; ++i) {
    const double a = std::numbers::pi * (1 - double(i) / k.segments);
    out.push_back({i == 0            ? k.lo
                   : i == k.segments ? k.hi
                                     : mid + half * std::cos(a),
                   i == 0 || i == k.segments ? spring : spring + k.rise * std::sin(a)});
  }
}

// The face's outline, counter-clockwise in (u, z), and its holes, each counter-clockwise too.
struct profile {
  std::vector<uz> outer;
  std::vector<std::vector<uz>> holes;
};

profile face_profile(const std::vector<cut>& cuts, double length, double z0, double top,
                     const std::vector<opening_shapes::recess_point>* far_recess,
                     const std::vector<opening_shapes::recess_point>* near_recess) {
  profile p;
  auto& o = p.outer;
  o.push_back({0, z0});
  double end_from = z0;  // where the far end starts up
  for (const cut& k : cuts) {
    if (!k.door) continue;
    if (k.at_end) {
      o.push_back({k.lo, z0});
      o.push_back({k.lo, k.top});
      o.push_back({length, k.top});
      end_from = k.top;
      continue;
    }
    o.push_back({k.lo, z0});
    std::vector<uz> h;
    head(k, h);
    o.insert(o.end(), h.begin(), h.end());
    o.push_back({k.hi, z0});
  }
  if (end_from == z0) o.push_back({length, z0});
  // Up the far end: windows at the end and the recess, by height.
  std::vector<std::vector<uz>> steps;
  for (const cut& k : cuts)
    if (!k.door && k.at_end && !k.at_top)
      steps.push_back({{length, k.bottom}, {k.lo, k.bottom}, {k.lo, k.top}, {length, k.top}});
  if (far_recess && !far_recess->empty()) {
    std::vector<uz> r{{length, z0 + far_recess->front().height}};
    for (const auto& q : *far_recess) r.push_back({length - q.depth, z0 + q.height});
    r.push_back({length, z0 + far_recess->back().height});
    steps.push_back(std::move(r));
  }
  std::sort(steps.begin(), steps.end(),
            [](const auto& a, const auto& b) { return a.front().second < b.front().second; });
  for (const auto& st : steps)
    if (st.front().second > end_from && st.back().second < top) {
      o.insert(o.end(), st.begin(), st.end());
      end_from = st.back().second;
    }
  o.push_back({length, top});
  // Back along the top: the windows that reach it, from the far end.
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
    if (!it->door && it->at_top) {
      o.push_back({it->hi, top});
      o.push_back({it->hi, it->bottom});
      o.push_back({it->lo, it->bottom});
      o.push_back({it->lo, top});
    }
  o.push_back({0, top});
  if (near_recess && !near_recess->empty()) {
    o.push_back({0, z0 + near_recess->back().height});
    for (auto it = near_recess->rbegin(); it != near_recess->rend(); ++it)
      o.push_back({it->depth, z0 + it->height});
    o.push_back({0, z0 + near_recess->front().height});
  }
  for (const cut& k : cuts)
    if (!k.door && !k.at_top && !k.at_end) {
      std::vector<uz> hole{{k.lo, k.bottom}, {k.hi, k.bottom}};
      std::vector<uz> h;
      head(k, h);
      hole.insert(hole.end(), h.rbegin(), h.rend());
      p.holes.push_back(std::move(hole));
    }
  return p;
}

double level_of(int16_t story) {
  for (const auto& s : stories::current().stories)
    if (s.index == story) return s.level;
  return 0;
}

class wall_mesh {
 public:
  // p1 .. p4: the footprint's corners (begin and end on the side at -d, end and begin on the
  // side at t - d).
  wall_mesh(const std::array<v3, 4>& corners, double length) : c_(corners), length_(length) {}

  // A point of side 0 (at -d) or 1 (at t - d), u along the wall, at height z.
  int32_t at(int side, double u, double z) {
    auto key = std::make_tuple(side, u, z);
    auto it = index_.find(key);
    if (it != index_.end()) return it->second;
    const v3 &from = side ? c_[3] : c_[0], &to = side ? c_[2] : c_[1];
    const double f = u / length_;
    const int32_t i = m_.add_vertex(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f, z);
    index_.emplace(key, i);
    points_.push_back({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f, z});
    return i;
  }

  // Loops as given, each turned so that its Newell normal agrees with the face's outward normal
  // (the first) or opposes it (the holes).
  void face(std::vector<std::vector<int32_t>> loops, v3 normal, uint16_t material) {
    for (std::size_t k = 0; k < loops.size(); ++k) {
      v3 n{0, 0, 0};
      const auto& l = loops[k];
      for (std::size_t i = 0; i < l.size(); ++i) {
        const v3 &a = points_[std::size_t(l[i] - 1)],
                 &b = points_[std::size_t(l[(i + 1) % l.size()] - 1)];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
      }
      const bool agrees = n.x * normal.x + n.y * normal.y + n.z * normal.z > 0;
      if (agrees != (k == 0)) std::reverse(loops[k].begin(), loops[k].end());
    }
    m_.add_face(loops, {normal.x, normal.y, normal.z}, material);
  }
  body take() { return m_.take(); }

 private:
  std::array<v3, 4> c_;
  double length_;
  mesh_builder m_;
  std::map<std::tuple<int, double, double>, int32_t> index_;
  std::vector<v3> points_;
};

v3 unit(double x, double y, double z) {
  const double l = std::sqrt(x * x + y * y + z * z);
  return l > 0 ? v3{x / l, y / l, z / l} : v3{0, 0, 0};
}

}  // namespace

std::vector<body> generate_wall(element_store& store, const stored_element& w) {
  const host::element_record r = w.record.full();
  const double height = r.get<wl::height>();
  if (!(height > 0) || r.get<wl::kind>() == host::wall::polygon || r.get<wl::arc_angle>() != 0)
    return {};
  const wall_footprint f = footprint_of(w);
  if (f.coords.size() < 5 * 16) return {};
  std::array<v3, 4> corners;
  const double z0 =
      level_of(r.get<hostsim::layout::element_header::story>()) + r.get<wl::base_level>();
  for (int i = 0; i < 4; ++i) {
    std::memcpy(&corners[i].x, f.coords.data() + 16 * (i + 1), 8);
    std::memcpy(&corners[i].y, f.coords.data() + 16 * (i + 1) + 8, 8);
    corners[i].z = 0;
  }
  const double dx = r.get<wl::end_x>() - r.get<wl::begin_x>(),
               dy = r.get<wl::end_y>() - r.get<wl::begin_y>();
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0)) return {};
  const double top = z0 + height;

  // Openings inside the wall and clear of each other, in order along it; a window may reach the
  // top and an opening the far end.
  std::vector<cut> cuts;
  for (const stored_element* o : openings_of(store, w)) {
    const host::element_record q = o->record.full();
    const double c = q.get<op::location>(), half = q.get<op::width>() / 2;
    const bool door = o->type() == host::opening::door_type;
    const double bottom = door ? z0 : z0 + q.get<op::sill>();
    cut k{c - half, c + half, bottom, bottom + q.get<op::height>(), door};
    if (!(k.lo > 0 && k.hi > k.lo && k.bottom >= z0 && k.top > k.bottom && k.lo < length)) continue;
    k.at_end = k.hi >= length;
    k.at_top = !door && k.top >= top;
    if (k.at_end) k.hi = length;
    if (k.at_top) k.top = top;
    if ((door && k.top >= top) || (k.at_end && k.at_top) || (k.at_top && k.bottom <= z0)) continue;
    if (const auto a = opening_shapes::arch_of(o->guid()); a && !k.at_top && !k.at_end) {
      k.rise = a->rise;
      k.segments = a->segments;
    }
    if (std::any_of(cuts.begin(), cuts.end(),
                    [&](const cut& x) { return k.lo < x.hi && x.lo < k.hi; }))
      continue;
    cuts.push_back(k);
  }
  std::sort(cuts.begin(), cuts.end(), [](const cut& a, const cut& b) { return a.lo < b.lo; });
  const profile pr = face_profile(cuts, length, z0, top, opening_shapes::recess_of(w.guid(), true),
                                  opening_shapes::recess_of(w.guid(), false));

  const uint16_t m1 = uint16_t(r.get<wl::material_1>()), m2 = uint16_t(r.get<wl::material_2>()),
                 m3 = uint16_t(r.get<wl::material_3>());
  const v3 along = unit(dx, dy, 0);
  const v3 out_a = unit(corners[0].x - corners[3].x, corners[0].y - corners[3].y, 0);
  wall_mesh m(corners, length);

  for (int side = 0; side < 2; ++side) {
    std::vector<std::vector<int32_t>> loops;
    for (const auto* l : [&] {
           std::vector<const std::vector<uz>*> all{&pr.outer};
           for (const auto& h : pr.holes) all.push_back(&h);
           return all;
         }()) {
      loops.emplace_back();
      for (const auto& [u, z] : *l) loops.back().push_back(m.at(side, u, z));
    }
    const v3 n = side ? v3{-out_a.x, -out_a.y, 0} : out_a;
    m.face(loops, n, side ? m2 : m1);
  }
  // A face across the wall along each edge of the outline and of the holes, facing away from
  // the material: outwards on the outline, into the opening on a hole.
  auto across = [&](const std::vector<uz>& loop, bool hole) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const uz &a = loop[i], &b = loop[(i + 1) % loop.size()];
      const double du = b.first - a.first, dz = b.second - a.second;
      const double nu = hole ? -dz : dz, nz = hole ? du : -du;
      const v3 n = unit(along.x * nu, along.y * nu, nz);
      m.face({{m.at(0, a.first, a.second), m.at(0, b.first, b.second), m.at(1, b.first, b.second),
               m.at(1, a.first, a.second)}},
             n, m3);
    }
  };
  across(pr.outer, false);
  for (const auto& h : pr.holes) across(h, true);
  std::vector<body> out;
  out.push_back(m.take());
  return out;
}

}  // namespace hostsim::model3d
