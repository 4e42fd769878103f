#include "Src/column/plan_switch.h"

#include "framework/elements/drawing.h"

namespace {
// Switches of this load of the add-on that have not ended; one thread, one callback at a time.
int32_t open_switches = 0;
}  // namespace

plan_switch::plan_switch(Archi_frame::Archi_drawing& plan) : plan_(plan) {
  if (open_switches++ == 0) plan_.switch_to_plan();
}

plan_switch::~plan_switch() {
  if (open_) --open_switches;
}

void plan_switch::restore() {
  if (!open_) return;
  open_ = false;
  if (--open_switches == 0) plan_.restore_database();
}

int32_t plan_switch::depth() { return open_switches; }
