/*
 * Gives the slab's height and a unit plan vector straight from its record, and ties its outline to
 * the memo protocol. The reader takes the polygon counts from the record and the writer puts new
 * ones back, so record and outline must change together.
 */
#include "framework/construction/slab.h"

#include <cmath>

#include "framework/geometry/matrix.h"

namespace Archi_frame {

namespace sl = host::slab;

Archi_slab::Archi_slab() : Archi_outline_element(sl::type) {}

Archi_slab::Archi_slab(const host::element_record& record, Archi_drawing* drawing,
                       const host::neig_record* neig)
    : Archi_outline_element(record, drawing, neig) {}

Archi_slab::Archi_slab(const host::element_record& record, const host::element_memo_record& memo,
                       Archi_drawing* drawing)
    : Archi_outline_element(record, drawing, nullptr) {
  // Needs record_ already filled by the base constructor, because counts() reads it; the reader's
  // result becomes the loaded flag.
  set_loaded(read_polygon(counts(), memo));
}

Archi_slab::Archi_slab(const Archi_slab& other) : Archi_memo(other), Archi_outline_element(other) {}

Archi_slab::~Archi_slab() = default;

Archi_element* Archi_slab::creator(const host::element_record& record, Archi_drawing* drawing,
                                   const host::neig_record* neig) {
  return new (std::nothrow) Archi_slab(record, drawing, neig);
}

memo_protocol Archi_slab::protocol() {
  return {*this, *this, [this] { return has_polygon(); },
          [this](const host::element_memo_record& m) { return read_polygon(counts(), m); },
          [this](host::element_memo_record& m) {
            host::polygon_counts_record c = counts();
            if (!write_polygon(c, m, false, false)) return false;
            // A refused write returns before this, with the record's counts unchanged.
            put_counts(c);
            return true;
          }};
}

bool Archi_slab::get_height(double& height) {
  height = record_.get<sl::height>();
  return true;
}

Archi_point Archi_slab::plan_normal() const {
  Archi_point v(1, 0, 0);
  if (record_.get<sl::normal_flag>() != 0) {
    const double a = record_.get<sl::normal_a>(), b = record_.get<sl::normal_b>();
    // A zero vector has no direction: the answer stays the one of the flag clear.
    if (a != 0.0 || b != 0.0) v = Archi_point(-b, a, 0);
  }
  // Scales to length 1: a = 3 and b = 4 give v = (-4, 3), s = 1/5 and the answer (-0.8, 0.6, 0).
  // The length cannot be zero, since v stays (1, 0, 0) for a zero vector.
  const double s = 1 / std::sqrt(v.x() * v.x() + v.y() * v.y());
  return v * Archi_matrix(s, 0, 0, 0, s, 0, 0, 0, 0);
}

}  // namespace Archi_frame
