// The operations' inputs and outputs: records prepared as overlay polygons (checked for being
// well formed and simple), results delivered as records, and the three booleans.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "host/lib/geometry.h"
#include "hostsim/geometry/boost.h"
#include "hostsim/geometry/shape.h"
#include "hostsim/geometry/trace.h"

namespace hostsim::polygon2d {

// An input as a Boost polygon. Nothing for a degenerate outline (no area): it takes part as
// an empty polygon. A malformed record or an outline that is not simple: bad.
struct input {
  bool bad = false;
  std::optional<bpoly> poly;
};

// The record as an overlay polygon; with trace_it, its carriers and chords go into t.
input prepare(const Polygon2DData* rec, trace& t, bool trace_it = true);

// Writes the shapes as records into results; on a memory failure nothing is added.
int16_t deliver(const std::vector<shape>& shapes, VAArray<Polygon2DData>* results);

enum class boolean { unite, intersect, subtract };

// The boolean of two records into results; the intersection drops slivers thinner than the
// tolerance and answers the two polygons' relation when asked.
int16_t run_boolean(boolean op, const Polygon2DData* first, const Polygon2DData* second,
                    VAArray<Polygon2DData>* results, int32_t* relation, double tolerance);

}  // namespace hostsim::polygon2d
