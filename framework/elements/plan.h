// The project's floor-plan database.
#pragma once
#include "framework/elements/drawing.h"

namespace Archi_frame {

class Archi_plan : public Archi_drawing {
 public:
  Archi_plan(Archi_project* project, uint32_t kind, bool flag)
      : Archi_drawing(project, kind, flag) {}
};

}  // namespace Archi_frame
