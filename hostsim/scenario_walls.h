// Scenario steps of walls and their doors and windows, stored as the host's create stores them
// (so the join graph knows them):
//
//   <wall name="w1" x1="0" y1="0" x2="5" y2="0" arc="0" height="3" thickness="0.3" base="0"/>
//                             location code 0, offset 0: the wall lies on its line's left
//   <wall-opening name="d1" wall="w1" kind="door" at="2.5" width="0.9" sill="0" height="2.1"/>
//                             kind door or window, centred at `at` along the wall's line
#pragma once
#include <string>

#include "hostsim/scenario_model.h"

namespace hostsim::scenario::walls {

std::string wall(Host& host, model::names& named, const step& s);
std::string wall_opening(Host& host, model::names& named, const step& s);

}  // namespace hostsim::scenario::walls
