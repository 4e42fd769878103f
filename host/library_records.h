// Host records of library parts.
#pragma once
#include <cstring>
#include <string>
#include <string_view>

#include "host/codes.h"
#include "host/record.h"

namespace host {

// The host's library-part record.
namespace libpart {
constexpr std::size_t size = 1344;
using type_code = field<uint32_t, 0>;            // 11: a picture part
using library_index = field<int32_t, 4>;         // 1-based
constexpr std::size_t document_name_offset = 8;  // UTF-16, 256 units with the terminator
constexpr std::size_t file_name_offset = 520;    // UTF-16, 256 units with the terminator
constexpr std::size_t name_units = 256;
using missing = field<unsigned char, 1032>;
using location = field<const void*, 1072>;  // the host's file location, owned by the host
// Unique IDs: narrow text, two braced GUIDs joined by "-" (77 characters), zero-terminated.
constexpr std::size_t own_id_offset = 1084;
constexpr std::size_t parent_id_offset = 1212;  // the parent subtype's ID
constexpr std::size_t id_size = 128;
constexpr uint32_t picture_type = 11;
static_assert(document_name_offset + 2 * name_units == file_name_offset);
static_assert(parent_id_offset + id_size <= size);
}  // namespace libpart
using libpart_record = record<libpart::size>;

// The host's record of one library-part parameter; a list of them lies end to end in one handle.
namespace parameter {
constexpr std::size_t size = 1080;
using type_code = field<uint32_t, 0>;       // 1 to 15
using type_modifier = field<int16_t, 6>;    // 0 a single value, 2 an array
constexpr std::size_t name_offset = 8;      // narrow text, zero-terminated, within its field
constexpr std::size_t name_capacity = 544;  // the name field ends where the dimensions begin
using rows = field<int32_t, 552>;           // arrays only
using columns = field<int32_t, 556>;        // arrays only
constexpr std::size_t value_offset = 568;
using number = field<double, 568>;       // a single value of the bool, int and real families
using array = field<char**, 568>;        // an array's values: a handle of doubles or of texts
constexpr std::size_t text_units = 256;  // a single string: UTF-16, at most 255 units and a zero
constexpr int16_t single = 0;
constexpr int16_t array_modifier = 2;
static_assert(name_offset + name_capacity == rows::offset);
static_assert(value_offset + 2 * text_units == size);
}  // namespace parameter
using parameter_record = record<parameter::size>;

namespace libpart {
// A name field read within its 256 units and a unique ID within its 128 bytes, whether or not
// the host terminated them.
inline std::u16string name_at(const libpart_record& r, std::size_t offset) {
  std::u16string text;
  for (std::size_t i = 0; i < name_units; ++i) {
    char16_t unit;
    std::memcpy(&unit, r.data() + offset + 2 * i, sizeof unit);
    if (!unit) break;
    text.push_back(unit);
  }
  return text;
}
// At most 255 units of the text into a cleared name field, so the terminator stays.
inline void put_name_at(libpart_record& r, std::size_t offset, std::u16string_view text) {
  const std::size_t n = text.size() < name_units - 1 ? text.size() : name_units - 1;
  std::memset(r.data() + offset, 0, 2 * name_units);
  std::memcpy(r.data() + offset, text.data(), 2 * n);
}
inline std::string id_at(const libpart_record& r, std::size_t offset) {
  const char* at = reinterpret_cast<const char*>(r.data() + offset);
  return std::string(at, strnlen(at, id_size));
}
}  // namespace libpart

// The host's library-part details; the add-on reads only its first byte.
namespace libpart_details {
constexpr std::size_t size = 3200;
using flag = field<unsigned char, 0>;
}  // namespace libpart_details
using libpart_details_record = record<libpart_details::size>;

// Names one section of a library part.
namespace section_header {
constexpr std::size_t size = 12;
using type = field<fourcc, 0>;
using sub_id = field<int16_t, 4>;
}  // namespace section_header
using section_header_record = record<section_header::size>;
constexpr fourcc parameter_section = 'PARD';

// The unique IDs of the host's standard subtypes, which the host fixes.
namespace standard_subtype {
inline constexpr const char* door =
    "{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}";
inline constexpr const char* window =
    "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{EA3EB7BB-732D-492B-A607-E7B4CE3A398A}";
inline constexpr const char* light =
    "{51A838E5-0F40-4F6D-A658-CF2845581749}-{A8509390-DCF5-47B1-B3C5-DAE2C9C9F097}";
inline constexpr const char* label =
    "{BDB8C3EE-4019-46C8-91D0-7A8DE0A5EC6D}-{F575507C-9ED1-47FE-970A-17BB5AB4FC40}";
inline constexpr const char* zone_stamp =
    "{A73622DE-E40A-4E63-ADB7-52D13422BD06}-{42E28523-A3B4-45F3-8AC1-FB73D1F1B911}";
inline constexpr const char* plan_sign =
    "{4FD10D67-2F29-4844-A65A-6597589B0CB5}-{00000000-0000-0000-0000-000000000000}";
inline constexpr const char* macro =
    "{B2970E4C-8680-4061-8670-2F4B638F3953}-{2509D0DD-D71D-4936-9086-3936A27AD8B3}";
inline constexpr const char* property =
    "{8F157ABA-E5C9-48B6-9DCE-68F0F02A808E}-{22A74F75-70F0-4AF8-8EFC-0E842A381B10}";
inline constexpr const char* general_object =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";
}  // namespace standard_subtype

// A change of one parameter in an open parameter exchange ('CHGP'): the parameter's name and
// its new value, a number or a wide text.
namespace parameter_change {
constexpr std::size_t size = 592;
using kind = field<uint32_t, 0>;
constexpr std::size_t name_offset = 8;  // narrow text, zero-terminated within its field
constexpr std::size_t name_capacity = 64;
using number = field<double, 72>;        // kind number
constexpr std::size_t text_offset = 80;  // kind text: UTF-16, at most 255 units and a zero
constexpr std::size_t text_units = 256;
constexpr uint32_t no_value = 0;
constexpr uint32_t number_value = 1;
constexpr uint32_t text_value = 2;
static_assert(name_offset + name_capacity == number::offset);
static_assert(text_offset + 2 * text_units == size);
}  // namespace parameter_change
using parameter_change_record = record<parameter_change::size>;

// The element record of a placed object (element type 6): the library index of its part.
namespace object_element {
constexpr uint32_t type = 6;
using library_index = field<int32_t, 264>;
}  // namespace object_element

// 'COMP' answers this when two unique IDs share their leading GUID and differ after it.
constexpr int32_t err_id_revision_differs = code(0x810600d2);
// libpart_search finds no part.
constexpr int32_t err_libpart_not_found = code(0x810600cc);

}  // namespace host
