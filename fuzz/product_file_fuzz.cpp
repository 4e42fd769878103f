// Feeds arbitrary bytes to the product file reader through the simulated host's file library.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/io/product_file.h"
#include "hostsim/files/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "X:\\Host\\Add-Ons\\VeltraneTools\\Fuzz.Version";
  hostsim::files::put_file(path, std::string(reinterpret_cast<const char*>(data), size));
  Archi_frame::Archi_product_file file;
  std::string error;
  if (file.load(path, error) && file.version().size() > size) __builtin_trap();
  return 0;
}
