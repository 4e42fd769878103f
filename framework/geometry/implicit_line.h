#pragma once
// Archi_implicit_line: the infinite plan line a*x + b*y + c = 0. Built from two points it
// keeps their sense (its angle is the direction p1 -> p2); the coefficients are not
// normalised, only their ratios and signs carry meaning. z is ignored throughout.

#include <cstdint>
#include <optional>

#include "framework/geometry/point.h"

namespace Archi_frame {

class Archi_segment;

// A meeting of lines or segments worked out without throwing: the point, or why there is none
// (the lines are parallel or the point lies outside a box: apart; a line cannot be built from
// coincident points: bad_line). The throwing forms throw No_intersect_err and Bad_line for
// these.
struct line_meeting {
  enum class outcome : uint8_t { met, apart, bad_line };
  outcome result = outcome::apart;
  Archi_point point;

  bool met() const { return result == outcome::met; }
  static line_meeting at(const Archi_point& p) { return {outcome::met, p}; }
  static line_meeting apart() { return {outcome::apart, {}}; }
  static line_meeting bad_line() { return {outcome::bad_line, {}}; }
  // The point; throws the error the outcome stands for.
  Archi_point point_or_throw() const;
};

class Archi_implicit_line {
 public:
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;

  Archi_implicit_line(double a_, double b_, double c_) : a(a_), b(b_), c(c_) {}
  // Throws Bad_line when the points coincide at 8 digits.
  Archi_implicit_line(const Archi_point& p1, const Archi_point& p2) { define(p1, p2); }
  explicit Archi_implicit_line(const Archi_segment& s);
  Archi_implicit_line(const Archi_implicit_line&) = default;
  Archi_implicit_line& operator=(const Archi_implicit_line&) = default;

  // a = 1/dx, b = 1/dy with dx = p2.x - p1.x and dy = p1.y - p2.y rounded to 8 digits;
  // a horizontal or vertical line gets a unit coefficient instead. Nothing changes
  // before a Bad_line is thrown.
  void define(const Archi_point& p1, const Archi_point& p2);
  // The line through p1 -> p2 as define builds it, or none where define throws.
  static std::optional<Archi_implicit_line> through(const Archi_point& p1, const Archi_point& p2);

  // The same points with the opposite sense.
  Archi_implicit_line operator-() const { return {-a, -b, -c}; }
  Archi_implicit_line perp(const Archi_point& p) const;
  Archi_implicit_line para(const Archi_point& p) const;
  Archi_point any_point() const;
  // The point d back from p against the line's sense.
  Archi_point offset_point(const Archi_point& p, double d) const;

  // Counterclockwise angle of the line's sense, 0 .. 2pi.
  double angle() const;
  bool operator<(const Archi_implicit_line& other) const { return angle() < other.angle(); }

  // Opposite senses count as parallel.
  bool is_parallel(const Archi_implicit_line& other) const;
  // Compares coefficient magnitudes, so it needs lines of one scale.
  bool is_perpendicular(const Archi_implicit_line& other) const;
  bool contains(const Archi_point& p) const;
  // 0 on the line (8 digits), 1 toward -x of a non-horizontal line or below a horizontal
  // one, 2 the other side; independent of sense and scale. Bad_line when a = b = 0.
  uint32_t side(const Archi_point& p) const;

  // No_intersect_err for parallel lines.
  Archi_point intersection(const Archi_implicit_line& other) const;
  // The meeting point with the segment p1 -> p2; No_intersect_err when it falls outside
  // the segment's box (6 digits, borders included), Bad_line for coincident ends.
  Archi_point intersection(const Archi_point& p1, const Archi_point& p2) const;
  // The same without throwing.
  line_meeting meet(const Archi_implicit_line& other) const;
  line_meeting meet(const Archi_point& p1, const Archi_point& p2) const;
};

}  // namespace Archi_frame
