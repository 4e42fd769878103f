// Narrow texts as the host's UTF-16 interfaces take them.
#pragma once
#include <string>
#include <string_view>

namespace Archi_frame {

// Each byte becomes one UTF-16 unit; the text ends at its first NUL. Bytes past ASCII pass as
// their Latin-1 values until the code page table is in.
std::u16string to_host_utf16(std::string_view text);

}  // namespace Archi_frame
