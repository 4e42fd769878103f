// The host's own bytes of an element record: within the part of its type (the leading bytes the
// type's class keeps), every byte after the header that no field of the type names. Records the
// host makes itself carry a pattern there, which a class that keeps fewer bytes than its part
// writes over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/element_records.h"

namespace hostsim::host_bytes {

// The leading bytes that make the type's part; 0 for a type the layouts give none.
std::size_t part_size(uint32_t type);
// Whether the byte at the offset of a record of that type is one of the host's own.
bool own_byte(uint32_t type, std::size_t offset);
// The pattern the host keeps in its own byte at that offset.
unsigned char pattern(std::size_t offset);

// Lays the pattern into every own byte of a record of its type.
void lay_pattern(host::element_record& record);
// The first own byte that a change through a full mask (every mask byte 0xFF) would turn from
// the host's pattern into something else; none for any other mask.
std::optional<std::size_t> overwritten(const host::element_record& stored, const void* source,
                                       const void* mask);

}  // namespace hostsim::host_bytes
