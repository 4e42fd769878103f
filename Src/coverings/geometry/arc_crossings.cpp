/*
 * Finds where a circular arc meets a straight piece or another arc in plan, within the tolerance
 * eps. make_plan_arc derives centre, radius and start angle from two end points and a signed
 * sweep. Both crossing functions intersect the whole circles first, then keep the points that
 * on_arc accepts, and return how many of the two places in out they filled.
 */
#include "Src/coverings/geometry/arc_crossings.h"

#include <cmath>
#include <numbers>

namespace coverings {
namespace {

constexpr double two_pi = 2 * std::numbers::pi;

// Whether a point of the arc's circle lies on the arc, eps measured along the circle.
bool on_arc(const plan_arc& arc, const plan_point& p, double eps) {
  double a = std::atan2(p.y - arc.centre.y, p.x - arc.centre.x) - arc.start;
  // Measures the angle along the sweep: with start 0 and sweep -pi/2, a point at -pi/4 gives pi/4,
  // inside the span.
  if (arc.sweep < 0) a = -a;
  a = std::fmod(a, two_pi);
  if (a < 0) a += two_pi;
  const double slack = arc.radius > 0 ? eps / arc.radius : 0;
  const double span = std::fabs(arc.sweep);
  // The second test accepts a point just before the start, whose angle has wrapped to nearly
  // two_pi.
  return a <= span + slack || a >= two_pi - slack;
}

}  // namespace

bool make_plan_arc(const plan_point& begin, const plan_point& end, double sweep, plan_arc& arc) {
  arc = plan_arc{};
  arc.begin = begin;
  arc.end = end;
  plan_point c;
  if (!arc_centre(begin, end, sweep, c)) return false;
  arc.centre = c;
  arc.radius = plan_distance(c, begin);
  arc.start = std::atan2(begin.y - c.y, begin.x - c.x);
  arc.sweep = sweep;
  return true;
}

int32_t arc_piece_crossings(const plan_arc& arc, const plan_point& a, const plan_point& b,
                            double eps, plan_point out[2]) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (!(len > eps) || !(arc.radius > 0)) return 0;
  const double ux = dx / len, uy = dy / len;
  // The foot of the perpendicular from the centre, at t along the piece.
  const double t0 = (arc.centre.x - a.x) * ux + (arc.centre.y - a.y) * uy;
  const double fx = a.x + t0 * ux, fy = a.y + t0 * uy;
  const double h = std::sqrt((fx - arc.centre.x) * (fx - arc.centre.x) +
                             (fy - arc.centre.y) * (fy - arc.centre.y));
  if (h > arc.radius + eps) return 0;
  const double q = arc.radius * arc.radius - h * h;
  // A line passing outside the circle by up to eps makes q negative and counts as touching at the
  // foot.
  const double half = q > 0 ? std::sqrt(q) : 0;
  double ts[2] = {t0 - half, t0 + half};
  const int32_t candidates = half < eps ? 1 : 2;
  if (candidates == 1) ts[0] = t0;
  int32_t n = 0;
  for (int32_t i = 0; i < candidates; ++i) {
    const double t = ts[i];
    if (t < -eps || t > len + eps) continue;
    const plan_point p{a.x + t * ux, a.y + t * uy, 0};
    if (!on_arc(arc, p, eps)) continue;
    out[n++] = p;
  }
  return n;
}

int32_t arc_arc_crossings(const plan_arc& p, const plan_arc& q, double eps, plan_point out[2]) {
  const double dx = q.centre.x - p.centre.x, dy = q.centre.y - p.centre.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  // Arcs about nearly the same centre answer 0 even where they overlap, ahead of the divisions by
  // d.
  if (!(p.radius > 0) || !(q.radius > 0) || d < eps) return 0;
  if (d > p.radius + q.radius + eps || d < std::fabs(p.radius - q.radius) - eps) return 0;
  // Distance from p's centre to the line through both crossings: radii 5 and 5 with centres 6
  // apart give a = 3 and h = 4.
  const double a = (p.radius * p.radius - q.radius * q.radius + d * d) / (2 * d);
  const double hh = p.radius * p.radius - a * a;
  const double h = hh > 0 ? std::sqrt(hh) : 0;
  const double bx = p.centre.x + a * dx / d, by = p.centre.y + a * dy / d;
  const plan_point c[2] = {{bx + h * dy / d, by - h * dx / d, 0},
                           {bx - h * dy / d, by + h * dx / d, 0}};
  const int32_t candidates = h < eps ? 1 : 2;
  int32_t n = 0;
  for (int32_t i = 0; i < candidates; ++i) {
    const plan_point pt = candidates == 1 ? plan_point{bx, by, 0} : c[i];
    if (on_arc(p, pt, eps) && on_arc(q, pt, eps)) out[n++] = pt;
  }
  return n;
}

}  // namespace coverings
