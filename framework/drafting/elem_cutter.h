// A cutter that splits one element into pieces along a cutting line; the element classes that
// can be cut hand one out. No class does yet.
#pragma once

namespace Archi_frame {

class Archi_elem_cutter {
 public:
  virtual ~Archi_elem_cutter() = default;
};

}  // namespace Archi_frame
