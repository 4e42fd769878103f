#pragma once
// Archi_matrix: 3x3 linear transform in row order, always applied from the left (M * p).

#include <cstdint>

namespace Archi_frame {

class Archi_matrix {
 public:
  // All nine elements 0.
  Archi_matrix() = default;
  Archi_matrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
               double m7, double m8);
  // The rotation matrix of a.
  explicit Archi_matrix(double a);
  Archi_matrix(const Archi_matrix&) = default;
  Archi_matrix& operator=(const Archi_matrix&) = default;

  // (cos a, sin a, 0 / -sin a, cos a, 0 / 0, 0, 1): turns the plan clockwise by a, so
  // rotation(-theta) brings a vector of polar angle theta onto +x.
  static Archi_matrix rotation(double a);

  Archi_matrix operator*(double s) const;
  // this * n: applied to a point, n acts first.
  Archi_matrix operator*(const Archi_matrix& n) const;

  // Element i for 0 .. 8, 0 for any other index.
  double get(uint32_t i) const { return i < 9 ? m_[i] : 0.0; }

 private:
  double m_[9] = {};
};

}  // namespace Archi_frame
