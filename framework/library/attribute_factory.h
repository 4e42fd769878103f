// The class-wide map from attribute type to the creator of its kind. The first specification
// made from a project context fills it; types without a kind (11 to 14) have no creator.
#pragma once
#include <cstdint>

#include "host/attribute_records.h"

namespace Archi_frame {

class Archi_attribute;
class Archi_specification;

// Answers a new attribute of its kind built from the record, that the caller owns; null when it
// cannot be allocated.
using attribute_creator = Archi_attribute* (*)(const host::attribute_record& record,
                                               Archi_specification* owner);

namespace attribute_factory {

bool empty();
// Registers the ten kinds.
void fill();
// The creator of a type; null for a type without one.
attribute_creator find(uint32_t type);

}  // namespace attribute_factory

}  // namespace Archi_frame
