// Crossings of arcs and straight pieces in the plan, answered as a count of crossings and their
// points. An arc is given by its ends and a signed sweep (positive counter-clockwise); eps is
// the distance within which a point counts as on a piece and two crossings count as one.
#pragma once
#include <cstdint>

#include "Src/coverings/geometry/plan_geometry.h"

namespace coverings {

struct plan_arc {
  plan_point centre;
  double radius = 0;
  double start = 0;  // angle of the begin point about the centre
  double sweep = 0;  // signed
  plan_point begin, end;
};

// The arc from begin to end with the sweep; false (a zero arc) when the sweep is too small for
// a centre.
bool make_plan_arc(const plan_point& begin, const plan_point& end, double sweep, plan_arc& arc);

// Where the arc meets the piece from a to b: 0, 1 or 2 crossings, in order along the piece from a.
int32_t arc_piece_crossings(const plan_arc& arc, const plan_point& a, const plan_point& b,
                            double eps, plan_point out[2]);
// Where two arcs meet: 0, 1 or 2 crossings (concentric arcs: 0).
int32_t arc_arc_crossings(const plan_arc& p, const plan_arc& q, double eps, plan_point out[2]);

}  // namespace coverings
