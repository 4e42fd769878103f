/*
 * Packs typed values into one growing byte buffer and unpacks them again. Every write ends in
 * write_bytes, which asks make_room for space first; fixed-size reads go through take, while the
 * two text reads look for their terminator themselves. The write and read positions move
 * separately, and held_ marks where readable bytes end, whether they came from writes or from
 * load. No type marks are stored, so reads must follow the order and types of the writes. Both
 * directions share failed_, which is never cleared, so calls can be chained and checked once at
 * the end.
 */
#include "framework/io/memory_stream.h"

#include <cstring>
#include <limits>
#include <memory>

#include "framework/geometry/path_point.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"
#include "host/lib/byte_order.h"
#include "host/lib/root_memory.h"
#include "host/quiet_call.h"

namespace Archi_frame {
namespace {

// The free space is a signed 32-bit count, so the buffer stays below 2^31 bytes.
constexpr uint64_t largest_capacity = std::numeric_limits<int32_t>::max();
// A vertex is a point and the sweep of its edge; a hole at least its two counts.
constexpr uint64_t vertex_size = 4 * sizeof(double);
constexpr uint64_t smallest_hole = 2 * sizeof(int32_t);

}  // namespace

Archi_memory_stream::Archi_memory_stream() {
  buffer_ = static_cast<char*>(HostRoot_malloc(initial_capacity));
  if (!buffer_) {
    failed_ = true;
    return;
  }
  capacity_ = initial_capacity;
  free_space_ = static_cast<int32_t>(initial_capacity);
}

Archi_memory_stream::~Archi_memory_stream() { release(); }

// A released stream holds nothing more and takes nothing more; its size stays.
void Archi_memory_stream::release() noexcept {
  // The null test lets release run twice, as it does when an owner releases the stream and the
  // destructor follows.
  if (buffer_) host::release_quietly([this] { HostRoot_free(buffer_); });
  buffer_ = nullptr;
  capacity_ = 0;
  free_space_ = 0;
  held_ = 0;
  failed_ = true;
}

bool Archi_memory_stream::resize(uint64_t capacity) {
  // The limit is tested in 64 bits before any narrowing, so the casts to 32 bits below cannot lose
  // anything.
  if (failed_ || !buffer_ || capacity > largest_capacity) {
    failed_ = true;
    return false;
  }
  void* grown = HostRoot_realloc(buffer_, capacity);
  if (!grown) {
    failed_ = true;
    return false;
  }
  // buffer_ changes only once the growth has succeeded; after a failure it still holds the old
  // pointer for release to free.
  buffer_ = static_cast<char*>(grown);
  // Free space rises by exactly what capacity gained, which keeps write position plus free space
  // equal to capacity while the buffer lives.
  free_space_ += static_cast<int32_t>(capacity - capacity_);
  capacity_ = static_cast<uint32_t>(capacity);
  return true;
}

// The sum is widened to 64 bits so that it cannot wrap before resize compares it with the limit.
void Archi_memory_stream::grow() { resize(uint64_t(capacity_) + growth_step); }

bool Archi_memory_stream::make_room(uint64_t n) {
  if (failed_) return false;
  if (n <= static_cast<uint64_t>(free_space_)) return true;
  // Rounds the shortage up to whole steps: with 100 bytes free and n = 5200 it is 5100, so (5100 +
  // 4999) / 5000 gives 2 steps and the buffer grows by 10000.
  const uint64_t steps = (n - free_space_ + growth_step - 1) / growth_step;
  return resize(capacity_ + steps * growth_step);
}

// Unlike make_room, this measures from the start of the buffer and ignores the write position,
// because load copies to offset 0. From a capacity of 10000, n = 12000 takes one step, to 15000.
bool Archi_memory_stream::reach_capacity(uint64_t n) {
  if (failed_) return false;
  if (n <= capacity_) return true;
  const uint64_t steps = (n - capacity_ + growth_step - 1) / growth_step;
  return resize(capacity_ + steps * growth_step);
}

void Archi_memory_stream::load(HostHandle handle, int32_t platform, int32_t maximum) {
  int64_t size = handle ? BMGetHandleSize(handle) : 0;
  // A refused size is treated as an empty load: held_ becomes 0 and the next fixed-size read
  // fails, instead of returning bytes of an earlier load.
  if (size < 0 || (maximum > 0 && size > maximum)) size = 0;
  if (!reach_capacity(static_cast<uint64_t>(size))) return;
  if (size > 0) std::memcpy(buffer_, *handle, static_cast<std::size_t>(size));
  // Reached only when the buffer is large enough; on a failed stream the old platform sign and
  // held count stay.
  platform_ = platform;
  held_ = static_cast<uint32_t>(size);
}

Archi_memory_stream& Archi_memory_stream::write_bytes(const void* bytes, uint32_t count) {
  if (!make_room(count)) return *this;
  // An empty source may have a null pointer, which memcpy must not be given even for zero bytes.
  if (count) std::memcpy(buffer_ + write_position_, bytes, count);
  write_position_ += count;
  free_space_ -= static_cast<int32_t>(count);
  // held_ only rises here: writing 8 bytes at position 0 over a load of 100 leaves all 100
  // readable.
  if (write_position_ > held_) held_ = write_position_;
  return *this;
}

template <class T>
Archi_memory_stream& Archi_memory_stream::write_value(T value) {
  return write_bytes(&value, sizeof value);
}

Archi_memory_stream& Archi_memory_stream::write_text(const std::string& text) {
  const uint64_t n = uint64_t(text.size()) + 1;
  // Room for the text and its terminator is claimed together, so a failed growth cannot leave a
  // text without its closing zero.
  if (!make_room(n)) return *this;
  write_bytes(text.data(), static_cast<uint32_t>(text.size()));
  return write_value<char>(0);
}

Archi_memory_stream& Archi_memory_stream::write_wide_text(const std::u16string& text) {
  const uint64_t n = (uint64_t(text.size()) + 1) * sizeof(char16_t);
  if (!make_room(n)) return *this;
  write_bytes(text.data(), static_cast<uint32_t>(text.size() * sizeof(char16_t)));
  return write_value<char16_t>(0);
}

Archi_memory_stream& Archi_memory_stream::write_double(double value) { return write_value(value); }
Archi_memory_stream& Archi_memory_stream::write_short(int16_t value) { return write_value(value); }
Archi_memory_stream& Archi_memory_stream::write_ushort(uint16_t value) {
  return write_value(value);
}
Archi_memory_stream& Archi_memory_stream::write_long(int32_t value) { return write_value(value); }
Archi_memory_stream& Archi_memory_stream::write_ulong(uint32_t value) { return write_value(value); }
// Stored as one byte of 0 or 1, whatever size the compiler gives bool; read_bool relies on that
// width.
Archi_memory_stream& Archi_memory_stream::write_bool(bool value) {
  return write_value<unsigned char>(value ? 1 : 0);
}
Archi_memory_stream& Archi_memory_stream::write_char(char value) { return write_value(value); }

Archi_memory_stream& Archi_memory_stream::write_point(const Archi_point& point) {
  return write_double(point.x()).write_double(point.y()).write_double(point.z());
}

// Calls itself for each hole, so a hole also carries a hole count. A triangle without holes takes
// 4 + 3 * 32 + 4 = 104 bytes. Any change of order here must be matched in read_contour.
Archi_memory_stream& Archi_memory_stream::write_polygon(const Archi_polygon& polygon) {
  const Archi_path& contour = polygon.contour();
  write_long(contour.point_count());
  for (int32_t i = 0; i < contour.point_count(); ++i) {
    const Archi_path_point& p = *contour[i];
    write_point(p).write_double(p.angle());
  }
  write_long(polygon.hole_count());
  // get_hole counts from 1, unlike the contour's index above.
  for (int32_t k = 1; k <= polygon.hole_count(); ++k) write_polygon(polygon.get_hole(k));
  return *this;
}

const char* Archi_memory_stream::take(uint64_t n) {
  // A short read consumes nothing: the position stays and the stream fails, so later reads cannot
  // pick up misaligned values.
  if (failed_ || n > bytes_left()) {
    failed_ = true;
    return nullptr;
  }
  const char* at = buffer_ + read_position_;
  read_position_ += static_cast<uint32_t>(n);
  return at;
}

template <class T, class Convert>
Archi_memory_stream& Archi_memory_stream::read_value(T& out, Convert convert) {
  // Cleared before the attempt, so a failed read yields zero and not the caller's old value. The
  // bytes are then copied with memcpy because their place in the buffer need not be aligned for T.
  out = T{};
  if (const char* at = take(sizeof(T))) {
    std::memcpy(&out, at, sizeof(T));
    convert(platform_, &out);
  }
  return *this;
}

Archi_memory_stream& Archi_memory_stream::read_text(std::string& out) {
  out.clear();
  if (failed_) return *this;
  const char* from = buffer_ + read_position_;
  // The search is bounded by the held bytes, so old buffer content beyond them cannot serve as a
  // terminator.
  const void* zero = std::memchr(from, 0, bytes_left());
  if (!zero) {
    failed_ = true;
    return *this;
  }
  const auto length = static_cast<const char*>(zero) - from;
  out.assign(from, static_cast<std::size_t>(length));
  // Steps over the terminator too: "abc" moves the position by 4.
  read_position_ += static_cast<uint32_t>(length) + 1;
  return *this;
}

Archi_memory_stream& Archi_memory_stream::read_wide_text(std::u16string& out) {
  out.clear();
  if (failed_) return *this;
  // Rounds down, so an odd last byte is never read as half a unit: 7 bytes left give 3 units.
  const uint32_t units = bytes_left() / sizeof(char16_t);
  const char* from = buffer_ + read_position_;
  for (uint32_t i = 0; i < units; ++i) {
    char16_t unit;
    std::memcpy(&unit, from + i * sizeof(char16_t), sizeof unit);
    if (unit == 0) {
      read_position_ += (i + 1) * sizeof(char16_t);
      return *this;
    }
    out.push_back(unit);
  }
  // Without a terminator the units gathered so far are dropped, and the read position has not
  // moved.
  out.clear();
  failed_ = true;
  return *this;
}

Archi_memory_stream& Archi_memory_stream::read_double(double& out) {
  return read_value(out, IVDouble);
}
Archi_memory_stream& Archi_memory_stream::read_short(int16_t& out) {
  return read_value(out, IVShort);
}
Archi_memory_stream& Archi_memory_stream::read_ushort(uint16_t& out) {
  return read_value(out, IVUShort);
}
Archi_memory_stream& Archi_memory_stream::read_long(int32_t& out) {
  return read_value(out, IVLong);
}
Archi_memory_stream& Archi_memory_stream::read_ulong(uint32_t& out) {
  return read_value(out, IVULong);
}
Archi_memory_stream& Archi_memory_stream::read_bool(bool& out) {
  unsigned char byte = 0;
  // Read through a byte because copying an arbitrary value into a bool is undefined; any nonzero
  // byte counts as true.
  read_value(byte, IVBool);
  out = byte != 0;
  return *this;
}
Archi_memory_stream& Archi_memory_stream::read_char(char& out) {
  return read_value(out, [](int32_t, char*) {});
}

Archi_memory_stream& Archi_memory_stream::read_point(Archi_point& out) {
  return read_double(out.x()).read_double(out.y()).read_double(out.z());
}

// One contour and its hole count; a hole's must be 0, as a hole holds no holes.
bool Archi_memory_stream::read_contour(Archi_polygon& out, bool is_hole) {
  int32_t count = 0;
  read_long(count);
  // Checked before the loop so that a damaged count cannot start a huge run of additions. The
  // product is 64-bit: a count of 134217728 times 32 would wrap to 0 in 32 bits and pass.
  if (failed_ || count < 0 || uint64_t(count) * vertex_size > bytes_left()) {
    failed_ = true;
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    Archi_point p;
    double angle = 0.0;
    read_point(p).read_double(angle);
    out.add_path_point(Archi_path_point(p, angle));
  }
  int32_t holes = 0;
  read_long(holes);
  if (failed_ || holes < 0 || (is_hole && holes != 0) ||
      uint64_t(holes) * smallest_hole > bytes_left()) {
    failed_ = true;
    return false;
  }
  for (int32_t k = 0; k < holes; ++k) {
    auto hole = std::make_unique<Archi_polygon>();
    // The recursion goes one level deep at most, since a hole with a nonzero count is refused
    // above. A hole joins the outer polygon only after it was read whole.
    if (!read_contour(*hole, true)) return false;
    out.add_hole(std::move(hole));
  }
  return true;
}

Archi_memory_stream& Archi_memory_stream::read_polygon(Archi_polygon& out) {
  out.clear();
  // read_contour adds points as it goes, so a failure part way leaves some behind; clearing again
  // removes them.
  if (!read_contour(out, false)) out.clear();
  return *this;
}

uint32_t memory_stream_size(const Archi_memory_stream& stream) { return stream.write_position(); }

void memory_stream_free(Archi_memory_stream& stream) noexcept { stream.release(); }

}  // namespace Archi_frame
