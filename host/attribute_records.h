// The host's attribute records: the 296-byte header that begins every attribute record, the
// 968-byte attribute record with the fields the attribute kinds read, the definition records
// that carry an attribute's variable-size data as handles, and the skin and layer-state records
// those handles hold.
#pragma once
#include <array>
#include <cstdint>

#include "host/record.h"
#include "host/types.h"

namespace host {

// Attribute types 1 to 14; the add-on has kinds for 1 to 10.
constexpr uint32_t last_attribute_type = 14;

namespace attribute_header {
constexpr std::size_t size = 296;
constexpr std::size_t name_size = 256;
using type = field<uint32_t, 0>;  // 1 pen ... 10 font; the host knows types up to 14
using index = field<int16_t, 4>;  // 0: the host does not have the attribute (yet)
using flags = field<int16_t, 6>;  // layers: 1 hidden, 2 locked
using name = field<std::array<char, name_size>, 8>;  // NUL-terminated when shorter
using unique_id = field<host::guid, 264>;
using reserved = field<std::array<unsigned char, 16>, 280>;  // the host's, carried through
}  // namespace attribute_header
using attribute_header_record = record<attribute_header::size>;

// The header followed by the type's own data. One offset means different things per type.
namespace attribute {
constexpr std::size_t size = 968;
namespace layer {
using initial = field<uint32_t, 296>;  // 1 in a new layer; the host's meaning
}  // namespace layer
namespace layer_combination {
using state_count = field<int16_t, 296>;
}  // namespace layer_combination
namespace composite {
using skin_count = field<int16_t, 304>;
}  // namespace composite
namespace material {
using red = field<double, 320>;  // 0 to 1
using green = field<double, 328>;
using blue = field<double, 336>;
// The host's file location of the texture file, or null; the host owns it.
using texture = field<const void*, 952>;
}  // namespace material
// Bytes of the record each kind keeps.
namespace own_part {
constexpr std::size_t pen = 456, layer = 304, line_type = 328, fill = 968, composite = 312,
                      material = 968, city = 304, layer_combination = 304, zone_category = 368,
                      font = 312;
}  // namespace own_part
}  // namespace attribute
using attribute_record = record<attribute::size>;
static_assert(attribute::material::texture::end <= attribute::size);

// What create and modify take beside the record (112 bytes), and what the host fills for one
// attribute on request (200 bytes). The first 112 bytes of the extended record are laid out as
// the definition record, so one disposer frees what either holds.
namespace attribute_definitions {
constexpr std::size_t size = 112;
using skins = field<handle, 88>;          // 24-byte skin records of a composite
using layer_states = field<handle, 104>;  // 8-byte layer-state records of a layer combination
}  // namespace attribute_definitions
using attribute_definitions_record = record<attribute_definitions::size>;

namespace attribute_extended_definitions {
constexpr std::size_t size = 200;
using skins = attribute_definitions::skins;
using layer_states = attribute_definitions::layer_states;
}  // namespace attribute_extended_definitions
using attribute_extended_definitions_record = record<attribute_extended_definitions::size>;

// One skin of a composite structure; the other bytes are the host's.
namespace composite_skin {
constexpr std::size_t size = 24;
constexpr int16_t core_flag = 2;
using flags = field<int16_t, 6>;
using thickness = field<double, 16>;
}  // namespace composite_skin
using composite_skin_record = record<composite_skin::size>;

// One layer's state in a layer combination; the add-on carries it unread.
namespace layer_state {
constexpr std::size_t size = 8;
}  // namespace layer_state
using layer_state_record = record<layer_state::size>;

}  // namespace host
