// The one-time carry-over of the old "VRNTools.ini" settings (zone categories and the base
// hotspots) into the tools configuration "VRNTools.xml".
#pragma once

namespace Archi_frame {

class Archi_application;

// Runs only while the INI file exists beside the tools folder and no user copy of the
// configuration exists yet, so a later run never overwrites later changes. A configuration that
// does not read, or a write that fails, is told in an error alert.
void migrate_tools_configuration(const Archi_application& app);

}  // namespace Archi_frame
