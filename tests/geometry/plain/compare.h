#pragma once
// Comparisons of the differential tests: numbers, points and polygons to the bit, and answers
// that may be a Bad_line thrown.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "framework/base/errors.h"
#include "framework/geometry/polygon.h"

namespace plain {

inline uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

inline ::testing::AssertionResult same_point(const Archi_frame::Archi_point& a,
                                             const Archi_frame::Archi_point& b) {
  if (bits(a.x()) == bits(b.x()) && bits(a.y()) == bits(b.y()) && bits(a.z()) == bits(b.z()))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x() << ", " << a.y() << ", " << a.z() << ") is not (" << b.x() << ", " << b.y()
         << ", " << b.z() << ") to the bit";
}

// The same vertices, sweeps and holes, to the bit.
inline ::testing::AssertionResult same_polygon(const Archi_frame::Archi_polygon& a,
                                               const Archi_frame::Archi_polygon& b) {
  if (a.vertex_count() != b.vertex_count() || a.hole_count() != b.hole_count() ||
      a.is_hole() != b.is_hole())
    return ::testing::AssertionFailure()
           << a.vertex_count() << " vertices and " << a.hole_count() << " holes, not "
           << b.vertex_count() << " and " << b.hole_count();
  for (int32_t i = 0; i < a.vertex_count(); ++i) {
    if (!same_point(a.get_vertex(i), b.get_vertex(i)))
      return ::testing::AssertionFailure() << "vertex " << i << " differs";
    if (bits(a.get_vertex(i).angle()) != bits(b.get_vertex(i).angle()))
      return ::testing::AssertionFailure() << "sweep " << i << " differs";
  }
  for (int32_t k = 1; k <= a.hole_count(); ++k) {
    ::testing::AssertionResult h = same_polygon(a.get_hole(k), b.get_hole(k));
    if (!h) return h << " (hole " << k << ")";
  }
  return ::testing::AssertionSuccess();
}

// The value a call gives, or `thrown` when it throws Bad_line.
template <class T, class Call>
T or_thrown(Call call, T thrown) {
  try {
    return call();
  } catch (const Archi_frame::Bad_line&) {
    return thrown;
  }
}

// The answer of a test: 0 false, 1 true, 2 Bad_line thrown.
template <class Test>
int outcome(Test test) {
  try {
    return test() ? 1 : 0;
  } catch (const Archi_frame::Bad_line&) {
    return 2;
  }
}

}  // namespace plain
