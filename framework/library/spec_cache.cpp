#include "framework/library/spec_cache.h"

namespace Archi_frame {

Archi_spec_cache::~Archi_spec_cache() = default;

bool Archi_spec_cache::first_font(std::string&, bool) { return false; }
bool Archi_spec_cache::next_font(std::string&, bool) { return false; }
std::vector<std::string> Archi_spec_cache::font_charsets(std::string_view) { return {}; }

}  // namespace Archi_frame
