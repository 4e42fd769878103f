// The wall covering's parameter set: the last step of a wall covering's rebuild writes the
// computed face (its length, height, radius, mitre angles, the joining walls' steps, the openings
// and the outline runs) and the wall's attributes into the covering's parameter list. The names,
// shapes and units are the contract with the covering's library part.
#pragma once
#include <cstdint>

#include "Src/coverings/wall/wall_tables.h"
#include "host/lib/memory.h"

namespace coverings {

// The wall's own values the covering copies: thicknesses at both ends, then materials, pens and
// types as the wall record holds them.
struct wall_attributes {
  double begin_thickness = 0;
  double end_thickness = 0;
  int16_t left_material = 0;
  int16_t right_material = 0;
  int16_t edge_material = 0;
  int16_t wall_pen = 0;
  int16_t contour_pen = 0;
  int16_t background_pen = 0;
  int16_t fill_pen = 0;
  int16_t fill_type = 0;
  int16_t line_type = 0;
};

// The order of junction records: 0 for the same record or when either state is 0; otherwise by
// s_begin, 0 within 1e-6. Not a strict weak order.
int32_t compare_junctions(const junction_record* a, const junction_record* b);
// Sorts records 1 to count of the table (record 0 stays) by compare_junctions with a stable
// merge, which never reads outside the records whatever the comparison answers. Records the
// order cannot tell apart keep their table order.
void sort_junctions(junction_table& table);

// Writes the face of the module's working tables into the parameter list: r1 the face radius
// (0 straight), sweep its angle, segments the arc resolution, offset the face begin's offset
// along the untrimmed side line, side the reference side. Sorts the junctions and pulls outline
// markers beyond the outline's count back to it. Answers 0, or own_failure when a row of
// "ac_angles", "ac_bot_poly" or "ac_top_poly" cannot be written (the part lacks the array or
// it cannot grow); a failing "ac_wd_poly" row stops that array and "ac_side_poly" only.
int32_t wall_write_parameters(double r1, double sweep, double segments, double offset, uint8_t side,
                              const wall_attributes& wall, HostHandle list);

}  // namespace coverings
