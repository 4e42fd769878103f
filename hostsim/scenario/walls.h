// Scenario steps of the wall coverings: walls stored as the host's create stores them (so the
// join graph knows them) and the doors and windows they own.
//
//   <wall name="w1" x1="0" y1="0" x2="4" y2="0" arc="0" thickness="0.3" height="3" base="0"
//         code="0" layer="1"/>                  code: the reference line's location
//   <wall-opening name="win1" wall="w1" kind="window" at="2" width="1" height="1.2" sill="0.9"/>
//                                               kind: window or door; at: its centre along the
//                                               wall's reference line
//       arch="0.4 4" frame="0.05 0 0.05 0.1"    arch: rise and pieces of an arched head; frame:
//                                               left, bottom, right, top widths ('GFRA')
#pragma once
#include <string>

#include "hostsim/scenario/model.h"

namespace hostsim::scenario::walls {

std::string wall(Host& host, model::names& named, const step& s);
std::string wall_opening(Host& host, model::names& named, const step& s);

}  // namespace hostsim::scenario::walls
