/*
 * Assigns to each receiver from the first source parameter of the same lower-cased name, with one
 * index of the source serving the whole walk.
 */
#include "framework/library/parameter_matching.h"

#include "framework/base/charset.h"

namespace Archi_frame {

void parameter_name_match::operator()(Archi_parameter* p) {
  if (!indexed_) {
    index_.build(*source_);
    indexed_ = true;
  }
  const int32_t partner = index_.first(to_lower(p->name()));
  // A receiver without a partner keeps its value.
  if (partner < 0) return;
  p->assign(*(*source_)[static_cast<std::size_t>(partner)], keep_larger_);
}

void copy_matching_parameters(const std::vector<Archi_parameter*>& receivers,
                              const std::vector<Archi_parameter*>& source, bool keep_larger) {
  parameter_name_match match(&source, keep_larger);
  for (Archi_parameter* p : receivers) match(p);
}

}  // namespace Archi_frame
