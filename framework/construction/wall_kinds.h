// The two wall classes the element factory builds beside the straight wall: the trapezoid wall
// (kind 1), whose thickness and offset differ at its two ends, and the polygon wall (kind 2),
// whose plan outline is a free polygon held in its memo beside the gables.
#pragma once
#include "framework/construction/wall.h"
#include "framework/elements/polygon_memo.h"
#include "host/outline_records.h"

namespace Archi_frame {

class Archi_trapezoid_wall : public Archi_wall {
 public:
  // A wall of type 1 whose record stays zero until the caller sets it.
  Archi_trapezoid_wall();
  Archi_trapezoid_wall(const host::element_record& record, Archi_drawing* drawing,
                       const host::neig_record* neig);
  Archi_trapezoid_wall(const Archi_trapezoid_wall& other);
  ~Archi_trapezoid_wall() override;

  // The end thickness.
  bool get_width(double& width) override;
  // The end offset.
  double get_offset() const override;
};

// One loaded flag covers the gables and the polygon. The reference line, bounds and sections
// still come from the record.
class Archi_polygon_wall : public Archi_wall, public Archi_polygon_memo {
 public:
  // A wall of type 1 whose record stays zero until the caller sets it.
  Archi_polygon_wall();
  Archi_polygon_wall(const host::element_record& record, Archi_drawing* drawing,
                     const host::neig_record* neig);
  // The wall part only: the copy reads its polygon from the host on first use.
  Archi_polygon_wall(const Archi_polygon_wall& other);
  ~Archi_polygon_wall() override;

  // A copy of the held polygon at the end; true also when there is none.
  bool get_outline(Archi_poly_collection& outline) override;
  // The polygon's box: its x extent, its y extent and its centre; false without a polygon.
  bool get_length(double& length) override;
  bool get_width(double& width) override;
  bool get_position(Archi_point& position) override;

 protected:
  memo_protocol protocol() override;

 private:
  host::polygon_counts_record counts() const;
  bool extent(uint32_t axis, double& out);
};

}  // namespace Archi_frame
