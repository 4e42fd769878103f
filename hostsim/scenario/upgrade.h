// Scenario steps of the upgrade of old accessory objects: parts of the project's own library from
// part files and old objects placed with their values (walls are the wall coverings' <wall>
// step, hostsim/scenario/walls.h).
//
//   <project-part file="scenarios/library/wall_kestor.part"/>
//                             a part file, named from the current folder, joins the library
//   <old-object name="o1" part="WallKestor" x="0" y="0" angle="0" layer="1"
//               values="ac_wall_length=5 ac_coords=0.0254,0,0,0.0508,0,0"/>
//                             an object of the part of that document name, the angle in degrees;
//                             each value a number or an array's cells row by row
#pragma once
#include <string>

#include "hostsim/scenario/model.h"

namespace hostsim::scenario::upgrade {

std::string project_part(Host& host, model::names& named, const step& s);
std::string old_object(Host& host, model::names& named, const step& s);

}  // namespace hostsim::scenario::upgrade
