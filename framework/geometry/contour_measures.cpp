#include "framework/geometry/contour_measures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/contour_run.h"
#include "framework/geometry/rect.h"

namespace Archi_frame {

namespace {

// The trapezoid of the chord from (ax, ay) to (bx, by) down to y0, added to the sum.
inline void add_trapezoid(double& sum, double ax, double ay, double bx, double by, double y0) {
  sum += (bx - ax) * ((ay + by) / 2 - y0);
}

// Adds the n values to the sum one after another, four a step.
inline void add_in_order(double& sum, const double* v, std::size_t n) {
  std::size_t e = 0;
  for (; e + 4 <= n; e += 4) {
    sum += v[e];
    sum += v[e + 1];
    sum += v[e + 2];
    sum += v[e + 3];
  }
  for (; e < n; ++e) sum += v[e];
}

// The box's corners as the edge's bounding_box stores them.
void take_box(contour_measures::arc& m, const Archi_rect& box) {
  const Archi_point low = box.min_corner(), high = box.max_corner();
  m.low[0] = low.x();
  m.low[1] = low.y();
  m.low[2] = low.z();
  m.high[0] = high.x();
  m.high[1] = high.y();
  m.high[2] = high.z();
}

}  // namespace

contour_measures::contour_measures(const Archi_path& contour, const contour_measures* earlier,
                                   bool for_area) {
  if (earlier) *this = *earlier;
  update(contour, for_area);
}

int32_t contour_measures::first_change(const Archi_path& contour, int32_t from, int32_t to,
                                       const point_bits* was) {
  const int32_t n = to - from;
  was += from;
  auto point = [&contour, from](int32_t i) -> const Archi_path_point& {
    return contour.point(from + i);
  };
  int32_t i = 0;
  // Eight points a step: a change is rare, and looked for again point by point below.
  for (; i + 8 <= n; i += 8) {
    bits_pair differ{0, 0};
    for (int32_t j = 0; j < 8; ++j) {
      const point_bits now = bits_of(point(i + j));
      differ |= (now.xy ^ was[i + j].xy) | (now.zs ^ was[i + j].zs);
    }
    if (differ[0] | differ[1]) break;
  }
  for (; i < n; ++i)
    if (differs(bits_of(point(i)), was[i])) break;
  return i;
}

void contour_measures::take_points(const Archi_path& contour, int32_t from, int32_t to) {
  points_.resize(static_cast<std::size_t>(contour.point_count()));
  measured_ = true;
  for (int32_t i = from; i < to; ++i)
    points_[static_cast<std::size_t>(i)] = bits_of(contour.point(i));
}

bool contour_measures::range_stays(const Archi_path& contour, int32_t from, int32_t to) {
  // The range is each end's first value of the lowest (highest) class in the order the run takes
  // them: a value strictly inside, before and after, never is one, so the range stays to the bit.
  // The top, the first of the highest, lies at the high end: it stays too. Each comparison fails
  // for a value that is not a number.
  const double lo = low_y_, hi = high_y_;
  for (int32_t i = from; i < to; ++i) {
    const Archi_path_point& p = contour.point(i);
    const double was = std::bit_cast<double>(points_[static_cast<std::size_t>(i)].xy[1]);
    const double y = p.y();
    if (p.angle() != 0.0 || !(lo < was && was < hi && lo < y && y < hi)) return false;
  }
  return true;
}

void contour_measures::measure_arc(arc& m, const double (&of)[7]) {
  // A new entry's sweep is 0, which no edge it is measured for has: its terms are worked out.
  if (std::bit_cast<uint64_t>(m.of[6]) != std::bit_cast<uint64_t>(of[6]))
    m.terms = Archi_arc_edge::terms_of(of[6]);
  std::copy(of, of + 7, m.of);
  Archi_arc_edge e({of[0], of[1], of[2]}, {of[3], of[4], of[5]}, of[6]);
  double length = 0.0, segment = 0.0, r = 0.0;
  Archi_point c;
  m.curved = e.measure_shape(m.terms, length, segment, c, r);
  m.length = length;
  m.segment_term = e.angle() > 0.0 ? -segment : segment;
  m.boxed = !m.curved;
  if (!m.curved) {
    // The box of a straight edge is its ends'.
    take_box(m, Archi_rect(e.start(), e.end()));
    m.reach_low = std::min(of[1], of[4]);
    m.reach_high = std::max(of[1], of[4]);
    if (!(of[1] == of[1] && of[4] == of[4])) m.reach_low = m.reach_high = of[1] + of[4];
    return;
  }
  m.centre[0] = c.x();
  m.centre[1] = c.y();
  m.centre[2] = c.z();
  m.radius = r;
  // An arc of a sweep from 0.01 to short of a half turn lies over its chord within its height
  // r (1 - cos(sweep / 2)), under r sweep^2 / 8, of it. Its box reaches no further from its ends
  // than that and what its corners take from the axes' verdicts in their bands (a polar angle
  // off by up to 1e-5 puts a corner at most 1e-5 r from the arc's end) and from the rounding of
  // the centre and radius, for a centre not far beyond the radius (its ends' angles then stand
  // in their true order). A value that is not a number makes both heights not numbers.
  const double sweep = m.terms.sweep;
  if (sweep >= 0.01 && sweep < 3.0 && std::fabs(c.x()) + std::fabs(c.y()) < 1e6 * r) {
    const double rise = r * sweep * sweep / 8 + 2e-5 * r + 1e-9 * std::fabs(c.y());
    const double any_nan = (of[1] - of[1]) + (of[4] - of[4]) + (rise - rise);
    m.reach_low = std::min(of[1], of[4]) - rise + any_nan;
    m.reach_high = std::max(of[1], of[4]) + rise + any_nan;
    return;
  }
  // Else every height the box takes in is one of these (the points left and right of the
  // centre are at its height).
  const double ys[5] = {of[1], of[4], c.y(), c.y() - r, c.y() + r};
  double lo = ys[0], hi = ys[0], any_nan = 0.0;
  for (double y : ys) {
    lo = y < lo ? y : lo;
    hi = y > hi ? y : hi;
    any_nan += y - y;
  }
  m.reach_low = lo + any_nan;
  m.reach_high = hi + any_nan;
}

void contour_measures::box_arcs() const {
  for (arc& m : arcs_)
    if (!m.boxed) box_arc(m);
  all_boxed_ = true;
}

void contour_measures::box_arc(arc& m) {
  const double* of = m.of;
  Archi_arc_edge e({of[0], of[1], of[2]}, {of[3], of[4], of[5]}, of[6]);
  take_box(m, e.box_about({m.centre[0], m.centre[1], m.centre[2]}, m.radius));
  m.boxed = true;
}

void contour_measures::measure_arcs(const Archi_path& contour) {
  const int32_t n = contour.point_count();
  std::size_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Archi_path_point& a = contour.point(i);
    if (a.angle() == 0.0) continue;
    const Archi_path_point& b = contour.point(i + 1 < n ? i + 1 : 0);
    const double of[7] = {a.x(), a.y(), a.z(), b.x(), b.y(), b.z(), a.angle()};
    // A new entry's edge is all zeros, which no edge with a sweep is.
    if (k == arcs_.size()) arcs_.push_back({});
    arc& m = arcs_[k++];
    m.edge = i;
    uint64_t differ = 0;
    for (int j = 0; j < 7; ++j)
      differ |= std::bit_cast<uint64_t>(m.of[j]) ^ std::bit_cast<uint64_t>(of[j]);
    if (differ == 0) continue;
    measure_arc(m, of);
    all_boxed_ &= m.boxed;
  }
  arcs_.resize(k);
  segment_terms_.resize(k);
  for (std::size_t j = 0; j < k; ++j)
    segment_terms_[j] = arcs_[j].curved ? arcs_[j].segment_term : -0.0;
}

