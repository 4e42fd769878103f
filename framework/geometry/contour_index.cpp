#include "framework/geometry/contour_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/geometry/polygon.h"
#include "framework/geometry/ray_crossing.h"

namespace Archi_frame {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// How far beyond an edge its tests can reach: 1e-5 across a straight edge (the 5-digit test in
// a frame turned by a polar angle that the vertical band may have put off by 1e-5 over the
// edge's length), 1e-6 along it and across an arc, with room to spare, and more for coordinates
// so large that rounding to 6 digits is coarser than that.
double slack_of(double magnitude) { return 1e-4 + 1e-9 * magnitude; }

// std::min and std::max on values, NaN and signed zeros alike: kept in registers, where the
// references the standard ones return send each value through memory.
inline double lower(double a, double b) { return b < a ? b : a; }
inline double higher(double a, double b) { return a < b ? b : a; }

inline contour_index::box chord_box(const Archi_point& s, const Archi_point& f) {
  return {lower(s.x(), f.x()), lower(s.y(), f.y()), higher(s.x(), f.x()), higher(s.y(), f.y())};
}

// b widened by m and the slack of its size; a box that is not a number everywhere holds every
// point.
[[gnu::always_inline]] inline contour_index::box widened_by_slack(contour_index::box b, double m) {
  m += slack_of(std::fabs(b.x0) + std::fabs(b.y0) + std::fabs(b.x1) + std::fabs(b.y1));
  b = {b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m};
  // The sum is finite only when all four are (or overflows, and the four are looked at).
  if (!std::isfinite(b.x0 + b.y0 + b.x1 + b.y1) &&
      !(std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1)))
    b = {-infinity, -infinity, infinity, infinity};
  return b;
}

// reach_of of the straight edge from s to f.
[[gnu::always_inline]] inline contour_index::box chord_reach(const Archi_point& s,
                                                             const Archi_point& f) {
  return widened_by_slack(chord_box(s, f), 0);
}

}  // namespace

contour_index::box contour_index::reach_of(const Archi_arc_edge& e) {
  if (e.angle() == 0.0) return chord_reach(e.start_ref(), e.end_ref());
  box b = chord_box(e.start_ref(), e.end_ref());
  double m = 0;
  if (e.is_curved()) {
    // The arc's box takes in its extremes, where the crossing count cuts it; the sweep test,
    // at 5 digits, reaches 1e-5 of a turn beyond the ends.
    Archi_rect arc = e.bounding_box();
    b = {arc.min(0), arc.min(1), arc.max(0), arc.max(1)};
    m = 1e-4 * e.radius(true);
  }
  return widened_by_slack(b, m);
}

contour_index::box contour_index::chord_reach_of(const Archi_point& s, const Archi_point& f) {
  return chord_reach(s, f);
}

contour_index::box contour_index::reach_of(const Archi_polygon& p) {
  box b = p.index().extent();
  if (p.edge_count() == 0) {
    b = {infinity, infinity, -infinity, -infinity};
    for (int32_t i = 0; i < p.vertex_count(); ++i) {
      const Archi_point& v = p.get_vertex(i);
      b = {std::min(b.x0, v.x()), std::min(b.y0, v.y()), std::max(b.x1, v.x()),
           std::max(b.y1, v.y())};
    }
  }
  double m = 1e-3 + 1e-9 * (std::fabs(b.x0) + std::fabs(b.y0) + std::fabs(b.x1) + std::fabs(b.y1));
  b = {b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m};
  if (!(std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1)))
    b = {-infinity, -infinity, infinity, infinity};
  return b;
}

