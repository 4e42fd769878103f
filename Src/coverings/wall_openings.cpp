/*
 * Answers 0 for any wall, reading no argument and leaving the opening table untouched.
 */
#include "Src/coverings/wall_openings.h"

namespace coverings {

int32_t collect_openings(const host::element_record&, bool, uint8_t, const plan_point&,
                         const plan_point&, const plan_point&, double, double, double,
                         const void*) {
  return 0;
}

}  // namespace coverings
