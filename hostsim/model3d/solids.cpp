// The models of columns (a box of core width and depth, or a faceted cylinder), objects (the
// box of the placed part's sizes) and doors and windows (a box in their own frame), with the
// prism and face helpers the generated models share.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "host/column_records.h"
#include "host/object_records.h"
#include "host/wall_records.h"
#include "hostsim/model3d/solids.h"
#include "hostsim/elements/object_hotspots.h"
#include "hostsim/library/parameters.h"
#include "hostsim/project/stories.h"
#include "hostsim/elements/wall_joins.h"
#include "hostsim/elements/walls.h"
#include "hostsim/records/layouts.h"

namespace hostsim::model3d {
namespace {

namespace cl = hostsim::layout::column;
namespace ob = hostsim::layout::object;
namespace op = hostsim::layout::opening;

// A round column's facets.
constexpr int facets = 36;

// The shoelace sum, positive for a counter-clockwise ring; the modulo closes it from the last
// point to the first. For (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1, 0, so the area is 1;
// reversed, it is -1.
double signed_area(const std::vector<plan_xy>& ring) {
  double a = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const plan_xy &p = ring[i], &q = ring[(i + 1) % ring.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

bool finite_all(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

double story_level_of(int16_t story) {
  // A story index that is not in the list counts as level 0, so the element is still modelled.
  for (const auto& s : stories::current().stories)
    if (s.index == story) return s.level;
  return 0;
}

void add_oriented_face(mesh_builder& m, const std::vector<vertex>& points,
                       std::vector<std::vector<int32_t>> loops, const vertex& normal,
                       uint16_t material) {
  for (std::size_t k = 0; k < loops.size(); ++k) {
    vertex n{0, 0, 0};
    const auto& l = loops[k];
    for (std::size_t i = 0; i < l.size(); ++i) {
      const vertex &a = points[std::size_t(l[i] - 1)],
                   &b = points[std::size_t(l[(i + 1) % l.size()] - 1)];
      // Sums the Newell normal over the loop's edges. It works for concave loops too, where the
      // cross product at a single corner could point the wrong way.
      n.x += (a.y - b.y) * (a.z + b.z);
      n.y += (a.z - b.z) * (a.x + b.x);
      n.z += (a.x - b.x) * (a.y + b.y);
    }
    const bool agrees = n.x * normal.x + n.y * normal.y + n.z * normal.z > 0;
    // Reverses an outer loop that disagrees with the normal and a hole that agrees with it. For k
    // = 0 and agrees false, false differs from true and the loop turns; for k = 1 it turns when
    // agrees is true.
    if (agrees != (k == 0)) std::reverse(loops[k].begin(), loops[k].end());
  }
  m.add_face(loops, normal, material);
}

// Counts how often the given faces use an edge, ignoring direction. The zero that starts a hole
// gives e = 0 and is passed over, and face or reference numbers outside the lists are skipped.
void soften_shared_edges(body& b, const std::vector<int32_t>& faces) {
  std::vector<int> uses(b.edges.size(), 0);
  for (int32_t f : faces) {
    if (f < 1 || std::size_t(f) > b.polygons.size()) continue;
    const polygon& p = b.polygons[std::size_t(f - 1)];
    for (int32_t r = p.first_reference; r <= p.last_reference; ++r) {
      if (r < 1 || std::size_t(r) > b.references.size()) continue;
      const int32_t e = std::abs(b.references[std::size_t(r - 1)]);
      if (e >= 1 && std::size_t(e) <= uses.size()) ++uses[std::size_t(e - 1)];
    }
  }
  // Two uses mean the edge lies between two of the given faces. In a prism the rim edges are used
  // once by a side and once by the top or bottom, which is not among the sides, so they stay as
  // they were.
  for (std::size_t i = 0; i < uses.size(); ++i)
    if (uses[i] >= 2) b.edges[i].value |= 1u;
}

body vertical_prism(const std::vector<plan_xy>& given, double z_bottom, double z_top, uint16_t side,
                    uint16_t top, uint16_t bottom, bool smooth) {
  std::vector<plan_xy> ring = given;
  // The side normals below point outwards only for a counter-clockwise ring, so a clockwise one is
  // turned first.
  if (signed_area(ring) < 0) std::reverse(ring.begin(), ring.end());
  mesh_builder m;
  std::vector<int32_t> low, high;
  for (const plan_xy& p : ring) {
    low.push_back(m.add_vertex(p.x, p.y, z_bottom));
    high.push_back(m.add_vertex(p.x, p.y, z_top));
  }
  std::vector<int32_t> sides;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const std::size_t j = (i + 1) % ring.size();
    const double dx = ring[j].x - ring[i].x, dy = ring[j].y - ring[i].y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // The edge direction turned clockwise by a quarter is the outward normal. On a
    // counter-clockwise square whose first edge runs along +x, dx = len and dy = 0 give (0, -1,
    // 0), away from the interior. Neighbouring points of the ring must differ, since len divides.
    m.add_face({{low[i], low[j], high[j], high[i]}}, {dy / len, -dx / len, 0}, side);
    // The sides are added before the top and bottom, so side i is polygon i + 1;
    // soften_shared_edges depends on that order.
    sides.push_back(int32_t(i + 1));
  }
  m.add_face({high}, {0, 0, 1}, top);
  // The low ring is reversed so that its Newell normal points down, as the vector given says.
  // add_face takes loops as they are and does not turn them.
  m.add_face({std::vector<int32_t>(low.rbegin(), low.rend())}, {0, 0, -1}, bottom);
  body b = m.take();
  if (smooth) soften_shared_edges(b, sides);
  return b;
}

void mitre_ends(element_store& store, const stored_element& w, std::vector<body>& bodies) {
  const std::vector<unsigned char> band = footprint_of(w).coords,
                                   joined = wall_joins::connection_outline(store, w);
  // Both outlines are byte buffers of 16-byte points. Corners are matched by position in them, so
  // differing sizes or fewer than five points leave the bodies alone, as do equal outlines, where
  // nothing would move.
  if (band.size() != joined.size() || band.size() < 5 * 16 || band == joined) return;
  auto point = [](const std::vector<unsigned char>& coords, int i) {
    plan_xy p;
    std::memcpy(&p.x, coords.data() + 16 * i, 8);
    std::memcpy(&p.y, coords.data() + 16 * i + 8, 8);
    return p;
  };
  for (body& b : bodies) {
    std::vector<bool> moved(b.vertices.size(), false);
    for (int i = 1; i <= 4; ++i) {
      const plan_xy from = point(band, i), to = point(joined, i);
      if (from.x == to.x && from.y == to.y) continue;
      for (std::size_t k = 0; k < b.vertices.size(); ++k) {
        vertex& v = b.vertices[k];
        // Compares plan positions only, so the bottom and top vertices of a corner move together.
        // The tolerance takes up rounding in computed vertices. The moved flag keeps a vertex that
        // has landed on a later corner's old place from being moved a second time.
        if (moved[k] || std::fabs(v.x - from.x) > 1e-9 || std::fabs(v.y - from.y) > 1e-9) continue;
        v.x = to.x;
        v.y = to.y;
        moved[k] = true;
      }
    }
    // A face all of whose corners moved is an end face: it turns with them.
    for (const polygon& p : b.polygons) {
      vertex n{0, 0, 0};
      // A face with an empty reference range starts as false, so its vector is not touched.
      bool all_moved = p.last_reference >= p.first_reference;
      for (int32_t r = p.first_reference; r <= p.last_reference && all_moved; ++r) {
        const int32_t ref = b.references[std::size_t(r - 1)];
        if (ref == 0) continue;  // a hole begins
        const edge& e = b.edges[std::size_t(std::abs(ref) - 1)];
        const bool forward = ref > 0;
        // A negative reference runs its edge backwards: -3 goes from vertex_2 of edge 3 to its
        // vertex_1. Taking the ends in running order keeps the sum's sign in line with the loop's
        // turning.
        const std::size_t i = std::size_t((forward ? e.vertex_1 : e.vertex_2) - 1),
                          j = std::size_t((forward ? e.vertex_2 : e.vertex_1) - 1);
        all_moved = moved[i] && moved[j];
        const vertex &a = b.vertices[i], &c = b.vertices[j];
        n.x += (a.y - c.y) * (a.z + c.z);
        n.y += (a.z - c.z) * (a.x + c.x);
        n.z += (a.x - c.x) * (a.y + c.y);
      }
      // Computed from the corners after the move. The vector is overwritten in place, which turns
      // this face alone because mesh_builder gives a face its own vector. A sum of zero length has
      // no direction, and the old vector stays.
      const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      if (all_moved && l > 0 && p.vector >= 1 && std::size_t(p.vector) <= b.vectors.size())
        b.vectors[std::size_t(p.vector - 1)] = {n.x / l, n.y / l, n.z / l};
    }
    // The box was taken from the vertices before they moved.
    set_corners(b);
  }
}

std::vector<body> generate_column(const stored_element& e) {
  const host::element_record r = e.record.full();
  const double width = r.get<cl::core_width>(), depth = r.get<cl::core_depth>();
  const double height = r.get<cl::height>(), angle = r.get<cl::angle>();
  const double x = r.get<cl::origin_x>(), y = r.get<cl::origin_y>();
  const double z0 = story_level_of(r.get<cl::story>()) + r.get<cl::base_level>();
  // Sizes that are zero, negative or not finite give no body at all, rather than a flat or
  // inverted prism.
  if (!finite_all({width, depth, height, angle, x, y, z0}) || !(width > 0) || !(depth > 0) ||
      !(height > 0))
    return {};
  const bool round = r.get<cl::circle_based>() != 0;
  std::vector<plan_xy> local;
  if (round) {
    for (int i = 0; i < facets; ++i) {
      // With 36 facets the points are 10 degrees apart: i = 0 gives (width / 2, 0) and i = 9 gives
      // (0, depth / 2) up to rounding. Unequal width and depth give an ellipse.
      const double a = 2 * std::numbers::pi * i / facets;
      local.push_back({width / 2 * std::cos(a), depth / 2 * std::sin(a)});
    }
  } else {
    local = {{-width / 2, -depth / 2},
             {width / 2, -depth / 2},
             {width / 2, depth / 2},
             {-width / 2, depth / 2}};
  }
  const double c = std::cos(angle), s = std::sin(angle);
  std::vector<plan_xy> ring;
  // Turns the contour about the column's own centre first and then shifts it to the origin point.
  // At a quarter turn the local point (1, 0) ends up at (x, y + 1).
  for (const plan_xy& p : local) ring.push_back({x + p.x * c - p.y * s, y + p.x * s + p.y * c});
  const uint16_t m = uint16_t(r.get<cl::material>());
  std::vector<body> out;
  out.push_back(vertical_prism(ring, z0, z0 + height, m, m, m, round));
  return out;
}

std::vector<body> generate_object(const stored_element& e) {
  const host::element_record r = e.record.full();
  std::vector<plan_xy> ring;
  for (const auto& p : object_hotspots::box_corners(e)) ring.push_back({p[0], p[1]});
  // Stands when the parameter list has no entry of the name looked up below.
  double height = 1.0;
  const parameter_list parameters = parameters_of(e);
  if (const stored_parameter* h = find_parameter(parameters, "ZZYZX")) height = h->number();
  const double z0 =
      story_level_of(r.get<hostsim::layout::element_header::story>()) + r.get<ob::level>();
  // The absolute value accepts box corners in either turning, as vertical_prism sorts that out
  // itself. A box without area is refused, which also keeps a box collapsed to a line or a point
  // from reaching the prism.
  if (!finite_all({height, z0}) || !(height > 0) || !(std::fabs(signed_area(ring)) > 0)) return {};
  for (const plan_xy& p : ring)
    if (!finite_all({p.x, p.y})) return {};
  const uint16_t m = uint16_t(r.get<ob::material>());
  std::vector<body> out;
  out.push_back(vertical_prism(ring, z0, z0 + height, m, m, m, false));
  return out;
}

std::vector<body> generate_opening_box(element_store& store, const stored_element& e) {
  const host::element_record r = e.record.full();
  const stored_element* wall = store.find(r.get<op::owner>());
  // The box takes its depth from the wall's thickness, so an opening whose owner is not found or
  // is not a wall has no body.
  if (!wall || wall->type() != host::wall::type) return {};
  const double w = r.get<op::width>(), h = r.get<op::height>();
  const double depth = wall->record.get<hostsim::layout::wall::thickness>();
  if (!finite_all({w, h, depth}) || !(w > 0) || !(h > 0) || !(depth > 0)) return {};
  // x along the wall, y up, z across it: the prism's plan is its (x, z) and its height y.
  mesh_builder m;
  std::vector<vertex> points;
  // Adds to both lists in step, so that points[i - 1] stays vertex i, as add_oriented_face needs.
  auto at = [&](double x, double y, double z) {
    points.push_back({x, y, z});
    return m.add_vertex(x, y, z);
  };
  int32_t v[8];
  // The bits of i choose the corner: bit 0 the side in x, bit 1 the height, bit 2 the depth. For i
  // = 5 that is (w / 2, 0, depth).
  for (int i = 0; i < 8; ++i) v[i] = at(i & 1 ? w / 2 : -w / 2, i & 2 ? h : 0, i & 4 ? depth : 0);
  const uint16_t mat = 0;
  // The turning of these loops does not matter, as add_oriented_face corrects it, but their
  // corners must follow the rim: 0, 1, 3, 2 goes round the face, while 0, 1, 2, 3 would cross it.
  add_oriented_face(m, points, {{v[0], v[1], v[3], v[2]}}, {0, 0, -1}, mat);
  add_oriented_face(m, points, {{v[4], v[5], v[7], v[6]}}, {0, 0, 1}, mat);
  add_oriented_face(m, points, {{v[0], v[1], v[5], v[4]}}, {0, -1, 0}, mat);
  add_oriented_face(m, points, {{v[2], v[3], v[7], v[6]}}, {0, 1, 0}, mat);
  add_oriented_face(m, points, {{v[0], v[2], v[6], v[4]}}, {-1, 0, 0}, mat);
  add_oriented_face(m, points, {{v[1], v[3], v[7], v[5]}}, {1, 0, 0}, mat);
  std::vector<body> out;
  out.push_back(m.take());
  return out;
}

// model_of compares this list by position with the one it kept, so the order must be repeatable.
// An owner or joined wall that is not found is left out; when it appears later, the list grows and
// the model is made again.
std::vector<const stored_record*> model_sources(element_store& store, const stored_element& e) {
  std::vector<const stored_record*> out;
  if (e.type() == host::opening::door_type || e.type() == host::opening::window_type) {
    if (const stored_element* w = store.find(e.record.get<op::owner>())) out.push_back(&w->record);
    return out;
  }
  if (e.type() != host::wall::type) return out;
  for (const stored_element* o : openings_of(store, e)) out.push_back(&o->record);
  const wall_joins::relations j = wall_joins::relations_of(store, e);
  for (const auto* list : {&j.at_begin, &j.at_end, &j.stands_on, &j.standing, &j.crossing})
    for (const wall_joins::joined& k : *list)
      if (const stored_element* w = store.find(k.wall)) out.push_back(&w->record);
  return out;
}

}  // namespace hostsim::model3d
