// Scenario steps of the slab and roof coverings: the user's input, answered in order,
// slabs and roofs with rectangular outlines, and checks of written parameters.
//
//   <input-point x="1" y="2" z="0"/>                    the next point asked for
//   <input-line x="4" y="0"/>                           the end of the next line
//   <input-poly points="0,0 4,0 4,3 0,0" arcs="2,3,1.57" open="false" count="4"
//               arc-count="1"/>                         a polyline as the host hands it over
//   <input-cancel code="0x81060003"/>                   the next request is refused
//   <slab name="s1" x="0" y="0" w="4" h="3" level="1.5" thickness="0.3"/>
//   <roof name="r1" x="0" y="0" w="4" h="3" pitch="30" height="3" thickness="0.2" slope="1"/>
//                                                       the pivot line is the outline's first edge
//   <expect-parameter element="6#1" name="ac_coords" values="0.0254 0 0 ..."/>
//                                                       a single value or every cell, within 1e-9
//
// Input scripted in a scenario is strict: a request with nothing scripted is cancelled and is a
// problem of the scenario.
#pragma once
#include <memory>
#include <string>

#include "hostsim/input.h"
#include "hostsim/scenario_model.h"

namespace hostsim::scenario::coverings {

// The input script of one played scenario, made at its first input step.
using script = std::unique_ptr<input_script>;

std::string input_point(Host& host, script& input, const step& s);
std::string input_line(Host& host, script& input, const step& s);
std::string input_poly(Host& host, script& input, const step& s);
std::string input_cancel(Host& host, script& input, const step& s);
std::string slab(Host& host, model::names& named, const step& s);
std::string roof(Host& host, model::names& named, const step& s);
std::string expect_parameter(Host& host, model::names& named, const step& s);

// Whether a text is a list of "x,y" points, or of "first,second,sweep" arcs.
bool point_list(const std::string& text);
bool arc_list(const std::string& text);

}  // namespace hostsim::scenario::coverings
