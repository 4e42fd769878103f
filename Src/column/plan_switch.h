// The floor plan made current for a covering step and the user's database made current again
// after it. Steps nest (a recomputation inside a batch's move or rebuild): only the outermost
// switch saves the user's database and only its end restores it, so a nested step never
// replaces the saved record with the floor plan's own.
#pragma once
#include <cstdint>

namespace Archi_frame {
class Archi_drawing;
}

class plan_switch {
 public:
  // Makes the floor plan current unless an outer switch already did.
  explicit plan_switch(Archi_frame::Archi_drawing& plan);
  plan_switch(const plan_switch&) = delete;
  plan_switch& operator=(const plan_switch&) = delete;
  // Without `restore`, only the nesting depth is given back: no host call on this path.
  ~plan_switch();

  // The outermost switch makes the saved database current again; an inner one does nothing.
  void restore();
  static int32_t depth();

 private:
  Archi_frame::Archi_drawing& plan_;
  bool open_ = true;
};
