/*
 * Builds plan rotations and combines 3x3 matrices by scaling or multiplication, each result being
 * a new matrix that leaves the operands unchanged.
 */
#include "framework/geometry/matrix.h"

#include <cmath>

namespace Archi_frame {

Archi_matrix::Archi_matrix(double m0, double m1, double m2, double m3, double m4, double m5,
                           double m6, double m7, double m8)
    : m_{m0, m1, m2, m3, m4, m5, m6, m7, m8} {}

Archi_matrix::Archi_matrix(double a) : Archi_matrix(rotation(a)) {}

// With a = pi/2 the rows are (0, 1, 0) and (-1, 0, 0), so (1, 0) goes to (0, -1).
Archi_matrix Archi_matrix::rotation(double a) {
  double c = std::cos(a);
  double s = std::sin(a);
  return {c, s, 0, -s, c, 0, 0, 0, 1};
}

Archi_matrix Archi_matrix::operator*(double s) const {
  Archi_matrix r;
  for (int i = 0; i < 9; ++i) r.m_[i] = m_[i] * s;
  return r;
}

Archi_matrix Archi_matrix::operator*(const Archi_matrix& n) const {
  Archi_matrix r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += m_[i * 3 + k] * n.m_[k * 3 + j];
      r.m_[i * 3 + j] = sum;
    }
  return r;
}

}  // namespace Archi_frame
