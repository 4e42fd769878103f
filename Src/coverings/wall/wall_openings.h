// The windows and doors of a wall, as outlines in the covered face. Each opening's outline is
// read from the holes of the wall's 3D model (a shaped or arched opening keeps its shape); where
// the model shows none, the opening's rectangle computed from its record stands in, flagged, so
// that merging it with the face outline can turn it into a notch.
#pragma once
#include <cstdint>
#include <vector>

#include "Src/coverings/geometry/plan_geometry.h"
#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/wall_tables.h"
#include "host/element_records.h"

namespace coverings {

// Puts the outline of every window and door of the wall into the module's opening table, in
// face coordinates (s from the untrimmed face begin, z from bottom_z). face_end is the trimmed
// face end, untrimmed_begin the side line's own begin; r1 the face radius (0: straight); scale
// carries positions along the wall's reference line onto the face; info the wall's 3D
// information record. Answers 0, own_failure (-1111) when a table cannot grow, or the host's
// failure reading the wall's opening lists. An opening whose outline would pass a polygon
// record's 80 points is left out; the others go on.
int32_t collect_openings(const host::element_record& wall, bool side_flag, uint8_t side_value,
                         const plan_point& face_end, const plan_point& untrimmed_begin,
                         const plan_point& centre, double r1, double scale, double bottom_z,
                         const void* info);

// An outline that would pass a polygon record's capacity.
constexpr int32_t too_many_points = -2;

// The opening's window in face coordinates: every traced point lies within it (1e-6).
struct opening_window {
  double left = 0, right = 0, bottom = 0, top = 0;
};

// The wall's 3D model as the opening outlines read it: asked of the host at the first opening
// that needs it and kept for the collection, the face contours indexed by their extent, so each
// opening looks only at the contours and edges that can lie in its window. release() before the
// end of the collection (the edge blocks are host memory).
class opening_model {
 public:
  opening_model(const void* info, const plan_point& face_end, const plan_point& untrimmed_begin,
                const plan_point& centre, double r1, double bottom_z);
  ~opening_model();
  opening_model(const opening_model&) = delete;
  opening_model& operator=(const opening_model&) = delete;
  void release();

  // Straight walls: the holes of the face polygons (the polygons square to the face) that lie
  // wholly in the window, into scratch records 1 to count. 0; -1 when none; own_failure when
  // the scratch cannot grow; too_many_points; a host failure reading the model.
  int32_t from_model(const opening_window& w, int32_t& count, opening_table& scratch);
  // Curved walls: the face edges in the window joined into closed chains, when a walk along
  // the face edges from the one nearest the window's middle stays in the window. The same
  // answers.
  int32_t trace(const opening_window& w, int32_t& count, opening_table& scratch);

 private:
  struct contour;
  struct curved_body;
  bool body_range(int64_t& first, int64_t& last) const;
  int32_t read_straight();
  int32_t read_curved();

  const void* info_;
  face_line face_;
  double bottom_z_;
  bool straight_read_ = false, curved_read_ = false, any_body_ = false;
  int32_t failure_ = 0;
  std::vector<contour> contours_;
  std::vector<int32_t> by_smin_;
  std::vector<curved_body> bodies_;
};

// The outline of one window or door: its window, and scratch records 1 to count, either read
// from the model (rectangle false) or the window as a rectangle (rectangle true, count 1).
// opening_side is the side flag as the opening sees it. 0; -1 for a record that is neither a
// window nor a door; own_failure when the outline would pass 80 points or the scratch fails.
int32_t opening_outline(const host::element_record& record, bool opening_side, uint8_t side_value,
                        double r1, double scale, double wall_thickness, opening_window& w,
                        bool& rectangle, int32_t& count, opening_table& scratch,
                        opening_model& model);

// Merges polygon p into the first table polygon sharing an edge with it: an equal polygon is
// removed, else the two become one without the shared run. A polygon sharing no edge changes
// nothing. 0, or too_many_points (the table as it was).
int32_t merge_polygon_by_edge(const opening_polygon& p, opening_table& table);
// Joins the table's chains end to end into closed polygons (their repeated last point
// dropped); a chain that does not close is removed. 0, or too_many_points.
int32_t close_polygon_chains(opening_table& table);
// Appends scratch records 1 to n to the module's opening table with the rectangle flag, each
// without its repeated points (and, on curved walls, without points on the line of their
// neighbours). 0, or own_failure when the table cannot grow.
int32_t append_opening_polygons(bool curved, bool rectangle, int32_t n, opening_table& scratch);

}  // namespace coverings
