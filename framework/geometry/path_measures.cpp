// Measures of a path: box, length, arcs, longest edge.

#include "framework/geometry/path.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame {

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

int32_t Archi_path::arc_count() const {
    int32_t count = 0;
    for (const auto& p : points_)
        if (rounded_to_digits(p->angle(), 6) != 0.0) ++count;
    return count;
}

Archi_segment Archi_path::longest_segment() const {
    if (point_count() < 2) return {};
    int32_t best = 0;
    double best_length = 0.0;
    for (int32_t i = 0; i < edge_count(); ++i) {
        double len = get_segment(i).length();
        if (len > best_length) {
            best_length = len;
            best = i;
        }
    }
    return get_segment(best);
}

Archi_arc_edge Archi_path::longest_edge(bool by_arc_length) const {
    if (!by_arc_length) return Archi_arc_edge(longest_segment());
    if (point_count() < 2) return {};
    int32_t best = 0;
    double best_length = 0.0;
    for (int32_t i = 0; i < edge_count(); ++i) {
        double len = get_edge(i).length();
        if (len > best_length) {
            best_length = len;
            best = i;
        }
    }
    return get_edge(best);
}

}  // namespace Archi_frame
