/*
 * Gives the geometry tests readable failures, a tolerant point comparison and a short way to build
 * straight-edged polygons. PrintTo stands in the namespace of the point because GoogleTest finds
 * it by argument-dependent lookup.
 */
#pragma once
// Shared helpers of the geometry tests.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame {
// Lets GoogleTest print points in failure messages.
inline void PrintTo(const Archi_point& p, std::ostream* os) {
  *os << "(" << p.x() << ", " << p.y() << ", " << p.z() << ")";
}
}  // namespace Archi_frame

namespace geom_test {

constexpr double pi = std::numbers::pi;

// Compares each axis separately and includes the limit, so the tolerance is a box and not a
// distance. A NaN coordinate fails, since its comparison is false. The failure text carries both
// points.
inline ::testing::AssertionResult near_point(const Archi_frame::Archi_point& actual,
                                             const Archi_frame::Archi_point& expected,
                                             double tol = 1e-9) {
  if (std::fabs(actual.x() - expected.x()) <= tol && std::fabs(actual.y() - expected.y()) <= tol &&
      std::fabs(actual.z() - expected.z()) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << ") is not within "
         << tol << " of (" << expected.x() << ", " << expected.y() << ", " << expected.z() << ")";
}

// A polygon with these vertices (straight edges).
inline Archi_frame::Archi_polygon from(std::vector<Archi_frame::Archi_point> pts) {
  Archi_frame::Archi_polygon p;
  p.add_vertices(pts);
  return p;
}

}  // namespace geom_test
