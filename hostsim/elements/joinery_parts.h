// Doors, windows, lamps, zones, hotspots, cameras and groups in the simulated element store:
// their default records, the refusal of an opening that names no wall, the library index each
// placed part carries, a zone's outline counts and a group's opaque memo part.
#pragma once
#include <cstdint>

#include "host/element_records.h"
#include "hostsim/elements/elements.h"
#include "hostsim/records/layouts.h"

namespace hostsim::joinery_parts {

// The memo part of a group: bytes the host keeps for it and the add-on carries back unchanged.
constexpr std::size_t group_part = hostsim::layout::element_memo::group_data::offset;
constexpr uint32_t group_bit = memo_bits::group_data;

// 0, or 0x81060068 for a door or window whose owner GUID (272) names no live wall.
int32_t refused(element_store& store, const host::element_record& record);
// The library index of an element placing a part (objects and lamps 264, doors and windows
// 248, zones 480); 0 for other types.
int32_t placed_index(const host::element_record& record);
// After every create and change: a zone's counts at 488 follow its memo's outline.
void derive_zone_counts(stored_element& element);
// Default records: openings, lamps and zones name their standard part (door, window, light,
// zone stamp) and carry its parameters; a hotspot has pen 1 at (0, 0).
void defaults(host::element_record& record, memo_parts& memo);

}  // namespace hostsim::joinery_parts
