// The host's byte-order conversions (root library): each takes the platform sign that travels
// with stored data and turns a value as stored into the running machine's form, in place.
#pragma once
#include <cstdint>

#include "host/lib/memory.h"

namespace host {

// Platform signs of stored data.
constexpr int32_t platform_windows = 'WW';  // 0x5757: the running machine's order
constexpr int32_t platform_mac = 'MM';      // 0x4D4D: the other byte order

}  // namespace host

HOST_LIB void IVShort(int32_t platform, int16_t* value);
HOST_LIB void IVUShort(int32_t platform, uint16_t* value);
HOST_LIB void IVLong(int32_t platform, int32_t* value);
HOST_LIB void IVULong(int32_t platform, uint32_t* value);
HOST_LIB void IVDouble(int32_t platform, double* value);
// A stored byte: nothing to turn.
HOST_LIB void IVBool(int32_t platform, unsigned char* value);
