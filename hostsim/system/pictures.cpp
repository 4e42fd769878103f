/*
 * Turns a short text form into a bitmap file of one flat colour, inside a handler that install
 * registers with the host. The handler obeys shared settings: a set failure wins over a set
 * answer, and with neither it parses the source itself. install clears these settings, so
 * fail_with and answer_with must be called after it.
 */
#include "hostsim/system/pictures.h"

#include <cstdio>
#include <cstring>

#include "host/codes.h"
#include "host/lib/memory.h"
#include "host/picture_records.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "hostsim/records/layouts.h"

namespace hostsim::pictures {
namespace {

struct state {
  std::optional<std::string> answer;
  int32_t failure = 0;
  int32_t conversions = 0;
};
state& st() {
  static state s;
  return s;
}

// Keeps the sizes small: 1024 by 1024 makes rows of 3072 bytes and 3145728 bytes of pixels, well
// within the int32_t size that the allocation takes.
constexpr int32_t largest_side = 1024;

void put32(std::string& out, std::size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); }
void put16(std::string& out, std::size_t at, uint16_t v) { std::memcpy(&out[at], &v, 2); }

}  // namespace

std::string picture_form(int32_t width, int32_t height, uint32_t rgb) {
  char text[64];
  std::snprintf(text, sizeof text, "SIMPIC %d %d %06x", int(width), int(height), unsigned(rgb));
  return text;
}

std::string converted(int32_t width, int32_t height, uint32_t rgb) {
  // Rows are padded to four bytes. Width 3 is 72 bits, (72 + 31) / 32 = 3 words, so 12 bytes: 9 of
  // pixels and 3 of padding, which stay zero.
  const uint32_t stride = (uint32_t(width) * 24 + 31) / 32 * 4;
  const uint32_t rows = stride * uint32_t(height);
  std::string out(14 + 40 + rows, '\0');
  put16(out, 0, host::bitmap_file::signature);
  put32(out, 2, uint32_t(out.size()));
  put32(out, 10, 54);
  put32(out, 14, 40);
  put32(out, 18, uint32_t(width));
  put32(out, 22, uint32_t(height));
  put16(out, 26, 1);
  put16(out, 28, 24);
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c) {
      const std::size_t at = 54 + std::size_t(r) * stride + std::size_t(c) * 3;
      // Blue comes first in the file: 0x112233 is stored as 33 22 11.
      out[at] = char(rgb & 0xff);
      out[at + 1] = char((rgb >> 8) & 0xff);
      out[at + 2] = char((rgb >> 16) & 0xff);
    }
  return out;
}

void answer_with(std::optional<std::string> bytes) { st().answer = std::move(bytes); }
void fail_with(int32_t code) { st().failure = code; }
int32_t conversions() { return st().conversions; }

void install(Host& h) {
  st() = state{};
  // Source: a picture record whose handle holds the form; result: a record whose data receives
  // the new handle. The source stays the caller's.
  h.set_family_handler("utility_call", 'CPIC', [](void* p1, void* p2, void*) {
    // Counted before any check, so refused and failed conversions count too.
    ++st().conversions;
    if (!p1 || !p2) return host::err_bad_parameter;
    if (st().failure) return st().failure;
    const host::handle source = host::read<hostsim::layout::picture::data>(p1);
    std::string bytes;
    if (st().answer) {
      bytes = *st().answer;
    } else {
      const int32_t format = host::read<hostsim::layout::picture::format>(p1);
      // The data must lie in a live block before the handle is asked for its size; the whole size
      // is checked after that.
      if (format < host::picture_format::gif || format > host::picture_format::pict || !source ||
          !memory::within_live_block(*source, 0))
        return host::err_bad_parameter;
      const int32_t size = BMGetHandleSize(source);
      if (size <= 0 || !memory::within_live_block(*source, uint64_t(size)))
        return host::err_bad_parameter;
      // The copy adds the terminator that sscanf needs, as the handle's bytes may have none.
      const std::string text(*source, std::size_t(size));
      int width = 0, height = 0;
      unsigned rgb = 0;
      char tail = 0;
      // The extra %c catches anything after the colour: a trailing character makes four
      // conversions, and the form is refused.
      if (std::sscanf(text.c_str(), "SIMPIC %d %d %x%c", &width, &height, &rgb, &tail) != 3 ||
          width < 1 || height < 1 || width > largest_side || height > largest_side)
        return host::err_bad_parameter;
      bytes = converted(width, height, rgb);
    }
    host::handle out = BMAllocateHandle(int32_t(bytes.size()), 0, 0);
    if (!out) return host::err_memory_full;
    if (!bytes.empty()) std::memcpy(*out, bytes.data(), bytes.size());
    host::write<hostsim::layout::picture::data>(p2, out);
    return host::no_error;
  });
}

}  // namespace hostsim::pictures
