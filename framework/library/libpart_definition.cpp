#include "framework/library/libpart_definition.h"

namespace Archi_frame {

std::u16string Archi_libpart_definition::file_name() const {
  std::u16string name;
  const unsigned char* at = record_.data() + host::libpart::file_name_offset;
  for (std::size_t i = 0; i < host::libpart::name_units; ++i) {
    char16_t unit;
    std::memcpy(&unit, at + 2 * i, sizeof unit);
    if (!unit) break;
    name.push_back(unit);
  }
  return name;
}

host::handle Archi_libpart_definition::section(host::fourcc, int16_t) const { return nullptr; }

}  // namespace Archi_frame
