// The models the simulated host makes of slabs, roofs and polygon walls: the outline with its
// holes, from the memo, extruded by the thickness under the top (a slab's story level, a roof's
// sloped plane, a polygon wall's top); and which generator makes each kind's model.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "host/construction_records.h"
#include "host/element_records.h"
#include "host/slab_roof_records.h"
#include "host/wall_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/model3d/model3d.h"
#include "hostsim/model3d/solids.h"
#include "hostsim/elements/walls.h"
#include "hostsim/records/layouts.h"

namespace hostsim::model3d {
namespace {

namespace em = hostsim::layout::element_memo;
namespace eh = hostsim::layout::element_header;

struct point2 {
  double x, y;
};
using contour = std::vector<point2>;

// The outline's contours from the memo's coordinates (from 1) and contour ends, each without its
// closing coordinate; the first runs counterclockwise, the holes clockwise. Arcs are left as
// their chords.
std::vector<contour> outline_of(const memo_parts& memo) {
  std::vector<contour> out;
  auto c = memo.find(em::coords::offset);
  auto e = memo.find(em::contour_ends::offset);
  if (c == memo.end() || e == memo.end()) return out;
  const std::size_t coords = c->second.size() / 16, ends = e->second.size() / 4;
  auto end_at = [&](std::size_t k) {
    uint32_t v;
    std::memcpy(&v, e->second.data() + 4 * k, 4);
    return std::size_t(v);
  };
  for (std::size_t k = 1; k < ends; ++k) {
    const std::size_t from = end_at(k - 1) + 1, to = end_at(k);
    if (to >= coords || to < from + 3) continue;
    contour ring;
    for (std::size_t i = from; i < to; ++i) {
      point2 p;
      std::memcpy(&p.x, c->second.data() + 16 * i, 8);
      std::memcpy(&p.y, c->second.data() + 16 * i + 8, 8);
      ring.push_back(p);
    }
    double area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const point2 &a = ring[i], &b = ring[(i + 1) % ring.size()];
      area += a.x * b.y - b.x * a.y;
    }
    if ((area < 0) == out.empty()) std::reverse(ring.begin(), ring.end());
    out.push_back(std::move(ring));
  }
  return out;
}

struct plate {
  std::vector<contour> outline;
  double thickness;
  // The top's height over a plan point and its upward normal.
  double base, slope;
  point2 origin, rise;
  uint16_t top_material, bottom_material, side_material;

  double top(const point2& p) const {
    return base + slope * ((p.x - origin.x) * rise.x + (p.y - origin.y) * rise.y);
  }
};

body extrude(const plate& s) {
  mesh_builder m;
  std::vector<std::vector<int32_t>> tops, bottoms;
  for (const contour& ring : s.outline) {
    std::vector<int32_t> t, b;
    for (const point2& p : ring) {
      const double z = s.top(p);
      t.push_back(m.add_vertex(p.x, p.y, z));
      b.push_back(m.add_vertex(p.x, p.y, z - s.thickness));
    }
    tops.push_back(t);
    bottoms.push_back(std::vector<int32_t>(b.rbegin(), b.rend()));
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const std::size_t j = (i + 1) % ring.size();
      const double dx = ring[j].x - ring[i].x, dy = ring[j].y - ring[i].y;
      const double len = std::sqrt(dx * dx + dy * dy);
      m.add_face({{b[i], b[j], t[j], t[i]}}, {dy / len, -dx / len, 0}, s.side_material);
    }
  }
  const double nx = -s.slope * s.rise.x, ny = -s.slope * s.rise.y;
  const double n = std::sqrt(nx * nx + ny * ny + 1);
  m.add_face(tops, {nx / n, ny / n, 1 / n}, s.top_material);
  m.add_face(bottoms, {-nx / n, -ny / n, -1 / n}, s.bottom_material);
  return m.take();
}

// A polygon wall: its memo polygon extruded from its base by its height, material 1 on the
// sides, material 3 on the top and the bottom.
std::vector<body> polygon_wall(const stored_element& w) {
  namespace wl = hostsim::layout::wall;
  const host::element_record r = w.record.full();
  const wall_footprint f = footprint_of(w);
  memo_parts parts;
  parts[em::coords::offset] = f.coords;
  parts[em::contour_ends::offset] = f.ends;
  plate s{};
  s.outline = outline_of(parts);
  s.thickness = r.get<wl::height>();
  s.base = story_level_of(r.get<eh::story>()) + r.get<wl::base_level>() + s.thickness;
  s.side_material = uint16_t(r.get<wl::material_1>());
  s.top_material = s.bottom_material = uint16_t(r.get<wl::material_3>());
  if (s.outline.empty() || !(s.thickness > 0) || !std::isfinite(s.base)) return {};
  std::vector<body> out;
  out.push_back(extrude(s));
  return out;
}

}  // namespace

std::vector<body> generate(element_store& store, const stored_element& e) {
  switch (e.type()) {
    case host::wall::type:
      if (e.record.get<hostsim::layout::wall::kind>() == host::wall::polygon)
        return polygon_wall(e);
      if (e.record.get<hostsim::layout::wall::arc_angle>() != 0)
        return generate_span_wall(store, e);
      {
        std::vector<body> out =
            needs_span_model(store, e) ? generate_span_wall(store, e) : generate_wall(store, e);
        mitre_ends(store, e, out);
        return out;
      }
    case host::column::type:
      return generate_column(e);
    case host::placed_object::type:
      return generate_object(e);
    case host::opening::window_type:
    case host::opening::door_type:
      return generate_opening_box(store, e);
  }
  // A roof's materials lie where a slab's do.
  namespace pl = hostsim::layout::slab;
  static_assert(std::is_same_v<pl::material_1, hostsim::layout::roof::material_1> &&
                std::is_same_v<pl::material_2, hostsim::layout::roof::material_2> &&
                std::is_same_v<pl::material_3, hostsim::layout::roof::material_3>);
  const host::element_record r = e.record.full();
  plate s{};
  s.outline = outline_of(e.memo);
  s.top_material = uint16_t(r.get<pl::material_1>());
  s.bottom_material = uint16_t(r.get<pl::material_2>());
  s.side_material = uint16_t(r.get<pl::material_3>());
  if (e.type() == host::slab::type) {
    s.thickness = r.get<hostsim::layout::slab::height>();
    s.base = story_level_of(r.get<eh::story>());
  } else if (e.type() == host::roof::type) {
    namespace rf = hostsim::layout::roof;
    // The height over the pivot line is the roof's thickness: its top plane rises from the
    // pivot level by it, its bottom plane runs through the pivot level.
    s.thickness = r.get<rf::pivot_height>();
    s.base = r.get<rf::pivot_level>() + r.get<rf::pivot_height>();
    s.origin = {r.get<rf::begin_x>(), r.get<rf::begin_y>()};
    const double ux = r.get<rf::end_x>() - s.origin.x, uy = r.get<rf::end_y>() - s.origin.y;
    const double len = std::sqrt(ux * ux + uy * uy);
    if (len == 0) return {};
    // The right of the pivot line for side 0 and a positive pitch; the sign turns it over.
    const bool right = (r.get<rf::side>() == 0) != (r.get<rf::pitch>() < 0);
    s.rise = right ? point2{uy / len, -ux / len} : point2{-uy / len, ux / len};
    s.slope = std::tan(std::fabs(r.get<rf::pitch>()));
  } else {
    return {};
  }
  if (s.outline.empty() || !(s.thickness > 0)) return {};
  std::vector<body> out;
  out.push_back(extrude(s));
  return out;
}

}  // namespace hostsim::model3d
