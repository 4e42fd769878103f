#include "framework/library/comp_wall.h"

#include "framework/base/exception.h"
#include "framework/base/host_handle.h"
#include "framework/library/attribute_definitions.h"
#include "host/forwarders.h"

namespace Archi_frame {

bool Archi_comp_wall::read_memo() {
  if (memo_loaded()) return true;
  skins_.clear();
  if (!read_fills()) throw Archi_exception("", "Error retrieving composite memo data.");
  set_memo_loaded(true);
  return true;
}

bool Archi_comp_wall::read_fills() {
  host::attribute_extended_definitions_record definitions;
  const int32_t code =
      host_attribute_get_extended_definitions(int32_t(kind_type), index(), definitions.data());
  const GSHandle handle = definitions.get<host::attribute_extended_definitions::skins>();
  const bool ok = code == host::no_error && handle;
  if (ok) {
    const int16_t count = own_part().get<host::attribute::composite::skin_count>();
    for (const auto& skin : handle_entries<host::composite_skin::size>(handle, count))
      skins_.emplace_back(skin);
  }
  release_attribute_definitions(definitions.data());
  return ok;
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
  for (const auto& skin : skins_)
    if (skin.is_flagged()) sum += skin.thickness();
  return sum;
}

double Archi_comp_wall::outer_thickness() {
  read_memo();
  double sum = 0;
  for (const auto& skin : skins_) {
    if (skin.is_flagged()) break;
    sum += skin.thickness();
  }
  return sum;
}

}  // namespace Archi_frame
