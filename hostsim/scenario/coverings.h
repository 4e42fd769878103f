// Scenario steps of the slab and roof coverings: the user's input beyond the free wall
// coverings' points and polylines (hostsim/scenario/model.h), slabs and roofs with rectangular
// outlines, and checks of written arrays.
//
//   <input-line x="4" y="0"/>                           the end of the next line
//   <input-cancel code="0x81060003"/>                   the next point or line request is refused
//   <slab name="s1" x="0" y="0" w="4" h="3" level="1.5" thickness="0.3"/>
//   <roof name="r1" x="0" y="0" w="4" h="3" pitch="30" height="3" thickness="0.2" slope="1"/>
//                                                       the pivot line is the outline's first edge
//   <expect-cells element="6#1" name="ac_coords" values="0.0254 0 0 ..."/>
//                                                       a single value or every cell, within 1e-9
#pragma once
#include <string>

#include "hostsim/scenario/model.h"

namespace hostsim::scenario::coverings {

std::string input_line(Host& host, model::names& named, const step& s);
std::string input_cancel(Host& host, model::names& named, const step& s);
std::string slab(Host& host, model::names& named, const step& s);
std::string roof(Host& host, model::names& named, const step& s);
std::string expect_cells(Host& host, model::names& named, const step& s);

}  // namespace hostsim::scenario::coverings
