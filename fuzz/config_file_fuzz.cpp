// Feeds arbitrary bytes as the user copy of the tools configuration. A copy that reads must be
// written and read again with the same settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/io/config_file.h"
#include "framework/io/xml_reader.h"
#include "hostsim/files/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Archi_frame::Archi_config_file;
  static const std::string path = Archi_config_file::user_path();
  hostsim::files::put_file(path, std::string(reinterpret_cast<const char*>(data), size));
  Archi_config_file config;
  std::string error;
  if (!config.read(error)) return 0;
  const int32_t hotspots = config.get_base_hotspots();
  std::string zone, zone_again;
  const bool has_zone = config.get_zone_category("Living", zone);
  if (!config.write(error)) __builtin_trap();
  // Escaping can grow a document past the reader's cap; such a file is refused by design.
  if (hostsim::files::read(path)->size() > Archi_frame::Archi_xml_reader::max_file_size) return 0;
  Archi_config_file again;
  if (!again.read(error) || again.get_base_hotspots() != hotspots ||
      again.get_zone_category("Living", zone_again) != has_zone)
    __builtin_trap();
  if (hostsim::files::open_files() != 0) __builtin_trap();
  return 0;
}
