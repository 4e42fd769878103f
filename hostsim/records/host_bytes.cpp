/*
 * Works out which bytes of an element record no field names, marks them with a pattern and detects
 * a change that would destroy it. The layout definitions are turned into a table of byte runs,
 * from which a map of own bytes is made for each element type on first use. lay_pattern writes the
 * pattern by that map, and overwritten later compares a stored record and an incoming one against
 * it. Both take the type from the record, so it must be set beforehand.
 */
#include "hostsim/records/host_bytes.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "hostsim/records/layouts.h"

namespace hostsim::host_bytes {
namespace {

namespace eh = hostsim::layout::element_header;

// The records of the element types, by type.
constexpr std::pair<uint32_t, std::string_view> records_of_types[] = {
    {1, "wall"},
    {2, "column"},
    {3, "beam"},
    {4, "opening"},
    {5, "opening"},
    {6, "object"},
    {7, "object"},
    {8, "slab"},
    {9, "roof"},
    {10, "mesh"},
    {11, "dimension"},
    {12, "radial_dimension"},
    {13, "level_dimension"},
    {14, "angle_dimension"},
    {15, "text"},
    {16, "label"},
    {17, "zone"},
    {18, "hatch"},
    {19, "line"},
    {20, "polyline"},
    {21, "arc_element"},
    {22, "circle"},
    {23, "spline"},
    {24, "hotspot"},
    {25, "cut_plane"},
    {26, "camera"},
    {28, "group"},
    {29, "section_element"},
    {30, "placed_drawing"},
    {32, "view_marker"},
    {33, "cut_plane"},
    {35, "view_marker"},
};

// One named stretch of bytes in a record: a field, or the entry called kept, whose width is the
// size of the part.
struct run {
  std::string_view record, field;
  std::size_t offset, width;
};

// Kinds not listed here, such as f64 and the pointer kinds, count as 8 bytes, so a new narrower
// kind needs a line of its own.
constexpr std::size_t width_of(std::string_view kind) {
  if (kind == "i8" || kind == "u8") return 1;
  if (kind == "i16" || kind == "u16") return 2;
  if (kind == "i32" || kind == "u32" || kind == "f32") return 4;
  if (kind == "guid") return 16;
  return 8;
}

// Each field line of layouts.def expands to one row, with the names as string literals that the
// views can keep pointing at. Lines that only size a record or give a field a further kind expand
// to nothing.
const std::vector<run>& runs() {
  static const std::vector<run> all = {
#define HOST_RECORD(r, n)
#define HOST_RECORD_CHOICE(r, n)
#define HOST_FIELD(r, f, k, off) {#r, #f, off, width_of(#k)},
#define HOST_FIELD_CHOICE(r, f, k, off) {#r, #f, off, width_of(#k)},
#define HOST_BYTES(r, f, off, w) {#r, #f, off, w},
#define HOST_BYTES_CHOICE(r, f, off, w) {#r, #f, off, w},
#define HOST_BYTES_OPEN(r, f, off, w) {#r, #f, off, w},
#define HOST_FIELD_ALSO(r, f, k)
#include "hostsim/records/layouts.def"
#undef HOST_RECORD
#undef HOST_RECORD_CHOICE
#undef HOST_FIELD
#undef HOST_FIELD_CHOICE
#undef HOST_BYTES
#undef HOST_BYTES_CHOICE
#undef HOST_BYTES_OPEN
#undef HOST_FIELD_ALSO
  };
  return all;
}

// Per type: whether each byte of the part is the host's own.
struct part {
  std::size_t size = 0;
  std::vector<bool> own;
};

part make_part(std::string_view record) {
  part p;
  for (const run& r : runs())
    if (r.record == record && r.field == "kept") p.size = r.width;
  // Every byte starts as the host's own; the header and then each named field take theirs away.
  p.own.assign(p.size, true);
  for (std::size_t i = 0; i < p.size && i < eh::size; ++i) p.own[i] = false;
  for (const run& r : runs()) {
    if (r.record != record || r.field == "kept") continue;
    // A field may reach past the part and is clipped: in a part of 100 bytes, a field at 96 with
    // width 8 clears 96 to 99.
    for (std::size_t i = r.offset; i < r.offset + r.width && i < p.size; ++i) p.own[i] = false;
  }
  return p;
}

const part& part_of(uint32_t type) {
  static const std::array<part, host::element::last_type + 1> parts = [] {
    std::array<part, host::element::last_type + 1> made;
    // Types missing from the table, such as 27, 31 and 34, keep an empty part. The array is sized
    // by last_type, which must not be lower than the highest type listed.
    for (const auto& [t, record] : records_of_types) made[t] = make_part(record);
    return made;
  }();
  static const part none;
  return type < parts.size() ? parts[type] : none;
}

}  // namespace

std::size_t part_size(uint32_t type) { return part_of(type).size; }

bool own_byte(uint32_t type, std::size_t offset) {
  const part& p = part_of(type);
  // The size is tested first, as p.own has no element at or beyond it.
  return offset < p.size && p.own[offset];
}

// Offset 0 gives 0x5A and offset 0x10 gives 0x4A. The cast keeps the low byte, so the pattern
// repeats every 256 bytes.
unsigned char pattern(std::size_t offset) { return static_cast<unsigned char>(0x5A ^ offset); }

void lay_pattern(host::element_record& record) {
  const uint32_t type = record.get<eh::type>();
  const part& p = part_of(type);
  for (std::size_t i = 0; i < p.size; ++i)
    if (p.own[i]) record.data()[i] = pattern(i);
}

std::optional<std::size_t> overwritten(const host::element_record& stored, const void* source,
                                       const void* mask) {
  const auto* m = static_cast<const unsigned char*>(mask);
  if (!source || !m) return std::nullopt;
  // The whole element's mask is checked, not just the part, so one byte other than 0xFF anywhere
  // ends the search.
  for (std::size_t i = 0; i < hostsim::layout::element::size; ++i)
    if (m[i] != 0xFF) return std::nullopt;
  const part& p = part_of(stored.get<eh::type>());
  const auto* src = static_cast<const unsigned char*>(source);
  // A byte counts only if it still holds the pattern: with 0x4A stored at own offset 0x10 and 0 in
  // the source, the answer is 0x10. Bytes that had already lost the pattern are passed over.
  for (std::size_t i = 0; i < p.size; ++i)
    if (p.own[i] && stored.data()[i] == pattern(i) && src[i] != pattern(i)) return i;
  return std::nullopt;
}

}  // namespace hostsim::host_bytes
