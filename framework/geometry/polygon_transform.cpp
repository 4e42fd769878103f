// Moves, transforms and clean-up of a polygon.

#include <cmath>

#include "framework/geometry/matrix.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame {

Archi_polygon& Archi_polygon::operator+=(const Archi_point& v) {
  for (auto& h : holes_) *h += v;
  contour_ += v;
  return *this;
}

Archi_polygon& Archi_polygon::operator-=(const Archi_point& v) {
  for (auto& h : holes_) *h -= v;
  contour_ -= v;
  return *this;
}

Archi_polygon& Archi_polygon::operator*=(const Archi_matrix& m) {
  for (auto& h : holes_) *h *= m;
  contour_ *= m;
  // A matrix may mirror: the sense has to be found again.
  orientation_ = 0;
  return *this;
}

Archi_polygon Archi_polygon::operator+(const Archi_point& v) const {
  Archi_polygon p(*this);
  p += v;
  return p;
}

Archi_polygon Archi_polygon::operator-(const Archi_point& v) const {
  Archi_polygon p(*this);
  p -= v;
  return p;
}

Archi_polygon Archi_polygon::operator*(const Archi_matrix& m) const {
  Archi_polygon p(*this);
  p *= m;
  return p;
}

Archi_polygon Archi_polygon::rotated(const Archi_point& centre, double a) const {
  Archi_polygon p(*this);
  p -= centre;
  p *= Archi_matrix::rotation(-a);
  p += centre;
  return p;
}

void Archi_polygon::round(uint32_t digits) {
  for (auto& h : holes_) h->round(digits);
  contour_.round(digits);
}

void Archi_polygon::flatten() {
  contour_.flatten();
  for (auto& h : holes_) h->flatten();
}

void Archi_polygon::set_z(double z) {
  for (int32_t i = 0; i < contour_.point_count(); ++i) contour_[i]->z() = z;
  for (auto& h : holes_) h->set_z(z);
}

void Archi_polygon::rotate_start(int32_t k) { contour_.rotate_start(k); }

void Archi_polygon::remove_collinear() {
  for (int32_t i = 0; i < contour_.edge_count() && contour_.edge_count() >= 2; ++i) {
    Archi_arc_edge before = contour_.get_edge(i - 1);
    Archi_arc_edge after = contour_.get_edge(i);
    if (before.is_straight() && after.is_straight() &&
        contour_.get_segment(i - 1).is_parallel(contour_.get_segment(i))) {
      contour_.remove_points(i, 1);
      --i;
    }
  }
}

void Archi_polygon::remove_short_edges(uint32_t digits) {
  double shortest = std::pow(10.0, -static_cast<double>(digits));
  int32_t i = 0;
  while (i < contour_.edge_count()) {
    if (shortest > contour_.get_edge(i).length())
      contour_.remove_points(i, 1);
    else
      ++i;
  }
}

}  // namespace Archi_frame
