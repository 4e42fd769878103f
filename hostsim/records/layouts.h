// The host's records as the simulated host reads and writes them: every record of
// hostsim/records/layouts.def as a namespace of its own (hostsim::layout::wall), its size as
// `size` and each field as a host::field of its kind at its offset, so the simulator's records
// keep their own layout whatever host/ defines for the add-on.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "host/record.h"

namespace hostsim::layout {

namespace kinds {
using i8 = int8_t;
using u8 = uint8_t;
using i16 = int16_t;
using u16 = uint16_t;
using i32 = int32_t;
using u32 = uint32_t;
using f32 = float;
using f64 = double;
using guid = host::guid;
using ptr = const void*;
using block = char*;
using handle = char**;
template <std::size_t N>
using bytes = std::array<unsigned char, N>;
}  // namespace kinds

#define HOST_RECORD(record, bytes)           \
  namespace record {                         \
  inline constexpr std::size_t size = bytes; \
  }
#define HOST_RECORD_CHOICE(record, bytes) HOST_RECORD(record, bytes)
#define HOST_FIELD(record, name, kind, offset)   \
  namespace record {                             \
  using name = host::field<kinds::kind, offset>; \
  }
#define HOST_FIELD_CHOICE(record, name, kind, offset) HOST_FIELD(record, name, kind, offset)
#define HOST_BYTES(record, name, offset, width)          \
  namespace record {                                     \
  using name = host::field<kinds::bytes<width>, offset>; \
  }
#define HOST_BYTES_CHOICE(record, name, offset, width) HOST_BYTES(record, name, offset, width)
#define HOST_BYTES_OPEN(record, name, offset, width) HOST_BYTES(record, name, offset, width)
#define HOST_FIELD_ALSO(record, name, kind)
#include "hostsim/records/layouts.def"
#undef HOST_RECORD
#undef HOST_RECORD_CHOICE
#undef HOST_FIELD
#undef HOST_FIELD_CHOICE
#undef HOST_BYTES
#undef HOST_BYTES_CHOICE
#undef HOST_BYTES_OPEN
#undef HOST_FIELD_ALSO

// Where a run of bytes begins and how long it is.
template <class F>
constexpr std::size_t offset_of = F::offset;
template <class F>
constexpr std::size_t width_of = sizeof(typename F::type);

}  // namespace hostsim::layout
