#pragma once
// Archi_arc_edge: one outline edge, a straight segment or a circular arc between the same
// two points. A positive sweep turns counterclockwise about the centre, so the arc bulges
// to the right of start -> end; the centre lies left of the chord while |sweep| < pi.
// The plan carries the geometry; z rides along with the points.

#include <cstdint>

#include "framework/geometry/point.h"
#include "framework/geometry/rect.h"
#include "framework/geometry/segment.h"

namespace Archi_frame {

class Archi_matrix;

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

private:
    bool sweep_is_straight() const;
    bool degenerate_arc() const;
    double chord_length() const;
    Archi_point chord_normal() const;

    double angle_ = 0.0;
};

}  // namespace Archi_frame
