// Feeds arbitrary bytes as an INI-style file: the lines read, written and read again are the
// same lines.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/io/ini_file.h"
#include "host/lib/files.h"
#include "hostsim/files/files.h"

namespace {

// Turns a path into the location record that Archi_ini_file takes for both reading and writing.
host::file_location_record at(const char* path) {
  host::file_location_record location;
  IOLocationFromPath(location.data(), path);
  return location;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Archi_frame::Archi_ini_file;
  hostsim::files::put_file("X:\\Fuzz\\in.ini",
                           std::string(reinterpret_cast<const char*>(data), size));
  Archi_ini_file ini(at("X:\\Fuzz\\in.ini"));
  // The first object stays alive after writing, as it is the reference the second reading is
  // compared with.
  if (!ini.write_to(at("X:\\Fuzz\\out.ini"))) __builtin_trap();
  Archi_ini_file again(at("X:\\Fuzz\\out.ini"));
  // Equal counts are settled first, so each index in the loop below exists in both files.
  if (again.lines().count() != ini.lines().count()) __builtin_trap();
  for (int32_t i = 0; i < ini.lines().count(); ++i)
    if (again.lines().get(i) != ini.lines().get(i)) __builtin_trap();
  if (again.entry_count() != ini.entry_count()) __builtin_trap();
  // Checked while both objects still exist, so neither reading nor writing may leave closing a
  // file to a destructor.
  if (hostsim::files::open_files() != 0) __builtin_trap();
  return 0;
}
