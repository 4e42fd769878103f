// The project's attribute cache and its font list.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/library/specification.h"

namespace Archi_frame {

class Archi_spec_cache : public Archi_specification {
 public:
  explicit Archi_spec_cache(Archi_project* project) : Archi_specification(project) {}
  Archi_spec_cache() = default;
  // Deletes every cached attribute and the font list.
  ~Archi_spec_cache() override;

  // The font list: the first and the following font names, with or without the charset
  // variants; false when the list is empty or at its end. The host's fonts are not read yet, so
  // the list is empty.
  bool first_font(std::string& name, bool with_charsets);
  bool next_font(std::string& name, bool with_charsets);
  // The charsets offered for a font, in order.
  std::vector<std::string> font_charsets(std::string_view font_name);
};

}  // namespace Archi_frame
