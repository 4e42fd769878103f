// The model the simulated host makes of a straight or trapezoid wall: its footprint extruded
// from its story level plus its base offset by its height, every window cut through as a
// rectangular hole and every door as a notch from the bottom, each with its reveal faces.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "host/wall_records.h"
#include "hostsim/model3d.h"
#include "hostsim/stories.h"
#include "hostsim/walls.h"

namespace hostsim::model3d {
namespace {

namespace wl = host::wall;
namespace op = host::opening;

struct v3 {
  double x, y, z;
};

struct cut {
  double lo, hi, bottom, top;
  bool door;
};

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
  if (!(height > 0) || r.get<wl::kind>() == wl::polygon || r.get<wl::arc_angle>() != 0) return {};
  const wall_footprint f = footprint_of(w);
  if (f.coords.size() < 5 * 16) return {};
  std::array<v3, 4> corners;
  const double z0 = level_of(r.get<host::element_header::story>()) + r.get<wl::base_level>();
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

  // Openings inside the wall, below its top and clear of each other, in order along it.
  std::vector<cut> cuts;
  for (const stored_element* o : openings_of(store, w)) {
    const host::element_record q = o->record.full();
    const double c = q.get<op::location>(), half = q.get<op::width>() / 2;
    const bool door = o->type() == op::door_type;
    const double bottom = door ? z0 : z0 + q.get<op::sill>();
    const cut k{c - half, c + half, bottom, bottom + q.get<op::height>(), door};
    if (!(k.lo > 0 && k.hi < length && k.hi > k.lo && k.bottom >= z0 && k.top < top &&
          k.top > k.bottom))
      continue;
    if (std::any_of(cuts.begin(), cuts.end(),
                    [&](const cut& x) { return k.lo < x.hi && x.lo < k.hi; }))
      continue;
    cuts.push_back(k);
  }
  std::sort(cuts.begin(), cuts.end(), [](const cut& a, const cut& b) { return a.lo < b.lo; });

  const uint16_t m1 = uint16_t(r.get<wl::material_1>()), m2 = uint16_t(r.get<wl::material_2>()),
                 m3 = uint16_t(r.get<wl::material_3>());
  const v3 along = unit(dx, dy, 0);
  const v3 out_a = unit(corners[0].x - corners[3].x, corners[0].y - corners[3].y, 0);
  wall_mesh m(corners, length);

  for (int side = 0; side < 2; ++side) {
    std::vector<std::vector<int32_t>> loops(1);
    auto& outer = loops[0];
    outer.push_back(m.at(side, 0, z0));
    for (const cut& k : cuts)
      if (k.door)
        for (auto [u, z] : {std::pair{k.lo, z0}, {k.lo, k.top}, {k.hi, k.top}, {k.hi, z0}})
          outer.push_back(m.at(side, u, z));
    for (auto [u, z] : {std::pair{length, z0}, {length, top}, {0.0, top}})
      outer.push_back(m.at(side, u, z));
    for (const cut& k : cuts)
      if (!k.door)
        loops.push_back({m.at(side, k.lo, k.bottom), m.at(side, k.hi, k.bottom),
                         m.at(side, k.hi, k.top), m.at(side, k.lo, k.top)});
    const v3 n = side ? v3{-out_a.x, -out_a.y, 0} : out_a;
    m.face(loops, n, side ? m2 : m1);
  }
  // A face across the wall at u between heights, facing n.
  auto across = [&](double u, double za, double zb, v3 n) {
    m.face({{m.at(0, u, za), m.at(1, u, za), m.at(1, u, zb), m.at(0, u, zb)}}, n, m3);
  };
  // A face across the wall at height z between u values, facing n.
  auto level = [&](double z, double ua, double ub, v3 n) {
    m.face({{m.at(0, ua, z), m.at(0, ub, z), m.at(1, ub, z), m.at(1, ua, z)}}, n, m3);
  };
  const v3 back{-along.x, -along.y, 0}, up{0, 0, 1}, down{0, 0, -1};
  across(0, z0, top, back);
  across(length, z0, top, along);
  level(top, 0, length, up);
  double from = 0;
  for (const cut& k : cuts) {
    if (k.door) {
      level(z0, from, k.lo, down);
      from = k.hi;
    } else {
      level(k.bottom, k.lo, k.hi, up);
    }
    across(k.lo, k.bottom, k.top, along);
    across(k.hi, k.bottom, k.top, back);
    level(k.top, k.lo, k.hi, down);
  }
  level(z0, from, length, down);
  std::vector<body> out;
  out.push_back(m.take());
  return out;
}

}  // namespace hostsim::model3d
