#pragma once
// Archi_arc_edge: one outline edge, a straight segment or a circular arc between the same
// two points. A positive sweep turns counterclockwise about the centre, so the arc bulges
// to the right of start -> end; the centre lies left of the chord while |sweep| < pi.
// The plan carries the geometry; z rides along with the points.

#include <cstdint>
#include <vector>

#include "framework/geometry/point.h"
#include "framework/geometry/rect.h"
#include "framework/geometry/segment.h"

namespace Archi_frame {

class Archi_implicit_line;
class Archi_matrix;
class Archi_path;

class Archi_arc_edge : public Archi_segment {
 public:
  Archi_arc_edge() = default;
  // The sweep is stored as given; only set_angle reduces it.
  Archi_arc_edge(const Archi_point& start, const Archi_point& end, double angle)
      : Archi_segment(start, end), angle_(angle) {}
  explicit Archi_arc_edge(const Archi_segment& s) : Archi_segment(s) {}
  Archi_arc_edge(const Archi_arc_edge&) = default;
  Archi_arc_edge& operator=(const Archi_arc_edge&) = default;
  Archi_arc_edge& operator=(const Archi_segment& s);

  double angle() const { return angle_; }
  // sweep := fmod(a, 2pi), sign kept.
  void set_angle(double a);

  // Straight when the sweep modulo 2pi rounds to 0 at 6 digits. A curved sweep over
  // ends that coincide in plan (6 digits) has no chord to stand on and is answered as
  // a straight edge of zero length: centre at the point, radius 0.
  bool is_straight() const;
  bool is_curved() const { return !is_straight(); }
  bool turns_left() const { return angle_ > 0.0; }
  bool turns_right() const { return angle_ < 0.0; }

  Archi_point centre() const;
  // With use_absolute false, a negative sweep gives a negative radius.
  double radius(bool use_absolute = true) const;
  // 0 makes the edge straight; otherwise the shorter arc on the side the sign of r
  // chooses. A radius too small to span the chord leaves the sweep unchanged.
  void set_radius(double r);
  double length() const;
  // The area between chord and arc, never negative.
  double segment_area() const;
  Archi_rect bounding_box() const;
  // bounding_box, length and segment_area at once, each to the bit, with the chord, the radius,
  // the centre and the tangent of the half sweep worked out once for the three.
  void measure(Archi_rect& box, double& length, double& segment_area) const;
  // What measure_shape takes from the sweep alone, so that edges of one sweep work it out once.
  struct sweep_terms {
    // The sweep rounds to 0 modulo 2pi: straight, whatever the ends.
    bool straight;
    // The sweep rounds to a multiple of pi: the segment is the sector.
    bool half_turns;
    // |sweep| is pi at 4 digits: the centre is the chord's midpoint.
    bool half_turn;
    double sweep;     // |sweep|
    double sin_half;  // sin(|sweep| / 2), of a sweep not straight
    double tan_half;  // tan(sweep / 2), where the segment or the centre takes it
  };
  static sweep_terms terms_of(double angle);
  // measure without the box: false for a straight edge (length the chord's, no segment); else the
  // centre and radius the box is found from (box_about).
  bool measure_shape(double& length, double& segment_area, Archi_point& centre,
                     double& radius) const {
    return measure_shape(terms_of(angle_), length, segment_area, centre, radius);
  }
  // The same with the terms of this edge's sweep (terms_of(angle()), to the bit).
  bool measure_shape(const sweep_terms& terms, double& length, double& segment_area,
                     Archi_point& centre, double& radius) const;
  // The box of a curved edge from the centre and radius measure_shape gave.
  Archi_rect box_about(const Archi_point& centre, double radius) const;

  // Unit plan direction of travel at p.
  Archi_point tangent_at(const Archi_point& p) const;
  Archi_point tangent_vector(bool at_start) const;
  // Right-hand normal of the direction of travel at p.
  Archi_point normal_at(const Archi_point& p) const;
  Archi_point normal_vector(bool at_start) const;

  // Whether the direction from the centre to p lies in the arc's angular range.
  bool in_sweep(const Archi_point& p) const;
  // A point equal to an end answers ends. Straight edges always test at 5 digits.
  bool contains(const Archi_point& p, bool ends, uint32_t digits) const;
  // Whether p lies in the region between chord and arc, boundary included.
  bool segment_contains(const Archi_point& p, bool ends) const;

  // The same arc run the other way.
  void reverse();
  void round(uint32_t digits);
  Archi_arc_edge& operator+=(const Archi_point& v);
  Archi_arc_edge& operator-=(const Archi_point& v);
  // Transforms the ends only; the sweep stays, also under a mirroring matrix.
  Archi_arc_edge& operator*=(const Archi_matrix& m);
  Archi_arc_edge operator+(const Archi_point& v) const;
  Archi_arc_edge operator-(const Archi_point& v) const;
  Archi_arc_edge operator*(const Archi_matrix& m) const;
  // Sweeps equal at 6 digits and chords equal in either direction.
  bool operator==(const Archi_arc_edge& other) const;

  // Meeting points, appended to the emptied array. With extend a straight edge stands
  // for its whole line and a curved edge for its whole circle. Order: along a straight
  // edge's direction the farther point first; for two arcs the point left of the
  // direction between the centres first; arcs on equal chords give this edge's ends.
  void intersections(Archi_arc_edge other, std::vector<Archi_point>& points, bool extend) const;
  void intersections(Archi_implicit_line line, std::vector<Archi_point>& points, bool extend) const;
  bool intersects(const Archi_arc_edge& other, bool extend) const;
  // Straight edges by direction, arcs by a shared centre (so concentric arcs count).
  bool is_parallel(const Archi_arc_edge& other) const;
  // Whether the other edge lies within this one.
  bool covers(const Archi_arc_edge& other) const;
  // Whether the two edges share a stretch.
  bool overlaps(const Archi_arc_edge& other) const;
  // Open path: the start, the meeting points with other in order along the edge and
  // the end, each piece with its own sweep.
  Archi_path split_at_crossings(const Archi_arc_edge& other) const;
  Archi_path split_at(const Archi_point& p) const;
  // The sweep of the shorter way from p to q along this edge's circle.
  double sweep_between(Archi_point p, Archi_point q) const;
  // Clockwise (side 1, or any code but 2) or counterclockwise (2) angle from start to
  // end about c, less 2pi for an edge turning right.
  double sweep_about(const Archi_point& c, uint32_t side) const;
  // Stores the clockwise (side 1) or counterclockwise angle from start to end about c;
  // side 0 takes the edge's own turning sense.
  void set_sweep_about(Archi_point c, uint32_t side);

 private:
  bool sweep_is_straight() const;
  bool degenerate_arc() const;
  double chord_length() const;
  Archi_point chord_normal() const;

  double angle_ = 0.0;
};

// Orders points along one edge: by distance from the start on a straight edge, by the
// angle about the centre in the edge's turning sense on a curved one.
class Archi_arc_order {
 public:
  explicit Archi_arc_order(const Archi_arc_edge& edge);
  bool operator()(const Archi_point& a, const Archi_point& b) const;

 private:
  Archi_point centre_;
  Archi_point start_;
  bool straight_;
  bool turns_right_;
};

}  // namespace Archi_frame
