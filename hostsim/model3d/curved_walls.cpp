// The span model of a wall: the wall cut along its reference line at its facets' ends and its
// openings' ends, each span solid over the heights no opening takes. Curved walls are made so,
// faceted, and straight or trapezoid walls with an opening the plain model does not cut: an
// opening is cut where it lies on the wall, below the wall's top, and overlapping openings cut
// their union. The side faces of neighbouring spans meet at soft seams.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "host/wall_records.h"
#include "hostsim/model3d/solids.h"
#include "hostsim/elements/walls.h"
#include "hostsim/records/layouts.h"

namespace hostsim::model3d {
namespace {

namespace wl = hostsim::layout::wall;
namespace op = hostsim::layout::opening;

// The longest facet of a curved wall: 5 degrees, and a chord at most 1 cm off its arc.
constexpr double most_facet_angle = std::numbers::pi / 36, most_sagitta = 0.01;
constexpr int most_facets = 1024;
constexpr double tiny = 1e-9;

using interval = std::pair<double, double>;

// An opening in the wall's frame: t from 0 (begin) to 1 (end) along the reference line.
struct box {
  double lo, hi, bottom, top;
};

struct frame {
  plan_xy corner[4];  // the footprint: begin and end at -d, end and begin at t - d
  bool curved = false;
  plan_xy centre{};
  double start = 0, sweep = 0;  // angles of a curved wall
  double radius[2][2]{};        // side, end
  double reference_radius = 0, length = 0;

