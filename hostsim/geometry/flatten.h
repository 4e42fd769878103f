// Arcs flattened to chords, so that the overlay engine sees straight edges only; every chord
// remembers the contour edge it belongs to.
#pragma once
#include <cstddef>
#include <vector>

#include "hostsim/geometry/boost.h"
#include "hostsim/geometry/shape.h"

namespace hostsim::polygon2d {

// Arcs become chords whose sagitta stays below this share of the radius.
constexpr double relative_sagitta = 1e-6;
constexpr int max_chords = 1024;

// A contour as points, with the contour edge each chord belongs to (chord i: point i to i+1).
struct flat_contour {
  std::vector<vec> pts;
  std::vector<std::size_t> edge;
};

flat_contour flatten(const contour& c);
// The points as a closed ring.
bring ring_of(const flat_contour& f);

}  // namespace hostsim::polygon2d
