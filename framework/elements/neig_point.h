// One point of an element as a neig names it, turned into its plan coordinate by the host's
// neig-to-coordinate query ('NTOC'), in a dimension-point record.
#pragma once
#include <cstdint>

#include "framework/elements/dimension_point.h"
#include "host/record.h"

namespace Archi_frame {

// The record names the element (its type and index) and the point; the coordinate stands at 40
// and again at 272. False, out unchanged, when the host has no such point.
bool neig_point(uint32_t neig_type, const host::guid& element, uint32_t element_type,
                int32_t element_index, uint32_t point, Archi_dimension_point& out);

}  // namespace Archi_frame
