// The windows and doors of a wall, as outlines in the covered face. Each opening's outline is
// read from the holes of the wall's 3D model (a shaped or arched opening keeps its shape); where
// the model shows none, the opening's rectangle computed from its record stands in, flagged, so
// that merging it with the face outline can turn it into a notch.
#pragma once
#include <cstdint>

#include "Src/coverings/plan_geometry.h"
#include "host/element_records.h"

namespace coverings {

// Puts the outline of every window and door of the wall into the module's opening table, in
// face coordinates (s from the untrimmed face begin, z from bottom_z). face_end is the trimmed
// face end, untrimmed_begin the side line's own begin; r1 the face radius (0: straight); scale
// carries positions along the wall's reference line onto the face; info the wall's 3D
// information record. Answers 0, own_failure (-1111) when a table cannot grow, or the host's
// failure reading the wall's opening lists.
int32_t collect_openings(const host::element_record& wall, bool side_flag, uint8_t side_value,
                         const plan_point& face_end, const plan_point& untrimmed_begin,
                         const plan_point& centre, double r1, double scale, double bottom_z,
                         const void* info);

}  // namespace coverings