int contour_measures::measure_moved_arcs(const Archi_path& contour, int32_t from, int32_t to) {
  const int32_t n = contour.point_count();
  const double lo = low_y_, hi = high_y_;
  // The edges on the points are from - 1 to to - 1: more than the contour has is no saving.
  if (to - from + 1 >= n) return 0;
  // Whether every height the run takes from them, before and after, lies strictly inside.
  bool inside = true;
  for (int32_t i = from; i < to; ++i) {
    const Archi_path_point& p = contour.point(i);
    const point_bits& was_bits = points_[static_cast<std::size_t>(i)];
    const double was = std::bit_cast<double>(was_bits.xy[1]);
    const double was_sweep = std::bit_cast<double>(was_bits.zs[1]);
    const double y = p.y();
    if ((p.angle() == 0.0) != (was_sweep == 0.0)) return 0;
    inside &= lo < was && was < hi && lo < y && y < hi;
  }
  auto within = [lo, hi](const arc& m) {
    return m.boxed ? lo < m.low[1] && m.high[1] < hi : lo < m.reach_low && m.reach_high < hi;
  };
  for (int32_t j = from - 1; j < to; ++j) {
    const int32_t i = j < 0 ? j + n : j;
    const Archi_path_point& a = contour.point(i);
    if (a.angle() == 0.0) continue;
    // Where every point has a sweep, arc i is edge i's.
    std::size_t at = static_cast<std::size_t>(i);
    if (!(at < arcs_.size() && arcs_[at].edge == i))
      at = static_cast<std::size_t>(
          std::lower_bound(arcs_.begin(), arcs_.end(), i,
                           [](const arc& m, int32_t edge) { return m.edge < edge; }) -
          arcs_.begin());
    if (at == arcs_.size() || arcs_[at].edge != i) return 0;
    arc& m = arcs_[at];
    const Archi_path_point& b = contour.point(i + 1 < n ? i + 1 : 0);
    const double of[7] = {a.x(), a.y(), a.z(), b.x(), b.y(), b.z(), a.angle()};
    uint64_t differ = 0;
    for (int k = 0; k < 7; ++k)
      differ |= std::bit_cast<uint64_t>(m.of[k]) ^ std::bit_cast<uint64_t>(of[k]);
    if (differ == 0) continue;
    inside &= within(m);
    measure_arc(m, of);
    segment_terms_[at] = m.curved ? m.segment_term : -0.0;
    // The box only when the heights it can take reach the range's ends.
    if (inside && !within(m)) box_arc(m);
    inside &= within(m);
    all_boxed_ &= m.boxed;
  }
  return inside ? 2 : 1;
}