contour_index::contour_index(const Archi_path& contour, bool orientation_fails)
    : revision_(contour.revision()), orientation_fails_(orientation_fails) {
  int32_t n = contour.edge_count();
  // Written through a plain pointer, with no growth to check for: the running extent then stays
  // in registers.
  boxes_.resize(static_cast<size_t>(n));
  box* boxes = boxes_.data();
  const int32_t points = contour.point_count();
  double x0 = infinity, y0 = infinity, x1 = -infinity, y1 = -infinity;
  for (int32_t i = 0; i < n; ++i) {
    // A straight edge's box comes from its two points, without building the edge.
    const Archi_path_point& s = contour.point(i);
    const Archi_path_point& f = contour.point(i + 1 == points ? 0 : i + 1);
    box b = s.angle() == 0.0 ? chord_reach(s, f) : reach_of(contour.get_edge(i));
    boxes[i] = b;
    x0 = lower(x0, b.x0);
    y0 = lower(y0, b.y0);
    x1 = higher(x1, b.x1);
    y1 = higher(y1, b.y1);
  }
  all_ = {x0, y0, x1, y1};
  if (n == 0) return;
  // About one band per edge; fewer when long edges would be filed in too many bands.
  double height = all_.y1 - all_.y0;
  int32_t bands = std::isfinite(height) && height > 0 ? n : 1;
  // Each edge's first and last band, kept from the count that settles the bands.
  std::vector<int32_t> last(static_cast<size_t>(n));
  bands_of_.resize(static_cast<size_t>(n));
  for (;;) {
    bands_ = bands;
    band_height_ = bands > 1 ? height / bands : 1;
    size_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
      int32_t low = band_of(boxes_[i].y0), high = band_of(boxes_[i].y1);
      bands_of_[i] = low;
      last[i] = high;
      total += static_cast<size_t>(high - low + 1);
    }
    if (bands == 1 || total <= 8 * static_cast<size_t>(n) + 64) break;
    bands /= 2;
  }
  first_.assign(static_cast<size_t>(bands_) + 1, 0);
  // Through plain pointers: stores into the lists would otherwise make each step read the lists'
  // places again.
  int32_t* first = first_.data();
  const int32_t *from = bands_of_.data(), *to = last.data();
  // Each band's count, then its end; filled from the last edge back, each band's entries come out
  // ascending and its end comes down to its start, with no list of places of its own.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = from[i], high = to[i]; k <= high; ++k) ++first[k];
  for (int32_t k = 1; k < bands_; ++k) first[k] += first[k - 1];
  first[bands_] = first[bands_ - 1];
  entries_.resize(static_cast<size_t>(first[bands_]));
  int32_t* entries = entries_.data();
  for (int32_t i = n - 1; i >= 0; --i)
    for (int32_t k = from[i], high = to[i]; k <= high; ++k) entries[--first[k]] = i;
}

bool contour_index::on_contour(const Archi_path& contour, const Archi_point& p) const {
  if (outside(p)) return false;
  int32_t k = band_of(p.y());
  for (int32_t j = first_[k]; j < first_[k + 1]; ++j) {
    int32_t i = entries_[j];
    const box& b = boxes_[i];
    if (p.x() >= b.x0 && p.x() <= b.x1 && p.y() >= b.y0 && p.y() <= b.y1 &&
        contour.get_edge(i).contains(p, true, 6))
      return true;
  }
  return false;
}

bool contour_index::region_holds(const Archi_path& contour, const Archi_point& p) const {
  // Beyond the boxes the ray meets no edge, or (from their left) crosses every edge it meets.
  if (outside(p)) return false;
  int32_t k = band_of(p.y());
  int32_t crossings = 0;
  const int32_t points = contour.point_count();
  for (int32_t j = first_[k]; j < first_[k + 1]; ++j) {
    int32_t i = entries_[j];
    const box& b = boxes_[i];
    if (!(p.x() <= b.x1 && p.y() >= b.y0 && p.y() <= b.y1)) continue;
    const Archi_path_point& s = contour.point(i);
    if (s.angle() != 0.0) {
      crossings += ray_crossings(contour.get_edge(i), p);
      continue;
    }
    // ray_crossings of a straight edge, read from its two points without building the edge.
    const Archi_path_point& f = contour.point(i + 1 == points ? 0 : i + 1);
    if ((s.y() > p.y()) == (f.y() > p.y())) continue;
    double x = s.x() + (p.y() - s.y()) * (f.x() - s.x()) / (f.y() - s.y());
    if (x > p.x()) ++crossings;
  }
  return crossings % 2 == 1;
}

void contour_index::edges_near(const box& q, std::vector<int32_t>& out) const {
  double x0 = q.x0, y0 = q.y0, x1 = q.x1, y1 = q.y1;
  if (boxes_.empty() || x1 < all_.x0 || x0 > all_.x1 || y1 < all_.y0 || y0 > all_.y1) return;
  size_t from = out.size();
  int32_t k0 = band_of(y0), k1 = band_of(y1);
  for (int32_t k = k0; k <= k1; ++k)
    for (int32_t j = first_[k]; j < first_[k + 1]; ++j) {
      int32_t i = entries_[j];
      const box& b = boxes_[i];
      // Each edge once: from the first band it shares with the query.
      int32_t first = bands_of_[i];
      if ((first < k0 ? k0 : first) != k) continue;
      if (b.x1 >= x0 && b.x0 <= x1 && b.y1 >= y0 && b.y0 <= y1) out.push_back(i);
    }
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
}

}  // namespace Archi_frame
