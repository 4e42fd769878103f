/*
 * Asks the host for its own file location, drops the last two names from it and returns the rest
 * as path text.
 */
#include "framework/io/addon_folder.h"

#include <array>

#include "host/forwarders.h"
#include "host/lib/files.h"
#include "host/records.h"

namespace Archi_frame {

std::string addon_folder_path() {
  host::file_location_record location;
  host_get_own_file_location(location.data());
  IOLocationDeleteLastLocalName(location.data());
  IOLocationDeleteLastLocalName(location.data());
  std::array<char, host::path_text_size> path{};
  IOLocationToPath(location.data(), path.data());
  // Ends the text even when it fills the whole buffer.
  path.back() = 0;
  return path.data();
}

}  // namespace Archi_frame
