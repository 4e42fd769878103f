/*
 * Adapts the general wall to two other shapes by overriding a few measures and, for the polygon
 * wall, the way its memo is exchanged with the host. The trapezoid wall answers with its end
 * values, which base code sees wherever it calls get_offset() virtually. The polygon wall hands
 * protocol() callbacks that move gables and polygon together, and its measures then come from the
 * box of the held polygon. The polygon's counts live in the wall record, so a write must update
 * both memo and record.
 */
#include "framework/construction/wall_kinds.h"

#include <cstring>

namespace Archi_frame {

namespace wl = host::wall;

// ---------------------------------------------------------------- trapezoid wall

Archi_trapezoid_wall::Archi_trapezoid_wall() : Archi_wall(wl::type) {}

Archi_trapezoid_wall::Archi_trapezoid_wall(const host::element_record& record,
                                           Archi_drawing* drawing, const host::neig_record* neig)
    : Archi_wall(record, drawing, neig) {}

// Archi_memo is a virtual base, so the most derived class has to construct it; the copy starts
// with a fresh one.
Archi_trapezoid_wall::Archi_trapezoid_wall(const Archi_trapezoid_wall& other)
    : Archi_memo(), Archi_wall(other) {}

Archi_trapezoid_wall::~Archi_trapezoid_wall() = default;

bool Archi_trapezoid_wall::get_width(double& width) {
  width = end_thickness();
  return true;
}

// Archi_wall::get_bounds() uses this for the end point; base code that wants the record's other
// offset names Archi_wall::get_offset() explicitly.
double Archi_trapezoid_wall::get_offset() const { return record_.get<wl::end_offset>(); }

// ---------------------------------------------------------------- polygon wall

Archi_polygon_wall::Archi_polygon_wall() : Archi_wall(wl::type) {}

Archi_polygon_wall::Archi_polygon_wall(const host::element_record& record, Archi_drawing* drawing,
                                       const host::neig_record* neig)
    : Archi_wall(record, drawing, neig) {}

Archi_polygon_wall::Archi_polygon_wall(const Archi_polygon_wall& other)
    : Archi_memo(), Archi_wall(other), Archi_polygon_memo() {}

Archi_polygon_wall::~Archi_polygon_wall() = default;

host::polygon_counts_record Archi_polygon_wall::counts() const {
  return host::polygon_counts_record(record_.data() + wl::counts_offset);
}

memo_protocol Archi_polygon_wall::protocol() {
  return memo_protocol(
      *this, *this, [this] { return load_default() && has_polygon(); },
      [this](const host::element_memo_record& m) {
        // Gables come first, and if they cannot be read the polygon is not tried.
        return read_gables(m) && read_polygon(counts(), m);
      },
      [this](host::element_memo_record& m) {
        if (!write_gables(m)) return false;
        host::polygon_counts_record c = counts();
        if (!write_polygon(c, m, false, false)) return false;
        // The counts go back into the record only after both writes succeed, so a failed write
        // leaves the record's counts as they were.
        std::memcpy(record_.data() + wl::counts_offset, c.data(), c.size);
        return true;
      });
}

bool Archi_polygon_wall::get_outline(Archi_poly_collection& outline) {
  if (const Archi_polygon* p = get_polygon()) outline.add(*p, -1);
  return true;
}

// Axis 0 is x and 1 is y. Without a polygon the caller's value stays untouched.
bool Archi_polygon_wall::extent(uint32_t axis, double& out) {
  const Archi_polygon* p = get_polygon();
  if (p) out = p->bounding_box().extent(axis);
  return p != nullptr;
}

// Measured along the x axis, not along the wall: an outline whose box is 3 by 4 has length 3 and
// width 4 whichever way the reference line runs.
bool Archi_polygon_wall::get_length(double& length) { return extent(0, length); }

bool Archi_polygon_wall::get_width(double& width) { return extent(1, width); }

bool Archi_polygon_wall::get_position(Archi_point& position) {
  const Archi_polygon* p = get_polygon();
  if (p) position = p->bounding_box().centre();
  return p != nullptr;
}

}  // namespace Archi_frame
