// The plan geometry of the wall, slab and roof coverings: plain points and vectors, arc edges
// given by their ends and a signed sweep (positive counter-clockwise), and the host polygon of an
// element memo. Every tolerance here is part of the answer: callers compare against them.
#pragma once
#include <cstdint>

#include "host/lib/memory.h"
#include "host/record.h"

namespace coverings {

struct plan_point {
  double x = 0;
  double y = 0;
  double z = 0;
};

struct plan_box {
  double xmin = 0;
  double xmax = 0;
  double ymin = 0;
  double ymax = 0;
};

// 0 when both |y| and |x| are below 1e-5, else atan2 (y, x).
double safe_atan2(double y, double x);
// The centre of the arc from p0 to p1: false, and (0, 0), for a sweep below 1e-5; the midpoint
// for a half circle (within 1e-5 of pi).
bool arc_centre(const plan_point& p0, const plan_point& p1, double sweep, plan_point& centre);
double plan_distance(const plan_point& p, const plan_point& q);
double plan_length(double a, double b);
void vector_between(plan_point& v, const plan_point& from, const plan_point& to);
double dot_product(const plan_point& u, const plan_point& v);
// The length of v, and u = v / length; 0 and u untouched for a squared length below 1e-20.
double normalise(const plan_point& v, plan_point& u);
// 0 .. pi. A vector too short to normalise counts as it is (a zero vector gives pi / 2).
double angle_between(const plan_point& u, const plan_point& v);
// angle_between, negative when v lies clockwise of u (cross product below -1e-6).
double signed_angle(const plan_point& u, const plan_point& v);
// signed_angle brought past -(pi - sweep / 2) into the positive turn.
double sweep_angle(const plan_point& u, const plan_point& v, double sweep);
// The two mitre angles of a face end in degrees; answers 0.
int32_t junction_angles(const plan_point& u0, const plan_point& u1, const plan_point& w0,
                        const plan_point& w1, double& first, double& second);
bool point_on_line(const plan_point& a, const plan_point& b, const plan_point& p);
bool point_in_box(const plan_point& p, double x0, double x1, double y0, double y1);
bool points_equal_3d(const plan_point& p, const plan_point& q);
// Whether p adds nothing between a and b: it repeats a, or (with the line test) it lies on the
// line through a and b within 0.0005.
bool is_redundant_point(const plan_point& a, const plan_point& p, const plan_point& b,
                        bool line_test);
// Where segments ab and cd cross; false for parallel or degenerate segments and for a crossing
// outside either segment's box.
bool segment_intersection(const plan_point& a, const plan_point& b, const plan_point& c,
                          const plan_point& d, plan_point& point);
// Where the arc from p0 to p1 crosses segment ab away from its ends.
bool arc_segment_intersection(const plan_point& p0, const plan_point& p1, double sweep,
                              const plan_point& a, const plan_point& b, plan_point& point);

// A host polygon as an element memo's handles hold it: coordinates numbered from 1 (entry 0 not
// used), contour ends (entry 0 is 0, entry k + 1 the number of contour k's last point) and arc
// records. Every read and write is checked against the handle's size; a missing handle holds
// nothing.
class memo_polygon {
 public:
  memo_polygon(HostHandle coords, HostHandle ends, HostHandle arcs);
  // Over the memo's own handles (coordinates at 0, contour ends at 8, arcs at 16).
  explicit memo_polygon(const void* memo);

  int64_t coord_entries() const { return coord_entries_; }
  int64_t end_entries() const { return end_entries_; }
  int64_t arc_entries() const { return arc_entries_; }
  bool coord(int64_t i, plan_point& p) const;
  bool set_coord(int64_t i, const plan_point& p);
  bool contour_end(int64_t k, int32_t& value) const;
  bool arc(int64_t i, int32_t& begin, int32_t& end, double& sweep) const;
  bool set_arc(int64_t i, int32_t begin, int32_t end, double sweep);

 private:
  HostHandle coords_, ends_, arcs_;
  int64_t coord_entries_, end_entries_, arc_entries_;
};

// Whether contour k runs counter-clockwise, its arcs' segments counted; without the closed flag
// the edge from the last point back to the first is added.
bool contour_is_counter_clockwise(int32_t k, const memo_polygon& polygon, int32_t arc_count,
                                  bool closed);
// Reverses every clockwise contour of the memo's polygon in place, its arcs renumbered and their
// sweeps negated; the handles stay locked meanwhile. Contours whose numbers lie outside the
// coordinates are left as they are.
void orient_contours(int32_t contour_count, int32_t arc_count, void* memo);
// The box of the counter-clockwise arc from s to e about c.
void arc_bounds(const plan_point& s, const plan_point& e, const plan_point& c, plan_box& box);
// The box of points 1 to count and of the arcs between them.
void polygon_bounds(int32_t count, const memo_polygon& polygon, int32_t arc_count, plan_box& box);
// A memo holding one contour of n points (1 to n of the coordinate handle) and the arcs: new
// zeroed handles of the host's memory. False, with the memo zeroed and nothing left allocated,
// when a handle cannot be had; only what the given handles hold is copied.
bool make_polygon_memo(int32_t n, HostHandle coords, int32_t arc_count, HostHandle arcs,
                       void* memo);
// The sides of the polygon that stands for a circle of the radius: 36 to 1440.
double arc_segment_count(double radius);
// The most points arc_points writes.
constexpr int32_t arc_points_capacity = 1440;
// The start and the corners of the circumscribed polygon between s and e.
void arc_points(int32_t& count, plan_point* buffer, const plan_point& s, const plan_point& e,
                double sweep);
// Clips p0-p1 to the box; false when nothing is left or what is left runs along a border.
bool clip_segment(plan_point& p0, plan_point& p1, double xmin, double xmax, double ymin,
                  double ymax);

}  // namespace coverings
