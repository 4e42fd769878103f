/*
 * Defines cut_end_steps as a call that has no effect.
 */
#include "Src/coverings/end_steps.h"

namespace coverings {

void cut_end_steps(bool, double) {}

}  // namespace coverings
