/*
 * Hands both arguments to cut_end_steps unchanged, then answers a constant 0.
 */
#include "Src/coverings/notches.h"

#include "Src/coverings/end_steps.h"

namespace coverings {

int32_t merge_openings_into_outline(bool curved, double offset) {
  cut_end_steps(curved, offset);
  return 0;
}

}  // namespace coverings
