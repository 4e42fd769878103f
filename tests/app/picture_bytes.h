// Bitmap files for the picture tests: a DIB of any header values, with its colour table, masks
// and rows of the sizes the header names (or a chosen length).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace picture_bytes {

struct dib_spec {
  int32_t width = 2;
  int32_t height = 2;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t colours_used = 0;
  uint32_t header_size = 40;
  uint16_t planes = 1;
  uint32_t size_image = 0;
  int64_t cut = 0;  // bytes left off the end
};

inline void put32(std::string& s, std::size_t at, uint32_t v) { std::memcpy(&s[at], &v, 4); }
inline void put16(std::string& s, std::size_t at, uint16_t v) { std::memcpy(&s[at], &v, 2); }

inline std::string dib(const dib_spec& d) {
  uint64_t colours = d.colours_used;
  if (colours == 0 && d.bits <= 8) colours = uint64_t(1) << d.bits;
  const uint64_t masks = d.compression == 3 ? 12 : 0;
  const uint64_t rows_abs = uint64_t(d.height < 0 ? -int64_t(d.height) : d.height);
  const uint64_t stride = (uint64_t(d.width > 0 ? d.width : 0) * d.bits + 31) / 32 * 4;
  const uint64_t pixels =
      (d.compression == 1 || d.compression == 2) ? d.size_image : stride * rows_abs;
  const uint64_t header = std::max<uint64_t>(d.header_size, 40);
  const uint64_t total = 14 + header + 4 * colours + masks + pixels;
  std::string s(std::size_t(total), '\x5a');
  s[0] = 'B';
  s[1] = 'M';
  put32(s, 2, uint32_t(total));
  put32(s, 6, 0);
  put32(s, 10, uint32_t(14 + header + 4 * colours + masks));
  std::memset(&s[14], 0, 40);
  put32(s, 14, d.header_size);
  put32(s, 18, uint32_t(d.width));
  put32(s, 22, uint32_t(d.height));
  put16(s, 26, d.planes);
  put16(s, 28, d.bits);
  put32(s, 30, d.compression);
  put32(s, 34, d.size_image);
  put32(s, 46, d.colours_used);
  s.resize(std::size_t(int64_t(s.size()) - d.cut));
  return s;
}

}  // namespace picture_bytes
