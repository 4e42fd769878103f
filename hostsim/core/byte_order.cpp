// The byte-order conversions: data signed 'MM' has the other byte order and is swapped; data of
// any other sign is taken as the running machine's own.
#include <cstring>

#include "host/lib/byte_order.h"
#include "hostsim/core/library_call.h"

namespace {

// The bytes are reversed in place, so a second call on the same value undoes the first. A value
// read from foreign data must be turned exactly once.
template <class T>
void turn(int32_t platform, T* value) {
  if (!value || platform != host::platform_mac) return;
  // The work is done on a byte copy, so a half-turned double is never handled as a number.
  unsigned char b[sizeof(T)];
  std::memcpy(b, value, sizeof(T));
  // Pairs are exchanged from the outside in: the bytes 12 34 56 78 become 78 34 56 12 at i = 0 and
  // 78 56 34 12 at i = 1.
  for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
    unsigned char t = b[i];
    b[i] = b[sizeof(T) - 1 - i];
    b[sizeof(T) - 1 - i] = t;
  }
  std::memcpy(value, b, sizeof(T));
}

}  // namespace

void IVShort(int32_t platform, int16_t* value) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "IVShort", platform, value);
  turn(platform, value);
}
void IVUShort(int32_t platform, uint16_t* value) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "IVUShort", platform, value);
  turn(platform, value);
}
void IVLong(int32_t platform, int32_t* value) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "IVLong", platform, value);
  turn(platform, value);
}
void IVULong(int32_t platform, uint32_t* value) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "IVULong", platform, value);
  turn(platform, value);
}
void IVDouble(int32_t platform, double* value) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "IVDouble", platform, value);
  turn(platform, value);
}
// A single byte has no order to turn, so the value stays as it is whatever the platform.
void IVBool(int32_t platform, unsigned char* value) {
  hostsim::library_call call(hostsim::library_call::no_failure{}, "IVBool", platform, value);
}
