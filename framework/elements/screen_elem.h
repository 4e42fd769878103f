// A predicate over elements, asked by a database's filtered enumeration for every element the
// cursor stops on.
#pragma once

namespace Archi_frame {

class Archi_element;

class Screen_elem {
 public:
  virtual ~Screen_elem() = default;
  virtual bool accept(Archi_element& element) = 0;
};

}  // namespace Archi_frame
