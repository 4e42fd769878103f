// Interactive input: the user clicks a point, a line, an arc or a polygon in the host's current
// window, prompted in the host's prompt line. A cancelled or failed input returns nothing: it
// throws User_abort_err.
#pragma once
#include <string>

#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/segment.h"
#include "host/records.h"

namespace Archi_frame {

// The prompts are the host's 8-bit texts; the host shows at most their first 255 characters.
// With `picked`, it receives what the user picked at the point.
Archi_point input_point(std::string prompt, host::neig_record* picked = nullptr);
// The start with the first prompt, then the end with the second.
Archi_segment input_line(std::string start_prompt, std::string end_prompt);
Archi_segment input_line_from(const Archi_point& start, std::string end_prompt);
// Centre, start point and end point: the signed sweep from start to end about the centre,
// 0 <= sweep < 2pi counterclockwise, negative when the user drew the arc clockwise. An end or
// start on the centre throws Bad_line.
double input_arc_sweep(std::string centre_prompt, std::string start_prompt, std::string end_prompt);
// The first point, then the rest; a vertex the polygon holds already is left out.
Archi_polygon input_polygon(std::string first_prompt, std::string rest_prompt);

}  // namespace Archi_frame
