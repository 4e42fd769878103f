// The attribute a fill field of an element record holds: fill fields carry either a fill index or
// the negated index of a composite.
#pragma once
#include <cstdint>
#include <string>

namespace Archi_frame {

class Archi_attribute;

// From the project's attribute cache: a negative value the composite of index -value, any other
// the fill of that index; null when the cache has none. The cache owns it.
Archi_attribute* cached_fill(int16_t value);
// Its name; empty when there is none.
std::string fill_name_of(const Archi_attribute* fill);

}  // namespace Archi_frame
