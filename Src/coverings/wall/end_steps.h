// Steps at the ends of the face: where the far or near end of the face outline is a vertical
// line that the outline leaves and rejoins (a recess cut by a joining element), the covering
// keeps the straight end and each step becomes an extra flagged polygon of the opening table.
// The face outline itself is left as it is.
#pragma once
#include <cstdint>

#include "Src/coverings/wall/wall_tables.h"

namespace coverings {

// Adds a polygon for each step at the far and near end of the module's face outline. offset is
// the trimmed face begin's distance from the untrimmed one. A table that cannot grow ends the
// pass quietly with what it holds; a step of more than 80 points keeps its first 80.
void cut_end_steps(bool curved, double offset);

// A polygon without its repeated closing point and its redundant points (on curved walls also
// those on the line of their neighbours); on straight walls a last point on the line from the
// one before it to the first goes too.
void clean_polygon(opening_polygon& p, bool curved);

// Removes record r (1 .. count) of the table; the records after it move up.
void remove_opening_record(opening_table& table, int32_t r);

}  // namespace coverings
