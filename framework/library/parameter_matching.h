// Copying parameter values by name from one list into another.
#pragma once
#include <vector>

#include "framework/library/parameter.h"
#include "framework/library/parameter_index.h"

namespace Archi_frame {

// Applied to each parameter of a receiving list: the first source parameter whose lower-cased
// name equals the receiver's is its partner, and the receiver is assigned from it (which does
// nothing unless the partner is of exactly the receiver's class).
class parameter_name_match {
 public:
  parameter_name_match(const std::vector<Archi_parameter*>* source, bool keep_larger)
      : source_(source), keep_larger_(keep_larger) {}
  // The source is indexed at the first application. Assigning from a partner never changes a
  // lower-cased name (the partner's equals the receiver's), so the index stays current while
  // the receiving list is walked, even when a receiver takes the partner's letter case.
  void operator()(Archi_parameter* p);

 private:
  const std::vector<Archi_parameter*>* source_;  // not owned
  bool keep_larger_;
  parameter_name_index index_;
  bool indexed_ = false;
};

// Every receiver takes the value of its partner in the source; neither list changes length or
// order, and the source is only read.
void copy_matching_parameters(const std::vector<Archi_parameter*>& receivers,
                              const std::vector<Archi_parameter*>& source, bool keep_larger);

}  // namespace Archi_frame