  plan_xy at(int side, double t) const {
    if (!curved) {
      const plan_xy &a = corner[side ? 3 : 0], &b = corner[side ? 2 : 1];
      return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    const double a = start + sweep * t;
    const double r = radius[side][0] + (radius[side][1] - radius[side][0]) * t;
    return {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
  }
};

plan_xy unit(double x, double y) {
  const double l = std::sqrt(x * x + y * y);
  return l > 0 ? plan_xy{x / l, y / l} : plan_xy{0, 0};
}

double distance(plan_xy a, plan_xy b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool frame_of(const stored_element& w, frame& f) {
  const host::element_record r = w.record.full();
  const wall_footprint fp = footprint_of(w);
  if (fp.coords.size() < 5 * 16) return false;
  for (int i = 0; i < 4; ++i) {
    std::memcpy(&f.corner[i].x, fp.coords.data() + 16 * (i + 1), 8);
    std::memcpy(&f.corner[i].y, fp.coords.data() + 16 * (i + 1) + 8, 8);
  }
  const plan_xy b{r.get<wl::begin_x>(), r.get<wl::begin_y>()},
      e{r.get<wl::end_x>(), r.get<wl::end_y>()};
  const double chord = distance(b, e);
  f.sweep = r.get<wl::arc_angle>();
  if (!std::isfinite(chord) || !(chord > 0) || !std::isfinite(f.sweep)) return false;
  f.curved = f.sweep != 0;
  if (!f.curved) {
    f.length = chord;
    return true;
  }
  if (!(std::fabs(f.sweep) < 2 * std::numbers::pi)) return false;
  const plan_xy u = unit(e.x - b.x, e.y - b.y);
  const double off = chord / 2 / std::tan(f.sweep / 2);
  f.centre = {(b.x + e.x) / 2 - u.y * off, (b.y + e.y) / 2 + u.x * off};
  f.start = std::atan2(b.y - f.centre.y, b.x - f.centre.x);
  f.reference_radius = distance(b, f.centre);
  f.radius[0][0] = distance(f.corner[0], f.centre);
  f.radius[0][1] = distance(f.corner[1], f.centre);
  f.radius[1][0] = distance(f.corner[3], f.centre);
  f.radius[1][1] = distance(f.corner[2], f.centre);
  f.length = f.reference_radius * std::fabs(f.sweep);
  return std::isfinite(f.length) && f.length > 0;
}

// The wall's openings in its frame, cut to the wall: t within 0 .. 1, heights within z0 .. top.
std::vector<box> openings_in(element_store& store, const stored_element& w, const frame& f,
                             double z0, double top) {
  std::vector<box> out;
  for (const stored_element* o : openings_of(store, w)) {
    const host::element_record q = o->record.full();
    const double c = q.get<op::location>(), half = q.get<op::width>() / 2;
    const bool door = o->type() == host::opening::door_type;
    const double bottom = door ? z0 : z0 + q.get<op::sill>();
    box k{0, 0, std::max(bottom, z0), std::min(bottom + q.get<op::height>(), top)};
    if (!(half > 0) || !std::isfinite(c)) continue;
    if (f.curved) {
      // Jambs through the centre, at the angles the opening's width spans on the reference line.
      const double mid = c / f.reference_radius,
                   spread = std::asin(std::min(1.0, half / f.reference_radius));
      k.lo = (mid - spread) / std::fabs(f.sweep);
      k.hi = (mid + spread) / std::fabs(f.sweep);
    } else {
      k.lo = (c - half) / f.length;
      k.hi = (c + half) / f.length;
    }
    k.lo = std::max(k.lo, 0.0);
    k.hi = std::min(k.hi, 1.0);
    if (!(k.hi - k.lo > tiny) || !(k.top - k.bottom > tiny)) continue;
    out.push_back(k);
  }
  return out;
}

// z0 .. top less the heights the openings over a span take.
std::vector<interval> solid_over(double ta, double tb, const std::vector<box>& openings, double z0,
                                 double top) {
  std::vector<interval> taken;
  for (const box& k : openings)
    if (k.lo <= ta + tiny && tb <= k.hi + tiny) taken.push_back({k.bottom, k.top});
  std::sort(taken.begin(), taken.end());
  std::vector<interval> out;
  double from = z0;
  for (const interval& t : taken) {
    if (t.first > from + tiny) out.push_back({from, t.first});
    from = std::max(from, t.second);
  }
  if (top > from + tiny) out.push_back({from, top});
  return out;
}

// What one interval list holds and the other lacks.
std::vector<interval> less(const std::vector<interval>& a, const std::vector<interval>& b) {
  std::vector<interval> out;
  for (interval x : a) {
    double from = x.first;
    for (const interval& y : b) {
      if (y.second <= from || y.first >= x.second) continue;
      if (y.first > from + tiny) out.push_back({from, y.first});
      from = std::max(from, y.second);
    }
    if (x.second > from + tiny) out.push_back({from, x.second});
  }
  return out;
}

bool holds(const std::vector<interval>& list, double z, bool as_bottom) {
  return std::any_of(list.begin(), list.end(),
                     [&](const interval& i) { return as_bottom ? i.first == z : i.second == z; });
}

class span_mesh {
 public:
  span_mesh(const frame& f, std::vector<double> ts) : f_(f), ts_(std::move(ts)) {}

  int32_t at(int side, std::size_t j, double z) {
    const auto key = std::make_tuple(side, j, z);
    auto it = index_.find(key);
    if (it != index_.end()) return it->second;
    const plan_xy p = f_.at(side, ts_[j]);
    const int32_t i = m_.add_vertex(p.x, p.y, z);
    points_.push_back({p.x, p.y, z});
    index_.emplace(key, i);
    return i;
  }
  // The vertices up one vertical line from za to zb with every level met there between.
  std::vector<int32_t> run(int side, std::size_t j, double za, double zb) {
    std::vector<int32_t> out{at(side, j, za)};
    const auto& levels = levels_[j];
    for (double z : levels)
      if (z > za && z < zb) out.push_back(at(side, j, z));
    out.push_back(at(side, j, zb));
    return out;
  }
  void face(std::vector<int32_t> loop, vertex normal, uint16_t material, bool seamed) {
    add_oriented_face(m_, points_, {std::move(loop)}, normal, material);
    ++faces_;
    if (seamed) seamed_.push_back(faces_);
  }
  std::vector<std::vector<double>>& levels() { return levels_; }
  const std::vector<double>& ts() const { return ts_; }
  body take() {
    body b = m_.take();
    soften_shared_edges(b, seamed_);
    return b;
  }

 private:
  const frame& f_;
  std::vector<double> ts_;
  std::vector<std::vector<double>> levels_;  // per breakpoint, the heights met there
  mesh_builder m_;
  std::vector<vertex> points_;
  std::map<std::tuple<int, std::size_t, double>, int32_t> index_;
  int32_t faces_ = 0;
  std::vector<int32_t> seamed_;
};

vertex horizontal(plan_xy v) { return {v.x, v.y, 0}; }

}  // namespace

bool needs_span_model(element_store& store, const stored_element& w) {
  const host::element_record r = w.record.full();
  if (r.get<wl::kind>() == host::wall::polygon || r.get<wl::arc_angle>() != 0) return false;
  frame f;
  if (!frame_of(w, f)) return false;
  const double height = r.get<wl::height>();
  // Heights from the wall's base; u along its reference line.
  for (const stored_element* o : openings_of(store, w)) {
    const host::element_record q = o->record.full();
    const bool door = o->type() == host::opening::door_type;
    const double c = q.get<op::location>(), half = q.get<op::width>() / 2;
    const box k{c - half, c + half, door ? 0 : q.get<op::sill>(),
                (door ? 0 : q.get<op::sill>()) + q.get<op::height>()};
    if (!(half > 0) || !(k.top > k.bottom) || !(k.hi > 0) || !(k.lo < f.length) || !(k.top > 0) ||
        !(k.bottom < height))
      continue;  // nothing of it on the wall
    const bool at_end = k.hi >= f.length, at_top = !door && k.top >= height;
    // What the plain model cuts: holes, notches from the bottom, from the top and of the far end.
    const bool plain = k.lo > 0 && k.bottom >= 0 && !(door && k.top >= height) &&
                       !(at_end && at_top) && !(at_top && k.bottom <= 0);
    if (!plain) return true;
  }
  return false;
}

std::vector<body> generate_span_wall(element_store& store, const stored_element& w) {
  const host::element_record r = w.record.full();
  const double height = r.get<wl::height>();
  if (!(height > 0) || !std::isfinite(height) || r.get<wl::kind>() == host::wall::polygon)
    return {};
  frame f;
  if (!frame_of(w, f)) return {};
  const double z0 =
      story_level_of(r.get<hostsim::layout::element_header::story>()) + r.get<wl::base_level>();
  const double top = z0 + height;
  if (!std::isfinite(z0)) return {};
  const std::vector<box> openings = openings_in(store, w, f, z0, top);

  std::vector<double> ts{0.0, 1.0};
  if (f.curved) {
    const double r_most =
        std::max({f.radius[0][0], f.radius[0][1], f.radius[1][0], f.radius[1][1]});
    double step = most_facet_angle;
    if (r_most > most_sagitta) step = std::min(step, 2 * std::acos(1 - most_sagitta / r_most));
    const int n = int(std::clamp(std::ceil(std::fabs(f.sweep) / step), 1.0, double(most_facets)));
    for (int i = 1; i < n; ++i) ts.push_back(double(i) / n);
  }
  for (const box& k : openings) {
    ts.push_back(k.lo);
    ts.push_back(k.hi);
  }
  std::sort(ts.begin(), ts.end());
  std::vector<double> kept;
  for (double t : ts)
    if (kept.empty() || t > kept.back() + tiny) kept.push_back(t);
  if (kept.back() < 1.0) kept.back() = 1.0;
  const std::size_t spans = kept.size() - 1;

  std::vector<std::vector<interval>> solid(spans);
  for (std::size_t i = 0; i < spans; ++i)
    solid[i] = solid_over(kept[i], kept[i + 1], openings, z0, top);
  if (std::all_of(solid.begin(), solid.end(), [](const auto& s) { return s.empty(); })) return {};

  span_mesh m(f, kept);
  static const std::vector<interval> none;
  auto left_of = [&](std::size_t j) -> const std::vector<interval>& {
    return j == 0 ? none : solid[j - 1];
  };
  auto right_of = [&](std::size_t j) -> const std::vector<interval>& {
    return j == spans ? none : solid[j];
  };
  m.levels().resize(kept.size());
  for (std::size_t j = 0; j <= spans; ++j) {
    auto& levels = m.levels()[j];
    for (const auto* list : {&left_of(j), &right_of(j)})
      for (const interval& i : *list) {
        levels.push_back(i.first);
        levels.push_back(i.second);
      }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  }

  const uint16_t m1 = uint16_t(r.get<wl::material_1>()), m2 = uint16_t(r.get<wl::material_2>()),
                 m3 = uint16_t(r.get<wl::material_3>());
  // The sides, span by span: material 1 at -d, material 2 at t - d.
  for (std::size_t i = 0; i < spans; ++i)
    for (int side = 0; side < 2; ++side) {
      const plan_xy a = f.at(side, kept[i]), b = f.at(side, kept[i + 1]);
      const plan_xy mid_other = f.at(1 - side, (kept[i] + kept[i + 1]) / 2);
      plan_xy n = unit(b.y - a.y, a.x - b.x);
      if (n.x * (mid_other.x - a.x) + n.y * (mid_other.y - a.y) > 0) n = {-n.x, -n.y};
      for (const interval& z : solid[i]) {
        std::vector<int32_t> loop = m.run(side, i + 1, z.first, z.second);
        const std::vector<int32_t> back = m.run(side, i, z.first, z.second);
        loop.insert(loop.end(), back.rbegin(), back.rend());
        m.face(loop, horizontal(n), side ? m2 : m1, true);
      }
    }
  // Across the wall at each breakpoint: where one neighbour is solid and the other is not.
  for (std::size_t j = 0; j <= spans; ++j) {
    const double t = kept[j];
    const plan_xy a = f.at(0, t), b = f.at(1, t);
    plan_xy along = unit(a.y - b.y, b.x - a.x);
    const plan_xy ahead = f.at(0, std::min(1.0, t + 1e-3)),
                  behind = f.at(0, std::max(0.0, t - 1e-3));
    if (along.x * (ahead.x - behind.x) + along.y * (ahead.y - behind.y) < 0)
      along = {-along.x, -along.y};
    for (int dir = 0; dir < 2; ++dir) {
      const auto& from = dir ? right_of(j) : left_of(j);
      const auto& to = dir ? left_of(j) : right_of(j);
      const plan_xy n = dir ? plan_xy{-along.x, -along.y} : along;
      for (const interval& z : less(from, to)) {
        std::vector<int32_t> loop = m.run(0, j, z.first, z.second);
        const std::vector<int32_t> other = m.run(1, j, z.first, z.second);
        loop.insert(loop.end(), other.rbegin(), other.rend());
        m.face(loop, horizontal(n), m3, false);
      }
    }
  }
  // Tops and bottoms, each run of spans that shares one at a height as one face.
  for (int upward = 0; upward < 2; ++upward) {
    std::vector<std::vector<bool>> done(spans);
    for (std::size_t i = 0; i < spans; ++i) done[i].assign(solid[i].size(), false);
    for (std::size_t i = 0; i < spans; ++i)
      for (std::size_t k = 0; k < solid[i].size(); ++k) {
        if (done[i][k]) continue;
        const double z = upward ? solid[i][k].second : solid[i][k].first;
        std::size_t end = i + 1;
        while (end < spans && holds(solid[end], z, !upward)) {
          for (std::size_t q = 0; q < solid[end].size(); ++q)
            if ((upward ? solid[end][q].second : solid[end][q].first) == z) done[end][q] = true;
          ++end;
        }
        std::vector<int32_t> loop;
        for (std::size_t j = i; j <= end; ++j) loop.push_back(m.at(0, j, z));
        for (std::size_t j = end + 1; j-- > i;) loop.push_back(m.at(1, j, z));
        m.face(loop, {0, 0, upward ? 1.0 : -1.0}, m3, false);
      }
  }
  std::vector<body> out;
  out.push_back(m.take());
  return out;
}

}  // namespace hostsim::model3d
