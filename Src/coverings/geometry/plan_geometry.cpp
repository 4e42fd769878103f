/*
 * Works out plane geometry for points, segments, arcs and contours, and reads, builds and
 * reorients polygons kept in host memory handles. An arc travels as two end points and a signed
 * sweep; arc_centre recovers its centre, and the intersection, area, bounds and point-generating
 * functions build on that. memo_polygon gives range-checked access to the handle records, and the
 * contour and bounds functions walk a polygon through it. Nothing is kept between calls except
 * what sits in the caller's handles. Direction matters throughout: arc_bounds takes a
 * counter-clockwise arc, so a caller holding a negative sweep swaps the ends first.
 */
#include "Src/coverings/geometry/plan_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "host/covering_records.h"
#include "host/element_records.h"

namespace coverings {
namespace {

constexpr double pi = std::numbers::pi;
namespace pc = host::polygon_coord;
namespace pa = host::polygon_arc;

// Counts whole entries, a partial one at the end being dropped by the division. A null handle, or
// one whose block pointer is null, counts as empty, which lets the range checks of memo_polygon
// reject every index.
int64_t entries_of(HostHandle h, std::size_t entry) {
  if (!h || !*h) return 0;
  const int64_t bytes = BMGetHandleSize(h);
  return bytes > 0 ? bytes / int64_t(entry) : 0;
}

// The handle is copied out bytewise, so the offset needs no alignment. A null memo gives a null
// handle, which later reads as an empty list.
HostHandle memo_handle(const void* memo, std::size_t offset) {
  HostHandle h = nullptr;
  if (memo) std::memcpy(&h, static_cast<const unsigned char*>(memo) + offset, sizeof h);
  return h;
}

// Restores the lock state of a handle on every way out.
class handle_lock {
 public:
  explicit handle_lock(HostHandle h) : h_(h) {
    if (h_) BMModifyHandleState(h_, 1, 0);
  }
  ~handle_lock() {
    if (h_) BMModifyHandleState(h_, 3, 0);
  }
  // A copy would run the destructor's release a second time on the same handle, so copying is
  // ruled out.
  handle_lock(const handle_lock&) = delete;
  handle_lock& operator=(const handle_lock&) = delete;

