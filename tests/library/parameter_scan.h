// The first-match scan by lower-cased name as the lookups are specified: the oracle of the
// name index.
#pragma once
#include <string>
#include <vector>

#include "framework/base/charset.h"
#include "framework/library/parameter.h"

namespace param_kit {

// The position of the first parameter whose name equals the asked name once both are
// lower-cased; -1 when none does.
inline int32_t scan_first(const std::vector<Archi_frame::Archi_parameter*>& list,
                          const std::string& name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (Archi_frame::to_lower(list[i]->name()) == Archi_frame::to_lower(name))
      return static_cast<int32_t>(i);
  return -1;
}

}  // namespace param_kit
