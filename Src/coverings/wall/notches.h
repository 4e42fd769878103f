// Openings that reach the edge of the face are notches in the face outline, not holes: each
// flagged opening rectangle is taken out of the outline, so the outline runs straight across it
// and the opening stays a polygon of its own (the notch's own shape where it has more than four
// points). Works on the module's face outline and opening table.
#pragma once
#include <cstdint>

namespace coverings {

// Merges the flagged rectangles of the opening table with the face outline, then cuts the
// steps at the face ends (cut_end_steps). offset is the trimmed face begin's distance from the
// untrimmed one (opening s minus offset is outline s). Answers 0.
int32_t merge_openings_into_outline(bool curved, double offset);

}  // namespace coverings
