// Scenario steps of walls with doors and windows: a wall along a line (straight, or curved by
// its arc angle) and an opening standing in it, with the shapes the simulated host gives it.
//
//   <wall-line name="w1" x1="0" y1="0" x2="5" y2="0" height="3" thickness="0.3" arc="0"/>
//   <opening name="d1" wall="w1" type="5" at="1.5" width="0.9" sill="0" height="2.1"
//            arch="0.4 4" frame="0.05 0 0.05 0.05"/>
//                             at: its centre along the wall's reference line; arch: rise and
//                             pieces of an arched head; frame: left, bottom, right, top ('GFRA')
#pragma once
#include <string>

#include "hostsim/scenario_model.h"

namespace hostsim::scenario::walls {

std::string wall_line(Host& host, model::names& named, const step& s);
std::string opening(Host& host, model::names& named, const step& s);

}  // namespace hostsim::scenario::walls
