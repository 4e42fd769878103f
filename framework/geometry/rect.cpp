/*
 * Box arithmetic on two stored corners that may come in either order. The measures sort each axis
 * as they read it, and the point test does the same for x and y. Including a point or box and
 * taking a union leave the box itself ordered. Shifting, transforming and growing for a rotation
 * move the corners just as they stand.
 */
#include "framework/geometry/rect.h"

#include <algorithm>
#include <cmath>

#include "framework/geometry/matrix.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {

double Archi_rect::min(Archi_axis a) const {
  if (a > 2u) return 0.0;
  return std::min(min_[a], max_[a]);
}

double Archi_rect::max(Archi_axis a) const {
  if (a > 2u) return 0.0;
  return std::max(min_[a], max_[a]);
}

double Archi_rect::extent(Archi_axis a) const {
  if (a > 2u) return 0.0;
  return std::fabs(max_[a] - min_[a]);
}

bool Archi_rect::contains(const Archi_point& p) const {
  // The ordered copy's plan corners, as normalise gives them.
  double x0 = std::min(min_.x(), max_.x()), x1 = std::max(min_.x(), max_.x());
  double y0 = std::min(min_.y(), max_.y()), y1 = std::max(min_.y(), max_.y());
  // Rounding widens the border slightly: with x1 = 1, a point at x = 1.0000004 still counts as
  // inside.
  return at_least_to_digits(p.x(), x0, 6) && at_least_to_digits(x1, p.x(), 6) &&
         at_least_to_digits(p.y(), y0, 6) && at_least_to_digits(y1, p.y(), 6);
}

// Two opposite corners suffice, because the region tested is an axis-aligned box.
bool Archi_rect::contains(const Archi_rect& other) const {
  return contains(other.min_) && contains(other.max_);
}

void Archi_rect::normalise() {
  for (uint32_t i = 0; i < 3; ++i) {
    Archi_axis a = i;
    double lo = std::min(min_[a], max_[a]);
    double hi = std::max(min_[a], max_[a]);
    min_[a] = lo;
    max_[a] = hi;
  }
}

void Archi_rect::include(const Archi_point& p) {
  // The tests below need min_ <= max_ on each axis; only then can a coordinate pass at most one
  // bound. The corners already stored stay covered, so a box has no empty state.
  normalise();
  for (uint32_t i = 0; i < 3; ++i) {
    Archi_axis a = i;
    if (p[a] < min_[a])
      min_[a] = p[a];
    else if (p[a] > max_[a])
      max_[a] = p[a];
  }
}

void Archi_rect::include(const Archi_rect& other) {
  include(other.min_);
  include(other.max_);
}

Archi_rect& Archi_rect::operator+=(const Archi_rect& other) {
  for (uint32_t i = 0; i < 3; ++i) {
    Archi_axis a = i;
    // All four values are read before either corner is written, so adding a box to itself works.
    double lo = std::min({min_[a], max_[a], other.min_[a], other.max_[a]});
    double hi = std::max({min_[a], max_[a], other.min_[a], other.max_[a]});
    min_[a] = lo;
    max_[a] = hi;
  }
  return *this;
}

Archi_rect Archi_rect::operator+(const Archi_rect& other) const {
  Archi_rect r = *this;
  r += other;
  return r;
}

Archi_rect& Archi_rect::operator+=(const Archi_point& v) {
  min_ += v;
  max_ += v;
  return *this;
}

Archi_rect Archi_rect::operator+(const Archi_point& v) const {
  Archi_rect r = *this;
  r += v;
  return r;
}

Archi_rect& Archi_rect::operator*=(const Archi_matrix& m) {
  min_ *= m;
  max_ *= m;
  return *this;
}

// The centre stays put while each side takes its rotated extent. For (0,0)-(4,2) and a quarter
// turn, width is 2 and height 4, so dx = -1 and dy = 1, giving (1,-1)-(3,3).
void Archi_rect::expand_for_rotation(double a) {
  double w = std::fabs(max_.x() - min_.x());
  double h = std::fabs(max_.y() - min_.y());
  double width = std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a));
  double height = std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a));
  double dx = (width - w) / 2;
  double dy = (height - h) / 2;
  min_ += Archi_point(-dx, -dy, 0.0);
  max_ += Archi_point(dx, dy, 0.0);
}

}  // namespace Archi_frame
