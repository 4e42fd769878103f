// Free wall coverings: with no coverable wall selected the user draws a polyline of straight and
// curved segments and picks the side to cover; one wall covering object goes along each
// segment, shaped like a face of a wall with the wall tool's defaults, mitred where segments
// meet. They are linked to nothing and never rebuilt.
#pragma once
#include <cstdint>

#include "Src/coverings/geometry/plan_geometry.h"
#include "host/element_records.h"

namespace coverings {

// The prompts in the covering messages: the polyline's first point, the polyline.
constexpr int16_t free_first_point_prompt = 8;
constexpr int16_t free_polyline_prompt = 9;

// Draws the polyline (shown by temporary lines and arcs while the side is picked, deleted in
// every case), asks the side and places the coverings, in one group when automatic grouping is
// on and there are several. The side flag is the side the pick decides. Answers 0, the host's
// code of a cancelled input, own_failure when the temporaries cannot be listed, or the result of
// the group's creation.
int32_t wall_place_free_coverings(bool side_flag, host::element_record& settings,
                                  host::element_memo_record& memo);

// One covering along the segment from P to Q (an arc of the sweep and radius when both are not
// 0), with its end angles in degrees. The covering record's identity is cleared before it is
// created; with a group, the covering joins it.
void write_free_wall_covering(double radius, double sweep, const plan_point& p, const plan_point& q,
                              double begin_angle, double end_angle, bool side_flag,
                              host::element_record& covering, host::element_memo_record& memo,
                              bool grouped, const host::element_record& group);

}  // namespace coverings