void contour_measures::run_range(const Archi_path& contour) {
  if (!all_boxed_) box_arcs();
  height_run run;
  const arc* next = arcs_.data();
  run_contour(
      contour,
      [&next](const double*& low, const double*& high) {
        low = next->low;
        high = next->high;
        ++next;
      },
      run);
  low_y_ = run.y.lo;
  high_y_ = run.y.hi;
}

template <bool with_sum>
bool contour_measures::straight_pass(const Archi_path& contour, double y0) {
  // The range as run_contour grows it: the first two points start it, the third (the first end
  // taken in) puts it in order, every further edge takes in its end, and the last edge point 0.
  // Once in order, a value below the low end is not above the high one, so the two ends are
  // each a minimum or maximum that keeps the stored end when they compare equal or the value is
  // not a number (axis_run::take). A sweep of either zero is none; any other stops the pass.
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  const int32_t n = contour.point_count();
  const Archi_path_point& p0 = contour.point(0);
  const Archi_path_point& p1 = contour.point(1);
  uint64_t sweeps = bits(p0.angle()) | bits(p1.angle());
  int32_t top = p1.y() > p0.y() ? 1 : 0;
  double top_y = top ? p1.y() : p0.y();
  axis_run y{p0.y(), p1.y()};
  double sum = 0.0;
  if (with_sum) add_trapezoid(sum, p0.x(), p0.y(), p1.x(), p1.y(), y0);
  double ax = p1.x(), ay = p1.y();
  if (n > 2) {
    const Archi_path_point& b = contour.point(2);
    sweeps |= bits(b.angle());
    if (b.y() > top_y) {
      top = 2;
      top_y = b.y();
    }
    y.take_first(b.y());
    if (with_sum) add_trapezoid(sum, ax, ay, b.x(), b.y(), y0);
    ax = b.x();
    ay = b.y();
  }
  double lo = y.lo, hi = y.hi;
  for (int32_t i = 3; i < n; ++i) {
    const Archi_path_point& b = contour.point(i);
    const double bx = b.x(), by = b.y();
    sweeps |= bits(b.angle());
    if (by > top_y) {
      top = i;
      top_y = by;
    }
    lo = by < lo ? by : lo;
    hi = by > hi ? by : hi;
    if (with_sum) add_trapezoid(sum, ax, ay, bx, by, y0);
    ax = bx;
    ay = by;
  }
  if (sweeps << 1) return false;
  y.lo = lo;
  y.hi = hi;
  if (n == 2)
    y.take_first(p0.y());
  else
    y.take(p0.y());
  if (with_sum) add_trapezoid(sum, ax, ay, p0.x(), p0.y(), y0);
  arcs_.clear();
  segment_terms_.clear();
  all_boxed_ = true;
  top_ = top;
  low_y_ = y.lo;
  high_y_ = y.hi;
  if (with_sum) {
    sum_known_ = true;
    sum_y0_ = y0;
    sum_ = sum;
  }
  return true;
}

