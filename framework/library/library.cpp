#include "framework/library/library.h"

namespace Archi_frame {

Archi_library::~Archi_library() = default;

std::unique_ptr<Archi_libpart_definition> Archi_library::definition_by_file(std::u16string_view) {
  return nullptr;
}

// Units up to 0xFF pass as their Latin-1 bytes until the code page table is in; the rest have no
// narrow form here and become '?'. The text ends at its first NUL.
std::string narrow_string(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    if (!unit) break;
    out.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
  }
  return out;
}

}  // namespace Archi_frame