 private:
  HostHandle h_;
};

plan_point minus(const plan_point& a, const plan_point& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Compares each axis separately and ignores z, so the tolerance is a square of half-width 1e-6,
// not a circle.
bool near_2d(const plan_point& p, const plan_point& q) {
  return std::fabs(p.x - q.x) < 1e-6 && std::fabs(p.y - q.y) < 1e-6;
}

void take_in(plan_box& box, double x, double y) {
  box.xmin = std::min(box.xmin, x);
  box.xmax = std::max(box.xmax, x);
  box.ymin = std::min(box.ymin, y);
  box.ymax = std::max(box.ymax, y);
}

// Quadrants are numbered 1 to 4 counter-clockwise. A point on an axis goes to one neighbour: 0
// degrees counts as 4, 90 as 2, 180 and 270 as 3. arc_bounds tolerates this, since the extreme it
// may then add is the end point itself.
int quadrant(const plan_point& p, const plan_point& c) {
  const double dx = p.x - c.x, dy = p.y - c.y;
  if (dy > 0) return dx > 0 ? 1 : 2;
  return dx > 0 ? 4 : 3;
}

// Cohen-Sutherland outcode.
int outcode(const plan_point& p, double xmin, double xmax, double ymin, double ymax) {
  // Bits: 1 left, 2 right, 8 below, 4 above. The comparisons are strict, so a point on the border
  // has code 0 and counts as inside.
  int code = 0;
  if (p.x < xmin)
    code |= 1;
  else if (p.x > xmax)
    code |= 2;
  if (p.y < ymin)
    code |= 8;
  else if (p.y > ymax)
    code |= 4;
  return code;
}

}  // namespace

double safe_atan2(double y, double x) {
  if (std::fabs(y) < 1e-5 && std::fabs(x) < 1e-5) return 0;
  return std::atan2(y, x);
}

bool arc_centre(const plan_point& p0, const plan_point& p1, double sweep, plan_point& centre) {
  if (std::fabs(sweep) < 1e-5) {
    // Only x and y are reset; z stays as the caller passed it.
    centre = {0, 0, centre.z};
    return false;
  }
  if (std::fabs(std::fabs(sweep) - pi) < 1e-5) {
    centre.x = (p0.x + p1.x) / 2;
    centre.y = (p0.y + p1.y) / 2;
    return true;
  }
  // The centre lies on the chord's perpendicular bisector, at half the chord times cot(sweep / 2)
  // to the left of p0-p1. Example: (1, 0) to (0, 1) with sweep pi / 2 gives t = 1 and the centre
  // (0, 0). Beyond a half turn t changes sign, which moves the centre to the other side of the
  // chord.
  const double t = 1 / std::tan(sweep / 2);
  centre.x = ((p0.x + p1.x) - (p1.y - p0.y) * t) / 2;
  centre.y = ((p0.y + p1.y) + (p1.x - p0.x) * t) / 2;
  return true;
}

double plan_distance(const plan_point& p, const plan_point& q) {
  const double dx = p.x - q.x, dy = p.y - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

double plan_length(double a, double b) { return std::sqrt(a * a + b * b); }

void vector_between(plan_point& v, const plan_point& from, const plan_point& to) {
  v = minus(to, from);
}

double dot_product(const plan_point& u, const plan_point& v) {
  return u.x * v.x + u.y * v.y + u.z * v.z;
}

// The new vector is complete before it is assigned, so v and u may be the same object.
double normalise(const plan_point& v, plan_point& u) {
  const double squared = dot_product(v, v);
  if (squared < 1e-20) return 0;
  const double length = std::sqrt(squared);
  u = {v.x / length, v.y / length, v.z / length};
  return length;
}

double angle_between(const plan_point& u, const plan_point& v) {
  plan_point a = u, b = v;
  normalise(u, a);
  normalise(v, b);
  const double dot = dot_product(a, b);
  // Rounding can carry the product of two unit vectors just past 1 or -1, where acos would give
  // NaN; both ends are therefore answered directly.
  if (dot >= 1) return 0;
  if (dot <= -1) return pi;
  return std::acos(dot);
}

// The cross product is taken from the vectors as given, not normalised, so its tolerance depends
// on their lengths. Exactly opposite vectors give +pi.
double signed_angle(const plan_point& u, const plan_point& v) {
  const double a = angle_between(u, v);
  return u.x * v.y - u.y * v.x < -1e-6 ? -a : a;
}

// The larger the sweep, the sooner a negative angle is taken as a long positive turn. With sweep 3
// pi / 2 the limit is -pi / 4, so -pi / 2 becomes 3 pi / 2; with sweep pi the limit is -pi / 2 and
// -pi / 4 stays negative.
double sweep_angle(const plan_point& u, const plan_point& v, double sweep) {
  const double a = signed_angle(u, v);
  if (a < 0 && a < -(pi - sweep / 2)) return a + 2 * pi;
  return a;
}

int32_t junction_angles(const plan_point& u0, const plan_point& u1, const plan_point& w0,
                        const plan_point& w1, double& first, double& second) {
  constexpr double degrees = 180 / pi;
  // This comes to 90 plus half the angle between u0 and w0. Directions that agree give 90 and 0; a
  // right angle at both pairs gives 135 and 45.
  first = 180 - (pi - angle_between(u0, w0)) / 2 * degrees;
  second = angle_between(u1, w1) / 2 * degrees;
  return 0;
}

// The expression is the length of ab times the distance of p from the line, so the tolerance
// tightens as ab grows: for a length of 10 it accepts about 1e-7. The line is unbounded; p may lie
// beyond a or b.
bool point_on_line(const plan_point& a, const plan_point& b, const plan_point& p) {
  return std::fabs((a.y - b.y) * p.x - (a.x - b.x) * p.y + a.x * b.y - b.x * a.y) < 1e-6;
}

// Expects x0 <= x1 and y0 <= y1, so callers sort the corners with min and max first. The box is
// widened by 1e-6 on every side.
bool point_in_box(const plan_point& p, double x0, double x1, double y0, double y1) {
  return x0 - 1e-6 < p.x && p.x < x1 + 1e-6 && y0 - 1e-6 < p.y && p.y < y1 + 1e-6;
}

bool points_equal_3d(const plan_point& p, const plan_point& q) {
  return std::fabs(p.x - q.x) < 1e-6 && std::fabs(p.y - q.y) < 1e-6 && std::fabs(p.z - q.z) < 1e-6;
}

bool is_redundant_point(const plan_point& a, const plan_point& p, const plan_point& b,
                        bool line_test) {
  if (near_2d(p, a)) return true;
  if (!line_test) return false;
  if (std::fabs(p.x - a.x) < 1e-6 && std::fabs(p.x - b.x) < 1e-6) return true;
  if (std::fabs(p.y - a.y) < 1e-6 && std::fabs(p.y - b.y) < 1e-6) return true;
  const double dx = p.x - a.x, dy = p.y - a.y;
  // Interpolates along the axis on which p is farther from a. If a and b coincide on that axis,
  // the division gives infinity or NaN, the comparison fails and p is kept.
  if (std::fabs(dx) > std::fabs(dy))
    return std::fabs(p.y - (a.y + (b.y - a.y) * dx / (b.x - a.x))) < 0.0005;
  return std::fabs(p.x - (a.x + dy * (b.x - a.x) / (b.y - a.y))) < 0.0005;
}

bool segment_intersection(const plan_point& a, const plan_point& b, const plan_point& c,
                          const plan_point& d, plan_point& point) {
  point.x = 0;
  point.y = 0;
  plan_point d1 = minus(b, a), d2 = minus(d, c);
  const double s1 = std::fabs(d1.x) + std::fabs(d1.y);
  if (s1 < 1e-6) return false;
  const double s2 = std::fabs(d2.x) + std::fabs(d2.y);
  if (s2 < 1e-6) return false;
  // Scaling by |dx| + |dy| makes the determinant depend on direction and not on segment length, so
  // one threshold for parallel lines serves short and long segments alike.
  d1 = {d1.x / s1, d1.y / s1, 0};
  d2 = {d2.x / s2, d2.y / s2, 0};
  const double det = d1.x * d2.y - d2.x * d1.y;
  if (std::fabs(det) < 1e-6) return false;
  const double e1 = a.x * d1.y - d1.x * a.y;
  const double e2 = c.x * d2.y - d2.x * c.y;
  // Cramer's rule on the two line equations. For (0,0)-(2,2) and (0,2)-(2,0): det = -0.5, e1 = 0
  // and e2 = -1, which gives (1, 1).
  point.x = (e1 * (-d2.x) - e2 * (-d1.x)) / det;
  point.y = (d1.y * e2 - d2.y * e1) / det;
  // The point is already written here, so when the boxes reject it the caller gets false together
  // with the crossing of the extended lines.
  return point_in_box(point, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                      std::max(a.y, b.y)) &&
         point_in_box(point, std::min(c.x, d.x), std::max(c.x, d.x), std::min(c.y, d.y),
                      std::max(c.y, d.y));
}

bool arc_segment_intersection(const plan_point& p0, const plan_point& p1, double sweep,
                              const plan_point& a, const plan_point& b, plan_point& point) {
  point.x = 0;
  point.y = 0;
  const plan_point ab = minus(b, a);
  const double length = plan_length(ab.x, ab.y);
  if (length < 1e-6) return false;
  const plan_point u{ab.x / length, ab.y / length, 0};
  plan_point c;
  arc_centre(p0, p1, sweep, c);
  const double r = plan_distance(p0, c);
  const double along = (c.x - a.x) * u.x + (c.y - a.y) * u.y;
  // f is the foot of the perpendicular from the centre to the line ab. The circle meets the line
  // at distance s on either side of f, where s is half the chord.
  const plan_point f{a.x + along * u.x, a.y + along * u.y, 0};
  const double h = plan_distance(f, c);
  if (h > r + 1e-6) return false;
  const double rest = r * r - h * h;
  // h may exceed r by up to 1e-6, making rest slightly negative. Treating small values as 0 keeps
  // sqrt valid and turns a near touch into the single point f.
  const double s = rest < 1e-6 ? 0 : std::sqrt(rest);
  const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  auto usable = [&](const plan_point& q) {
    return point_in_box(q, x0, x1, y0, y1) && !near_2d(q, a) && !near_2d(q, b);
  };
  // The crossing farther along from a to b is tried first, and the nearer one only when that lies
  // off the segment or on one of its ends.
  plan_point q{f.x + s * u.x, f.y + s * u.y, 0};
  if (!usable(q)) {
    q = {f.x - s * u.x, f.y - s * u.y, 0};
    if (!usable(q)) return false;
  }
  point.x = q.x;
  point.y = q.y;
  double a0 = safe_atan2(p0.y - c.y, p0.x - c.x);
  double a1 = safe_atan2(p1.y - c.y, p1.x - c.x);
  // After the swap the arc runs counter-clockwise from a0 to a1 whatever the sign of the sweep.
  if (sweep < 0) std::swap(a0, a1);
  const double aq = safe_atan2(q.y - c.y, q.x - c.x);
  // If a1 is not above a0, the arc crosses the jump of atan2 at pi, and the point may lie on
  // either side of it. With a0 = 3 and a1 = -3, an angle of 3.1 is accepted and 0 is not.
  if (a1 > a0) {
    if (a0 - 1e-6 < aq && aq < a1 + 1e-6) return true;
  } else if (aq > a0 - 1e-6 || aq < a1 + 1e-6) {
    return true;
  }
  // Catches an arc end and a crossing in the same direction when one angle reads near pi and the
  // other near -pi.
  return std::fabs(2 * pi - std::fabs(a0 - aq)) < 1e-6 ||
         std::fabs(2 * pi - std::fabs(aq - a1)) < 1e-6;
}

// ---------------------------------------------------------------- the memo's polygon

memo_polygon::memo_polygon(HostHandle coords, HostHandle ends, HostHandle arcs)
    : coords_(coords),
      ends_(ends),
      arcs_(arcs),
      coord_entries_(entries_of(coords, pc::size)),
      end_entries_(entries_of(ends, sizeof(int32_t))),
      arc_entries_(entries_of(arcs, pa::size)) {}

// The entry counts are taken once, at construction. After a handle is resized, a new memo_polygon
// is needed for the range checks to hold.
memo_polygon::memo_polygon(const void* memo)
    : memo_polygon(memo_handle(memo, host::element_memo::coords::offset),
                   memo_handle(memo, host::element_memo::contour_ends::offset),
                   memo_handle(memo, host::element_memo::arcs::offset)) {}

bool memo_polygon::coord(int64_t i, plan_point& p) const {
  if (i < 0 || i >= coord_entries_) return false;
  // The handle is dereferenced on every call, so no block address is kept from one call to the
  // next. On failure p is left untouched.
  const char* at = *coords_ + i * int64_t(pc::size);
  p.x = host::read<pc::x>(at);
  p.y = host::read<pc::y>(at);
  p.z = 0;
  return true;
}

bool memo_polygon::set_coord(int64_t i, const plan_point& p) {
  if (i < 0 || i >= coord_entries_) return false;
  char* at = *coords_ + i * int64_t(pc::size);
  host::write<pc::x>(at, p.x);
  host::write<pc::y>(at, p.y);
  return true;
}

bool memo_polygon::contour_end(int64_t k, int32_t& value) const {
  if (k < 0 || k >= end_entries_) return false;
  std::memcpy(&value, *ends_ + k * int64_t(sizeof(int32_t)), sizeof value);
  return true;
}

bool memo_polygon::arc(int64_t i, int32_t& begin, int32_t& end, double& sweep) const {
  if (i < 0 || i >= arc_entries_) return false;
  const char* at = *arcs_ + i * int64_t(pa::size);
  begin = host::read<pa::begin>(at);
  end = host::read<pa::end>(at);
  sweep = host::read<pa::sweep>(at);
  return true;
}

bool memo_polygon::set_arc(int64_t i, int32_t begin, int32_t end, double sweep) {
  if (i < 0 || i >= arc_entries_) return false;
  char* at = *arcs_ + i * int64_t(pa::size);
  host::write<pa::begin>(at, begin);
  host::write<pa::end>(at, end);
  host::write<pa::sweep>(at, sweep);
  return true;
}

bool contour_is_counter_clockwise(int32_t k, const memo_polygon& polygon, int32_t arc_count,
                                  bool closed) {
  int32_t before = 0, last = 0;
  if (!polygon.contour_end(k, before) || !polygon.contour_end(int64_t(k) + 1, last)) return false;
  const int64_t first = int64_t(before) + 1;
  // Unusable contour numbers answer false, the same as a clockwise contour, so a caller that acts
  // on false must check the range itself.
  if (first < 1 || last < first || last >= polygon.coord_entries()) return false;
  double area = 0;
  for (int64_t i = first; i < last; ++i) {
    plan_point p, q;
    polygon.coord(i, p);
    polygon.coord(i + 1, q);
    // Sums twice the signed area, positive counter-clockwise. The unit square from (0,0) through
    // (1,0), (1,1) and (0,1) adds 2 on its right side and 0 on the others.
    area += (q.y - p.y) * (p.x + q.x);
  }
  if (!closed) {
    plan_point p, q;
    polygon.coord(last, p);
    polygon.coord(first, q);
    area += (q.y - p.y) * (p.x + q.x);
  }
  // The segment of each arc that begins on one of the contour's edges.
  const int64_t arcs = std::min<int64_t>(std::max(arc_count, 0), polygon.arc_entries());
  // With the closed flag the last point starts no edge, so an arc beginning there is not counted.
  const int64_t last_edge = closed ? last - 1 : last;
  for (int64_t a = 0; a < arcs; ++a) {
    int32_t b = 0, e = 0;
    double sweep = 0;
    polygon.arc(a, b, e, sweep);
    if (b < first || b > last_edge) continue;
    plan_point p, q, c;
    if (!polygon.coord(b, p) || !polygon.coord(e, q)) continue;
    arc_centre(p, q, sweep, c);
    const double r = plan_distance(c, p);
    // Twice the area between chord and arc, matching the doubled sum above. A negative sweep makes
    // the term negative, so an arc bulging inwards reduces the area of a counter-clockwise
    // contour.
    area += (sweep - std::sin(sweep)) * r * r;
  }
  return area > 0;
}

void orient_contours(int32_t contour_count, int32_t arc_count, void* memo) {
  memo_polygon polygon(memo);
  const HostHandle coords = memo_handle(memo, host::element_memo::coords::offset);
  const HostHandle ends = memo_handle(memo, host::element_memo::contour_ends::offset);
  const HostHandle arcs = memo_handle(memo, host::element_memo::arcs::offset);
  handle_lock lock_coords(coords), lock_ends(ends), lock_arcs(arcs);
  // Entry 0 of the ends belongs to no contour, hence one less. With no ends handle the limit is -1
  // and the loop does not run.
  const int64_t contours = std::min<int64_t>(contour_count, polygon.end_entries() - 1);
  const int64_t arc_records = std::min<int64_t>(std::max(arc_count, 0), polygon.arc_entries());
  for (int64_t k = 0; k < contours; ++k) {
    int32_t before = 0, last = 0;
    polygon.contour_end(k, before);
    polygon.contour_end(k + 1, last);
    const int64_t first = int64_t(before) + 1, n = int64_t(last) - before;
    // Tested before the direction, because contour_is_counter_clockwise also answers false for bad
    // numbers and would then set off a reversal outside the coordinates.
    if (first < 1 || n < 1 || first + n > polygon.coord_entries()) continue;
    if (contour_is_counter_clockwise(int32_t(k), polygon, arc_count, true)) continue;
    // Swaps from both ends inwards; with an odd n the middle point stays. A closing point equal to
    // the first remains equal to it after the reversal.
    for (int64_t j = 0; j < n / 2; ++j) {
      plan_point p, q;
      polygon.coord(first + j, p);
      polygon.coord(first + n - 1 - j, q);
      polygon.set_coord(first + j, q);
      polygon.set_coord(first + n - 1 - j, p);
    }
    for (int64_t a = 0; a < arc_records; ++a) {
      int32_t b = 0, e = 0;
      double sweep = 0;
      polygon.arc(a, b, e, sweep);
      if (b < first || b > first + n - 1) continue;
      // Point i moves to 2 * first + n - 1 - i, and the old end becomes the new begin. With first
      // = 1 and n = 5, an arc from 2 to 3 becomes one from 3 to 4. The negated sweep keeps its
      // bulge on the same side of the plan.
      polygon.set_arc(a, int32_t(2 * first - e + n - 1), int32_t(2 * first - b + n - 1), -sweep);
    }
  }
}

void arc_bounds(const plan_point& s, const plan_point& e, const plan_point& c, plan_box& box) {
  const double r = plan_distance(s, c);
  box = {std::min(s.x, e.x), std::max(s.x, e.x), std::min(s.y, e.y), std::max(s.y, e.y)};
  const int qs = quadrant(s, c), qe = quadrant(e, c);
  // With both ends in one quadrant, the arc is either short or nearly a full turn. A negative
  // cross product puts e clockwise of s, as with s at 60 and e at 30 degrees, so the arc passes
  // all four extremes.
  const bool all_round = qs == qe && (e.y - c.y) * (s.x - c.x) - (e.x - c.x) * (s.y - c.y) < 0;
  // Leaving quadrant q counter-clockwise passes 90, 180, 270 or 0 degrees.
  auto pass = [&](int q) {
    switch (q) {
      case 1:
        box.ymax = std::max(box.ymax, c.y + r);
        break;
      case 2:
        box.xmin = std::min(box.xmin, c.x - r);
        break;
      case 3:
        box.ymin = std::min(box.ymin, c.y - r);
        break;
      default:
        box.xmax = std::max(box.xmax, c.x + r);
        break;
    }
  };
  if (all_round) {
    for (int q = 1; q <= 4; ++q) pass(q);
    return;
  }
  // From 30 to 200 degrees the quadrants are 1 and 3, so the top and left extremes are added. The
  // step q % 4 + 1 leads from 4 back to 1.
  for (int q = qs; q != qe; q = q % 4 + 1) pass(q);
}

void polygon_bounds(int32_t count, const memo_polygon& polygon, int32_t arc_count, plan_box& box) {
  plan_point p;
  box = {};
  // Numbering starts at 1, so without a first point the box stays all zero.
  if (!polygon.coord(1, p)) return;
  box = {p.x, p.x, p.y, p.y};
  const int64_t points = std::min<int64_t>(count, polygon.coord_entries() - 1);
  for (int64_t i = 2; i <= points; ++i) {
    polygon.coord(i, p);
    take_in(box, p.x, p.y);
  }
  const int64_t arcs = std::min<int64_t>(std::max(arc_count, 0), polygon.arc_entries());
  for (int64_t a = 0; a < arcs; ++a) {
    int32_t i = 0, j = 0;
    double sweep = 0;
    polygon.arc(a, i, j, sweep);
    plan_point s, e, c;
    if (!polygon.coord(i, s) || !polygon.coord(j, e)) continue;
    // A straight edge has no centre: its ends are in the box already.
    if (!arc_centre(s, e, sweep, c)) continue;
    // The centre is computed with the original order and sign; only then are the ends swapped to
    // give arc_bounds its counter-clockwise arc.
    if (sweep < 0) std::swap(s, e);
    plan_box arc_box;
    arc_bounds(s, e, c, arc_box);
    take_in(box, arc_box.xmin, arc_box.ymin);
    take_in(box, arc_box.xmax, arc_box.ymax);
  }
}

bool make_polygon_memo(int32_t n, HostHandle coords, int32_t arc_count, HostHandle arcs,
                       void* memo) {
  // Cleared before the first check, so each failure return leaves null handles. The memo must have
  // room for element_memo::size bytes.
  std::memset(memo, 0, host::element_memo::size);
  if (n < 0 || arc_count < 0) return false;
  HostHandle ends = BMAllocateHandle(int32_t(2 * sizeof(int32_t)), 2, 0);
  // One entry more than n, because entry 0 is unused.
  HostHandle points = BMAllocateHandle(int32_t((int64_t(n) + 1) * int64_t(pc::size)), 2, 0);
  HostHandle arc_list = BMAllocateHandle(int32_t(int64_t(arc_count) * int64_t(pa::size)), 2, 0);
  // The three requests are made before any is tested, so those that succeeded have to be released
  // here.
  if (!ends || !points || !arc_list) {
    if (ends) BMKillHandle(&ends);
    if (points) BMKillHandle(&points);
    if (arc_list) BMKillHandle(&arc_list);
    return false;
  }
  const int32_t end_values[2] = {0, n};
  std::memcpy(*ends, end_values, sizeof end_values);
  // Entry 0 is not counted. A missing handle gives -1, which the test below keeps away from
  // memcpy.
  const int64_t held_points = entries_of(coords, pc::size) - 1;
  const int64_t copied_points = std::min<int64_t>(n, held_points);
  if (copied_points > 0)
    std::memcpy(*points + pc::size, *coords + pc::size, std::size_t(copied_points) * pc::size);
  const int64_t copied_arcs = std::min<int64_t>(arc_count, entries_of(arcs, pa::size));
  if (copied_arcs > 0) std::memcpy(*arc_list, *arcs, std::size_t(copied_arcs) * pa::size);
  auto* bytes = static_cast<unsigned char*>(memo);
  // The memo receives the new handles; those passed in were only copied from and stay with the
  // caller.
  host::write<host::element_memo::coords>(bytes, points);
  host::write<host::element_memo::contour_ends>(bytes, ends);
  host::write<host::element_memo::arcs>(bytes, arc_list);
  return true;
}

double arc_segment_count(double radius) {
  if (radius < 1e-6) return 36;
  // Finer steps for larger circles: radius 1 gives about 62.96, cut to 62. Radius 0.1 gives about
  // 20 and is raised to 36; radius 1000 gives nearly 2000 and is held at 1440.
  const double n = 2 * pi / std::acos(radius / (radius + 0.005));
  return std::trunc(std::clamp(n, 36.0, 1440.0));
}

// The buffer needs room for arc_points_capacity points. The point e is not added as such, so a
// caller that wants it in the list appends it.
void arc_points(int32_t& count, plan_point* buffer, const plan_point& s, const plan_point& e,
                double sweep) {
  plan_point c;
  arc_centre(s, e, sweep, c);
  const double r = plan_distance(s, c);
  const auto n = int64_t(arc_segment_count(r));
  const double delta = 2 * pi / double(n);
  // Places the corners evenly about the downward direction, where a side touches the circle. With
  // 36 sides delta is 10 degrees and corner 0 lies at -85. Dividing by cos(delta / 2) puts the
  // corners outside the circle so that the sides are tangent to it.
  const double phi0 = (delta - pi) / 2;
  const double corner_radius = r / std::cos(delta / 2);
  auto step_of = [&](const plan_point& p) {
    // Gives the number of the last corner at or before p, counting counter-clockwise from corner
    // 0; the added turn keeps it from going negative.
    double a = safe_atan2(p.y - c.y, p.x - c.x) - phi0;
    if (a < 0) a += 2 * pi;
    return int64_t(a / delta);
  };
  const int64_t ks = step_of(s), ke = step_of(e);
  auto corner = [&](int64_t j) {
    const double a = double(j) * delta + phi0;
    return plan_point{c.x + corner_radius * std::cos(a), c.y + corner_radius * std::sin(a), 0};
  };
  int32_t kept = 0;
  buffer[kept++] = {s.x, s.y, 0};
  int64_t m = 0;
  if (sweep > 0) {
    // Takes corners ks + 1 to ke. With 36 sides and an arc from 0 to 90 degrees, ks = 8 and ke =
    // 17, giving nine corners at 5, 15 and so on up to 85 degrees.
    m = ke - ks + (ke < ks ? n : 0);
    // Start and end in one step of an arc of more than half a turn: every corner lies between.
    if (m == 0 && sweep > pi) m = n;
    int64_t j = ks;
    for (int64_t i = 0; i < m && kept < arc_points_capacity; ++i) {
      j = j + 1 == n ? 0 : j + 1;
      const plan_point p = corner(j);
      if (i == 0 && near_2d(p, s)) continue;
      buffer[kept++] = p;
    }
  } else {
    m = ks - ke + (ks < ke ? n : 0);
    if (m == 0 && sweep < -pi) m = n;
    // Clockwise the corners run from ks down to ke + 1. Corner 0 is written as n, the same
    // direction one turn on, which lets the countdown wrap.
    int64_t j = ks == 0 ? n : ks;
    for (int64_t i = 0; i < m && kept < arc_points_capacity; ++i) {
      const plan_point p = corner(j);
      j = j - 1 == 0 ? n : j - 1;
      if (i == 0 && near_2d(p, s)) continue;
      buffer[kept++] = p;
    }
  }
  // A last corner that falls on e is dropped, while the start point is kept even when it coincides
  // with e.
  if (kept > 1 && near_2d(buffer[kept - 1], e)) --kept;
  count = kept;
}

bool clip_segment(plan_point& p0, plan_point& p1, double xmin, double xmax, double ymin,
                  double ymax) {
  int c0 = outcode(p0, xmin, xmax, ymin, ymax), c1 = outcode(p1, xmin, xmax, ymin, ymax);
  while (c0 || c1) {
    // A shared bit means both ends lie beyond the same border, so nothing can be inside. The
    // points may already have been moved by then.
    if (c0 & c1) return false;
    const bool first = c0 != 0;
    const int code = first ? c0 : c1;
    plan_point moved;
    // With no shared bit the other end is not beyond this border, so the two x values differ and
    // the division is defined; the same holds for y below. In a box from 0 to 10, (-5, 0)-(5, 10)
    // has its first point moved to (0, 5).
    if (code & (1 | 2)) {
      moved.x = code & 1 ? xmin : xmax;
      moved.y = p0.y + (moved.x - p0.x) * (p1.y - p0.y) / (p1.x - p0.x);
    } else {
      moved.y = code & 8 ? ymin : ymax;
      moved.x = p0.x + (moved.y - p0.y) * (p1.x - p0.x) / (p1.y - p0.y);
    }
    if (first) {
      p0.x = moved.x;
      p0.y = moved.y;
      c0 = outcode(p0, xmin, xmax, ymin, ymax);
    } else {
      p1.x = moved.x;
      p1.y = moved.y;
      c1 = outcode(p1, xmin, xmax, ymin, ymax);
    }
  }
  // Rejects a remainder lying on a vertical border, such as (0, 2)-(0, 8) in a box from 0 to 10,
  // and also a single point touching it. The next test does the same for horizontal borders.
  if (std::fabs(p0.x - p1.x) < 1e-6 &&
      (std::fabs(p0.x - xmin) < 1e-6 || std::fabs(p0.x - xmax) < 1e-6))
    return false;
  if (std::fabs(p0.y - p1.y) < 1e-6 &&
      (std::fabs(p0.y - ymin) < 1e-6 || std::fabs(p0.y - ymax) < 1e-6))
    return false;
  return true;
}

}  // namespace coverings
