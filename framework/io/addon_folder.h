// The folder that holds the add-on's tools folder ("X:\Host\Add-Ons"), two levels above the
// add-on file the host names.
#pragma once
#include <string>

namespace Archi_frame {

// The host's answers are not examined: an empty location gives the empty path.
std::string addon_folder_path();

}  // namespace Archi_frame
