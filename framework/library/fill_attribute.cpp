/*
 * Turns the signed number in a fill field into an attribute from the current project's cache, the
 * sign choosing between fill and composite.
 */
#include "framework/library/fill_attribute.h"

#include "framework/library/attribute.h"
#include "framework/library/project.h"
#include "framework/library/spec_cache.h"

namespace Archi_frame {

Archi_attribute* cached_fill(int16_t value) {
  Archi_spec_cache& cache = current_project().get_spec_cache();
  // Widened before negating, so -32768 becomes 32768 and still fits uint16_t; -5 asks for
  // composite 5, and 0 for fill 0.
  if (value < 0)
    return cache.cached_attribute(static_cast<uint16_t>(-int32_t(value)),
                                  attribute_type::composite);
  return cache.cached_attribute(static_cast<uint16_t>(value), attribute_type::fill);
}

std::string fill_name_of(const Archi_attribute* fill) {
  return fill ? fill->name() : std::string();
}

}  // namespace Archi_frame
