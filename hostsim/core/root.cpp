/*
 * Formats times and identifiers as text into buffers the caller owns. The time text comes from the
 * second count by integer arithmetic alone, with no time zone applied. A buffer that is too small
 * gets an empty string from the time function and an error code from the identifier function, not
 * shortened text.
 */
#include "host/lib/root.h"

#include <cstdio>
#include <cstring>

#include "host/codes.h"
#include "hostsim/core/library_call.h"

namespace {

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void civil_from_days(int64_t z, int& y, int& m, int& d) {
  // Moves the start to 0000-03-01, so that the leap day falls at the end of a year and eras of
  // 146097 days repeat. Day 0 becomes 719468: era 4, year 369 within it, day 306 counted from
  // March, month index 10, which comes out as 1970-01-01.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

int32_t TIGetTimeString(int32_t time, uint32_t flags, char* buffer, int32_t size) {
  hostsim::library_call call("TIGetTimeString", time, flags, buffer, size);
  if (!buffer || size <= 0) return 0;
  if (call.failed()) {
    buffer[0] = '\0';
    return 0;
  }
  const int64_t t = time;
  // Rounds down for times before 1970, where plain division would round towards zero: -1 gives day
  // -1 and second 86399, that is 1969-12-31 23:59:59.
  const int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  const int64_t secs = t - days * 86400;
  int y, m, d;
  civil_from_days(days, y, m, d);
  const int hh = static_cast<int>(secs / 3600), mm = static_cast<int>(secs / 60 % 60),
            ss = static_cast<int>(secs % 60);
  int n;
  if (flags == 1)
    n = std::snprintf(buffer, size, "%04d-%02d-%02d", y, m, d);
  else if (flags == 2)
    n = std::snprintf(buffer, size, "%02d:%02d:%02d", hh, mm, ss);
  else
    n = std::snprintf(buffer, size, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, hh, mm, ss);
  // snprintf answers the full length without the terminator, so n == size is already cut: a date
  // of 10 characters needs a size of 11.
  if (n < 0 || n >= size) {
    buffer[0] = '\0';
    return 0;
  }
  return n;
}

HostErrCode HostRoot_GuidToString(const unsigned char* b, char* buffer, int32_t size) {
  hostsim::library_call call("HostRoot_GuidToString", b, buffer, size);
  if (call.failed()) return call.code();
  // The text has 36 characters, and the terminator makes 37.
  if (!b || !buffer || size < 37) return host::err_bad_parameter;
  // The first three fields are stored low byte first: bytes 01 02 03 04 print as 04030201. The
  // last eight bytes print in their stored order.
  const uint32_t data1 =
      uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  const uint32_t data2 = uint32_t(b[4]) | uint32_t(b[5]) << 8;
  const uint32_t data3 = uint32_t(b[6]) | uint32_t(b[7]) << 8;
  std::snprintf(buffer, size, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", data1, data2,
                data3, b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return 0;
}
