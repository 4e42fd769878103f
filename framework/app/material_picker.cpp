/*
 * Answers the host's requests for the picker's entry list in two kinds of pass:
 * material_picker_callback builds a handle of material indices, then either records the byte size
 * the list needs or fills the buffer named in the record. material_picker_entry turns one index
 * into one fixed-size entry, joining the material with its fill and texture name. The indices are
 * gathered anew for each request, so the list may have grown between the two passes; the fill
 * therefore compares the size with the capacity again.
 */
#include "framework/app/material_picker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "framework/base/host_handle.h"
#include "framework/library/library.h"
#include "host/attribute_records.h"
#include "host/codes.h"
#include "host/forwarders.h"
#include "host/user_control_records.h"

namespace Archi_frame {
namespace {

constexpr uint32_t material_type = 6;
constexpr uint32_t fill_type = 4;
constexpr int32_t largest_index = 32767;  // indices are 16-bit
constexpr int64_t first_entry_size = 3512;

// The attribute of a type and index as the host hands it out; false with the host's error.
int32_t read_attribute(uint32_t type, int32_t index, host::attribute_record& record) {
  // Callers reuse one record in a loop, so clearing it keeps the previous attribute's bytes out of
  // this read.
  record.clear();
  record.set<host::attribute_header::type>(type);
  record.set<host::attribute_header::index>(int16_t(index));
  return host_attribute_get(record.data());
}

// A name field read up to its terminator or its end.
std::string header_name(const host::attribute_record& record) {
  const auto name = record.get<host::attribute_header::name>();
  return std::string(name.data(), strnlen(name.data(), name.size()));
}

// The texts one after the other, each terminated, cut to stay within the entry's text bytes.
void put_texts(unsigned char* entry, const std::string (&texts)[3]) {
  std::size_t at = 0;
  for (const std::string& text : texts) {
    // Once the bytes are used up the remaining texts are dropped. Without this test the unsigned
    // subtraction below would wrap round to a huge room.
    if (at >= host::picker_entry::text_bytes) break;
    const std::size_t room = host::picker_entry::text_bytes - at - 1;
    const std::size_t n = std::min(text.size(), room);
    std::memcpy(entry + at, text.data(), n);
    entry[at + n] = 0;
    at += n + 1;
  }
}

}  // namespace

HostHandle resize_handle(HostHandle handle, int32_t size) {
  return BMReallocHandle(handle, size, 0, 0);
}

void colour_to_bytes(const double components[3], uint8_t bytes[3]) {
  for (int i = 0; i < 3; ++i) {
    // A component of 0.5 gives 128. The test below is written as a negation because each
    // comparison with a NaN is false, which sends a NaN to 0.
    const double scaled = components[i] * 256;
    // A component of 1 would give 256, a NaN nothing sensible: both are held within the byte.
    bytes[i] = !(scaled > 0) ? 0 : scaled >= 255 ? 255 : uint8_t(scaled);
  }
}

int32_t material_picker_indices(const std::vector<int32_t>& indices, int16_t& count,
                                HostHandle* handle) {
  if (!handle) return host::err_bad_parameter;
  std::vector<int16_t> slots;
  if (indices.empty()) {
    int32_t materials = 0;
    // A count that fails is taken as no materials, so the result is an empty list and not an
    // error.
    if (host_attribute_count(material_type, &materials) != host::no_error) materials = 0;
    // Indices are 16-bit: a count beyond them is no count of materials.
    if (materials > largest_index) return host::err_bad_parameter;
    host::attribute_record record;
    // Only readable materials get a slot: an unread slot would read as the general entry.
    for (int32_t index = 1; index <= materials; ++index)
      if (read_attribute(material_type, index, record) == host::no_error)
        slots.push_back(int16_t(index));
  } else {
    // Given indices are not looked up here; one that cannot be read is skipped later by
    // material_picker_fill. The list is cut at 32767 so that its length fits the 16-bit count.
    const std::size_t n = std::min<std::size_t>(indices.size(), largest_index);
    for (std::size_t i = 0; i < n; ++i) slots.push_back(int16_t(indices[i]));
  }
  count = int16_t(slots.size());
  *handle = BMAllocateHandle(int32_t(2 * std::max<std::size_t>(slots.size(), 1)), 2, 0);
  if (!*handle) {
    // The host may report no error although the handle is null; passing on that 0 would look like
    // success, so a memory error takes its place.
    const int32_t error = BMError();
    return error ? error : host::err_memory_full;
  }
  if (!slots.empty()) {
    // The handle's state is changed before its address is taken and undone after the copy, so that
    // the block stays put in between.
    BMModifyHandleState(*handle, 1, 0);
    std::memcpy(**handle, slots.data(), 2 * slots.size());
    unlock_handle(*handle);
  }
  // At least 2 bytes were allocated, so an empty list is brought down to its true size of 0 here.
  // If resizing answers null, the old handle stays in place and the caller still owns it.
  if (HostHandle resized = resize_handle(*handle, int32_t(2 * slots.size()))) *handle = resized;
  return BMError();
}

int64_t material_picker_size(void* record, int32_t count) {
  // Computed in 64 bits so that a large count cannot overflow. The constant covers the header with
  // the first entry: 3 entries take 2 x 3336 + 3512 = 10184 bytes, and a count of 0 gives 176.
  const int64_t size =
      int64_t(count - int64_t(1)) * int64_t(host::picker_entry::size) + first_entry_size;
  if (size < int64_t(host::picker_list::header_size) || size > INT32_MAX) return -1;
  host::write<host::uc_callback::list_size>(record, int32_t(size));
  return size;
}

int32_t material_picker_entry(int32_t index, unsigned char* entry) {
  namespace pe = host::picker_entry;
  std::memset(entry, 0, pe::size);
  // Index 0 is the general entry: it has a fixed name and reads no attribute.
  if (index == 0) {
    put_texts(entry, {"GENERAL", "", ""});
    host::write<pe::flags>(entry, pe::general_flags);
    return host::no_error;
  }
  host::write<pe::index>(entry, int16_t(index));
  host::write<pe::index_again>(entry, int16_t(index));
  uint32_t flags = pe::material_flags;
  host::attribute_record material;
  // On failure the entry already holds its index, so the caller must discard it.
  if (const int32_t error = read_attribute(material_type, index, material); error != 0)
    return error;
  const double components[3] = {material.get<host::attribute::material::red>(),
                                material.get<host::attribute::material::green>(),
                                material.get<host::attribute::material::blue>()};
  uint8_t colour[3];
  colour_to_bytes(components, colour);
  std::memcpy(entry + pe::colour_offset, colour, 3);

  std::string fill_name;
  host::attribute_record fill;
  const int16_t fill_index = material.get<host::picker_material::fill_index>();
  // The fill is optional: if it cannot be read or has no pattern, the entry is still made, without
  // a fill name or the fill flag.
  if (read_attribute(fill_type, fill_index, fill) == host::no_error &&
      fill.get<host::picker_fill::kind>() != host::picker_fill::no_pattern_kind) {
    host::write<pe::pattern>(entry, fill.get<host::picker_fill::pattern>());
    fill_name = header_name(fill);
    flags |= pe::fill_flag;
  }
  std::string texture;
  if (material.get<host::picker_material::flags>() & host::picker_material::has_texture) {
    std::u16string wide;
    // The name is read as 16-bit units up to a zero or the end of the record. Each unit is copied
    // with memcpy, as its place in the byte record need not be aligned.
    for (std::size_t at = host::picker_material::texture_name_offset;
         at + 2 <= host::attribute::size; at += 2) {
      char16_t unit;
      std::memcpy(&unit, material.data() + at, 2);
      if (!unit) break;
      wide.push_back(unit);
    }
    texture = narrow_string(wide);
    flags |= pe::texture_flag;
  }
  // The texts are told apart by their order alone, so a missing fill name still takes up its
  // terminator: "Brick" without a fill but with texture "T" is stored as Brick, zero, zero, T,
  // zero.
  put_texts(entry, {header_name(material), fill_name, texture});
  host::write<pe::flags>(entry, flags);
  return host::no_error;
}

void* material_picker_fill(void* record, int32_t count, HostHandle indices) {
  namespace pl = host::picker_list;
  const int64_t size =
      int64_t(count - int64_t(1)) * int64_t(host::picker_entry::size) + first_entry_size;
  const int32_t capacity = host::read<host::uc_callback::list_size>(record);
  auto* buffer = static_cast<unsigned char*>(host::read<host::uc_callback::buffer>(record));
  // Checked before the first write, against the full size for count, even though unreadable
  // materials may make the list shorter.
  if (!buffer || capacity < 0 || int64_t(capacity) < size) return nullptr;
  // Clearing the header is enough, since an entry is copied over its whole length.
  std::memset(buffer, 0, pl::header_size);
  host::write<pl::version>(buffer, 128);
  std::memcpy(buffer + pl::missing_offset, "MISSING", 8);
  const auto slots = handle_entries<2>(indices, count);
  int32_t written = 0;
  std::vector<unsigned char> entry(host::picker_entry::size);
  for (const auto& slot : slots) {
    const int16_t index = slot.get<host::field<int16_t, 0>>();
    // An entry that cannot be made leaves no trace: the next one takes its place.
    if (material_picker_entry(index, entry.data()) != host::no_error) continue;
    std::memcpy(buffer + pl::header_size + std::size_t(written) * host::picker_entry::size,
                entry.data(), entry.size());
    ++written;
  }
  // The number written can be below the count asked for: of three indices with one unreadable, two
  // entries stand back to back and 2 is stored.
  host::write<pl::count>(buffer, written);
  return buffer;
}

void material_picker_callback(void* record) {
  if (!record) return;
  // The user data is an array of 32-bit numbers, its length first: 2, 5, 9 means materials 5 and
  // 9. A length of 0 or less gives an empty list, which stands for every readable material.
  const auto* list = static_cast<const int32_t*>(host::read<host::uc_callback::user_data>(record));
  if (!list) return;
  const uint8_t request = host::read<host::uc_callback::request>(record);
  if (request < 1 || request > 4) return;
  std::vector<int32_t> given(list + 1, list + 1 + std::max(list[0], 0));

  int16_t count = 0;
  host_handle indices;
  // If the indices cannot be gathered, the record is left as it came.
  if (material_picker_indices(given, count, indices.receive()) == host::no_error) {
    if (request == 1 || request == 3)
      material_picker_size(record, count);
    else
      material_picker_fill(record, count, indices.get());
  }
}

}  // namespace Archi_frame
