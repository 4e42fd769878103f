// An element's host 3D model. Not read from the host yet: it never loads.
#pragma once
#include <cstdint>

namespace Archi_frame {

class Archi_3d_description {
 public:
  bool is_loaded() const { return loaded_; }
  // Reads the model of the element with this index and type; false while models are not read.
  bool load(int32_t, uint32_t) { return loaded_; }

 private:
  bool loaded_ = false;
};

}  // namespace Archi_frame
