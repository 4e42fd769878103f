#include "framework/library/library.h"

#include "framework/base/charset.h"

namespace Archi_frame {

Archi_library::~Archi_library() = default;

std::unique_ptr<Archi_libpart_definition> Archi_library::definition_by_file(std::u16string_view) {
  return nullptr;
}

// Through the host's Unicode-to-ANSI conversion; the text ends at its first NUL.
std::string narrow_string(std::u16string_view text) { return narrow(std::u16string(text)); }

}  // namespace Archi_frame
