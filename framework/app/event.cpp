/*
 * Reads the fields of host events out of the raw payload on demand, at the accessor call, so the
 * payload must still be valid then. Without a payload the accessors return a default: -1 for the
 * codes of file and element events, otherwise 0 or an empty value. Element data sits in a header
 * embedded in the notification at header_offset. Two operations ask the host instead: an element
 * event's transformation and a selection's element type. The menu setters go the other way and
 * change a flag of a menu item.
 */
#include "framework/app/event.h"

#include <cstring>

#include "framework/app/menu_item_flags.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

const unsigned char* bytes(const void* p) { return static_cast<const unsigned char*>(p); }

// A null location inside a valid payload gives the same default Archi_file as a missing payload.
Archi_file file_at(const void* location) {
  if (!location) return Archi_file();
  return Archi_file(host::file_location_record(location));
}

}  // namespace

Archi_file Archi_location_event::file() const {
  if (!payload_) return Archi_file();
  return file_at(host::read<host::location_payload::location>(payload_));
}

int32_t Archi_file_event::first_code() const {
  return payload_ ? host::read<host::file_payload::first_code>(payload_) : -1;
}

int16_t Archi_file_event::second_code() const {
  return payload_ ? host::read<host::file_payload::second_code>(payload_) : int16_t(-1);
}

Archi_file Archi_file_event::file() const {
  if (!payload_) return Archi_file();
  return file_at(host::read<host::file_payload::location>(payload_));
}

std::u16string Archi_file_event::file_name() const {
  if (!payload_) return {};
  // Building a string from a null pointer is undefined, so a missing name becomes an empty string.
  // The result is a copy and may be kept after the callback.
  const char16_t* name = host::read<host::file_payload::name>(payload_);
  return name ? std::u16string(name) : std::u16string();
}

int16_t Archi_menu_event::menu_id() const {
  return payload_ ? host::read<host::menu_params::menu_list>(payload_) : int16_t(0);
}

int16_t Archi_menu_event::item_index() const {
  return payload_ ? host::read<host::menu_params::item_index>(payload_) : int16_t(0);
}

void Archi_menu_event::set_item_flag_1(int32_t menu_id, int32_t item_index, bool on) {
  host::menu_item_ref_record ref;
  ref.set<host::menu_item_ref::menu_id>(menu_id);
  ref.set<host::menu_item_ref::item_index>(item_index);
  change_menu_item_flag(ref, host::menu_item_flags::disabled, on, unread_menu_flags::leave);
}

void Archi_menu_event::set_item_flag_2(const Archi_menu_event& event, bool on) {
  if (!event.payload_) return;
  // The reference is the payload's first two 32-bit words.
  host::menu_item_ref_record ref;
  // Whole 32-bit words are copied here, whereas menu_id() and item_index() return 16-bit values.
  std::memcpy(ref.data(), event.payload_, 8);
  change_menu_item_flag(ref, host::menu_item_flags::checked, on, unread_menu_flags::leave);
}

uint32_t Archi_tool_event::element_type() const {
  return payload_ ? host::read<host::tool_payload::element_type>(payload_) : 0;
}

int32_t Archi_tool_event::variation() const {
  return payload_ ? host::read<host::tool_payload::variation>(payload_) : 0;
}

int32_t Archi_element_event::event_code() const {
  return payload_ ? host::read<host::notification::event_code>(payload_) : -1;
}

int32_t Archi_element_event::element_type() const {
  if (!payload_) return 0;
  return host::read<host::element_header::type>(bytes(payload_) +
                                                host::notification::header_offset);
}

host::guid Archi_element_event::element_guid() const {
  if (!payload_) return {};
  return host::read<host::element_header::guid>(bytes(payload_) +
                                                host::notification::header_offset);
}

host::element_header_record Archi_element_event::element_header() const {
  if (!payload_) return {};
  return host::element_header_record(bytes(payload_) + host::notification::header_offset);
}

std::array<unsigned char, 8> Archi_element_event::database_id() const {
  if (!payload_) return {};
  return host::read<host::notification::database_id>(payload_);
}

bool Archi_element_event::transformation(host::edit_params_record& edit) const {
  namespace ep = host::edit_params;
  // Cleared before the host is asked, so a false return leaves zeros, and coordinates that a case
  // below does not set stay 0.
  edit.clear();
  host::transform_record t;
  if (host_notify_get_transform(t.data()) != host::no_error) return false;
  namespace tr = host::transform;
  const host::fourcc code = t.get<tr::edit_code>();
  const double dx = t.get<tr::displacement_x>(), dy = t.get<tr::displacement_y>(),
               ax = t.get<tr::mirror_axis_x>(), ay = t.get<tr::mirror_axis_y>(),
               ox = t.get<tr::origin_x>(), oy = t.get<tr::origin_y>(), rx = t.get<tr::rotation_x>(),
               ry = t.get<tr::rotation_y>(), dz = t.get<tr::vertical_displacement>();
  auto second = [&edit](double x, double y, double z) {
    edit.set<ep::second_x>(x);
    edit.set<ep::second_y>(y);
    edit.set<ep::second_z>(z);
  };
  bool known = true;
  switch (code) {
    case 'ROTZ':
      // A rotation becomes a centre and two points around it: the first lies one unit along x, the
      // second at the rotation vector. Centre (2, 3) with vector (0, 1) gives (3, 3) and (2, 4), a
      // quarter turn.
      edit.set<ep::origin_x>(ox);
      edit.set<ep::origin_y>(oy);
      edit.set<ep::first_x>(ox + 1.0);
      edit.set<ep::first_y>(oy);
      second(ox + rx, oy + ry, 0);
      break;
    case 'MIRR':
      // Two points of the mirror axis: the origin, and the origin moved along the axis direction.
      edit.set<ep::first_x>(ox);
      edit.set<ep::first_y>(oy);
      second(ox + ax, oy + ay, 0);
      break;
    case 'DRAG':
      // The first point stays (0, 0, 0), so the second alone is the displacement.
      second(dx, dy, dz);
      break;
    case 'ELEV':
    case 'VSTR':
    case 'PHST':
      second(0, 0, dz);
      break;
    case 'STRE':
    case 'RSIZ':
    case 'PDST':
      // Planar edits: the vertical displacement is dropped.
      second(dx, dy, 0);
      break;
    case 'GENE':
      break;
    default:
      // An unlisted code still returns true, with the edit code left at 0 and with_delete set, so
      // true does not mean that the code was recognised.
      known = false;
      break;
  }
  if (known) edit.set<ep::edit_code>(code);
  edit.set<ep::with_delete>(1);
  return true;
}

int32_t Archi_selection_event::element_type() const {
  if (!payload_) return 0;
  int32_t type = 0;
  if (host_utility_call('NTOE', const_cast<void*>(payload_), &type, nullptr) != host::no_error)
    return 0;
  return type;
}

host::guid Archi_selection_event::element_guid() const {
  return payload_ ? host::read<host::neig::guid>(payload_) : host::guid{};
}

}  // namespace Archi_frame
