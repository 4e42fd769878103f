// Placing the coverings of the collected hosts comes with the column coverings; until then the
// settings object is taken and nothing is placed.
#include <memory>

#include "Src/accessory_base.h"
#include "framework/library/object.h"

void accessory_base::place_coverings(Archi_frame::Archi_select&,
                                     Archi_frame::Archi_object* settings) {
  std::unique_ptr<Archi_frame::Archi_object> owned(settings);
}
