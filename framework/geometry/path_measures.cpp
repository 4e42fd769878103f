// Measures of a path: box, length, arcs, longest edge.

#include "framework/geometry/path.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {

// The box starts from edge 0 rather than from a default rectangle, whose own extent would
// otherwise be merged in. A path below 2 points has no edge, so even a single point gives the
// default rectangle.
Archi_rect Archi_path::bounding_box() const {
  if (point_count() < 2) return {};
  Archi_rect box = get_edge(0).bounding_box();
  for (int32_t i = 1; i < edge_count(); ++i) box.include(get_edge(i).bounding_box());
  return box;
}

double Archi_path::length() const {
  double total = 0.0;
  for (int32_t i = 0; i < edge_count(); ++i) total += get_edge(i).length();
  return total;
}

// Rounding first makes a sweep such as 0.0000004 count as straight.
int32_t Archi_path::arc_count() const {
  int32_t count = 0;
  for (const auto& p : points_)
    if (rounded_to_digits(p->angle(), 6) != 0.0) ++count;
  return count;
}

namespace {

// Index of the first of the longest edges, by the given measure.
template <class Measure>
int32_t longest_index(const Archi_path& path, Measure length_of) {
  // The strict comparison keeps the earlier of equals: lengths 3, 5, 5 give index 1. With no
  // edges, or with lengths of 0 throughout, index 0 comes back, so callers rule out short paths
  // first.
  int32_t best = 0;
  double best_length = 0.0;
  for (int32_t i = 0; i < path.edge_count(); ++i) {
    double len = length_of(i);
    if (len > best_length) {
      best_length = len;
      best = i;
    }
  }
  return best;
}

}  // namespace

Archi_segment Archi_path::longest_segment() const {
  if (point_count() < 2) return {};
  return get_segment(longest_index(*this, [&](int32_t i) { return get_segment(i).length(); }));
}

Archi_arc_edge Archi_path::longest_edge(bool by_arc_length) const {
  // The measure can change the winner: a half circle over a chord of 2 has arc length 3.14 and
  // beats a straight edge of 3, but loses to it by chord.
  if (!by_arc_length) return Archi_arc_edge(longest_segment());
  if (point_count() < 2) return {};
  return get_edge(longest_index(*this, [&](int32_t i) { return get_edge(i).length(); }));
}

}  // namespace Archi_frame
