// What a database's or a set's walk hands each new element wrapper to.
#pragma once
#include <cstdint>

namespace Archi_frame {

class Archi_element;

class element_visitor {
 public:
  virtual ~element_visitor() = default;
  // True when the visitor keeps the wrapper (it owns it then); a wrapper it does not keep is
  // deleted by the walk.
  virtual bool visit(Archi_element* element, int32_t flag) = 0;
};

}  // namespace Archi_frame