void contour_measures::update(const Archi_path& contour, bool for_area) {
  const int32_t n = contour.point_count();
  const bool same_count = measured_ && static_cast<std::size_t>(n) == points_.size();
  int32_t changed = 0, end = n;
  int32_t lo = 0, hi = 0;
  if (same_count && contour.handed_out_since(revision_, lo, hi)) {
    // Only the points handed out since can differ; the first of them that does is the change.
    if (lo == hi) {
      // Mostly one point: looked at here, without the loop's set-up.
      const Archi_path_point& p = contour.point(lo);
      point_bits& was = points_[static_cast<std::size_t>(lo)];
      const point_bits now = bits_of(p);
      if (!differs(now, was)) {
        revision_ = contour.revision();
        return;
      }
      if (moved_within(contour, lo, now, for_area)) return;
      changed = lo;
    } else {
      changed = lo + first_change(contour, lo, hi + 1, points_.data());
      if (changed > hi) changed = n;
    }
    end = hi + 1;
  } else if (same_count) {
    changed = first_change(contour, 0, n, points_.data());
  }
  revision_ = contour.revision();
  if (changed == n && same_count) return;
  orientation_ = 3;
  // The height the area was last asked for is most often the one it is asked for next: a change
  // of a contour seldom moves its lowest point.
  const bool with_sum = for_area && sum_known_;
  const double y0 = sum_y0_;
  if (same_count && n >= 2 && arcs_.empty() && range_stays(contour, changed, end)) {
    // Straight points moved within the height range: only the sum is worked out again, and only
    // when the area asks.
    take_points(contour, changed, end);
    sum_after_move(contour, changed, end, with_sum, y0);
    return;
  }
  if (same_count && n >= 2 && !arcs_.empty()) {
    // Points moved with their sweeps zero or not as they were: only the arcs on them are
    // measured again, and the range run again only when one of them reaches its ends.
    if (const int kept = measure_moved_arcs(contour, changed, end)) {
      take_points(contour, changed, end);
      if (kept == 1) run_range(contour);
      sum_after_move(contour, changed, end, with_sum, y0);
      return;
    }
  }
  take_points(contour, changed, end);
  sum_known_ = terms_known_ = false;
  low_y_ = high_y_ = 0;
  if (n >= 2 && arcs_.empty() &&
      (with_sum ? straight_pass<true>(contour, y0) : straight_pass<false>(contour, y0)))
    return;
  top_ = -1;
  measure_arcs(contour);
  if (n < 2) return;
  run_range(contour);
}

bool contour_measures::moved_within(const Archi_path& contour, int32_t k, const point_bits& now,
                                    bool for_area) {
  const Archi_path_point& p = contour.point(k);
  point_bits& was = points_[static_cast<std::size_t>(k)];
  const double y = p.y(), y_was = std::bit_cast<double>(was.xy[1]);
  if (!(arcs_.empty() && contour.point_count() >= 2 && p.angle() == 0.0 && low_y_ < y_was &&
        y_was < high_y_ && low_y_ < y && y < high_y_))
    return false;
  revision_ = contour.revision();
  orientation_ = 3;
  was = now;
  sum_after_move(contour, k, k + 1, for_area && sum_known_, sum_y0_);
  return true;
}

double contour_measures::sum_of_terms(const Archi_path& contour, double y0, int32_t from,
                                      int32_t to) const {
  const int32_t n = contour.point_count();
  const auto count = static_cast<std::size_t>(n);
  // Edge e's trapezoid down to y0, as it is added.
  auto chord_term = [&contour, n, y0](int32_t e) {
    const Archi_path_point& a = contour.point(e);
    const Archi_path_point& b = contour.point(e + 1 < n ? e + 1 : 0);
    return (b.x() - a.x()) * ((a.y() + b.y()) / 2 - y0);
  };
  double* terms = chord_terms_.data();
  if (terms_known_ && std::bit_cast<uint64_t>(y0) == std::bit_cast<uint64_t>(terms_y0_) &&
      chord_terms_.size() == count && to - from + 1 < n) {
    // The edges on the moved points are from - 1 to to - 1.
    if (to == from + 1) {
      terms[from == 0 ? n - 1 : from - 1] = chord_term(from == 0 ? n - 1 : from - 1);
      terms[from] = chord_term(from);
    } else if (from < to) {
      for (int32_t j = from - 1; j < to; ++j) {
        const int32_t e = j < 0 ? j + n : j;
        terms[e] = chord_term(e);
      }
    }
  } else {
    chord_terms_.resize(count);
    terms = chord_terms_.data();
    for (int32_t e = 0; e < n; ++e) terms[e] = chord_term(e);
    terms_known_ = true;
    terms_y0_ = y0;
  }
  // Edge by edge from edge 0, then the arcs' segments in order.
  double sum = 0.0;
  add_in_order(sum, terms, count);
  add_in_order(sum, segment_terms_.data(), segment_terms_.size());
  sum_known_ = true;
  sum_y0_ = y0;
  sum_ = sum;
  return sum;
}

}  // namespace Archi_frame
