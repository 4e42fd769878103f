/*
 * Loads a composite's skins from the host on demand and sums their thicknesses. The skin accessor
 * and both sums go through read_memo first, so they work on a loaded list or throw.
 */
#include "framework/library/comp_wall.h"

#include "framework/base/exception.h"
#include "framework/library/attribute_definitions.h"

namespace Archi_frame {

bool Archi_comp_wall::read_memo() {
  if (memo_loaded()) return true;
  skins_.clear();
  if (!read_fills()) throw Archi_exception("", "Error retrieving composite memo data.");
  set_memo_loaded(true);
  return true;
}

// Appends to skins_, which is why read_memo clears the list first.
bool Archi_comp_wall::read_fills() {
  std::vector<host::composite_skin_record> records;
  const int16_t count = own_part().get<host::attribute::composite::skin_count>();
  if (!read_definition_records<host::attribute_extended_definitions::skins,
                               host::composite_skin::size>(kind_type, index(), count,
                                                           definition_handle::disposed, records))
    return false;
  for (const auto& r : records) skins_.emplace_back(r);
  return true;
}

const Archi_comp_wall_fill& Archi_comp_wall::fill(int32_t index) {
  read_memo();
  if (index < 0 || int64_t(index) >= int64_t(skins_.size()))
    throw Archi_except_badindex("Archi_comp_wall::fill");
  return skins_[std::size_t(index)];
}

double Archi_comp_wall::core_thickness() {
  read_memo();
  double sum = 0;
  // Flagged skins count wherever they stand: thicknesses 2, 20 (flagged), 1 give 20.
  for (const auto& skin : skins_)
    if (skin.is_flagged()) sum += skin.thickness();
  return sum;
}

double Archi_comp_wall::outer_thickness() {
  read_memo();
  double sum = 0;
  for (const auto& skin : skins_) {
    // Stops at the first flagged skin, so 2, 20 (flagged), 1 give 2 and the last skin is not
    // counted.
    if (skin.is_flagged()) break;
    sum += skin.thickness();
  }
  return sum;
}

}  // namespace Archi_frame
