// The host's resource manager: the add-on's compiled resources form one resource module, which the
// add-on registers when its library is loaded and removes at unload (static constructor and
// destructor of the generated table). Reads go through the operation table (resource_get_string)
// and only ever see the active module.
#pragma once
#include <cstdint>

#include "host/codes.h"
#include "host/lib/memory.h"

namespace host {

// One resource: its type code ('STR#', 'MDID', ...), its id and its bytes.
//   'STR#': the items in order, each a narrow Windows-1252 text ended by a zero byte.
//   'MDID': developer id, then local id, two 32-bit unsigned values in memory order.
struct resource_entry {
  fourcc type;
  int32_t id;
  const unsigned char* data;
  uint32_t size;
};

struct resource_module {
  const char* name;
  const resource_entry* entries;
  uint32_t count;
};

constexpr fourcc resource_string_list = 'STR#';
// 'DLOG': a dialog: its title ended by a zero byte, the 16-bit width and height of its client
// area, then its items, numbered from 1 in order, each seven 16-bit values (type, subtype, a
// third code, x, y, width, height) followed by its text ended by a zero byte. Numbers in memory
// order; texts in Windows-1252.
constexpr fourcc resource_dialog = 'DLOG';
constexpr fourcc resource_module_id = 'MDID';
// 'GALR': an alert: its 16-bit kind (-1 error, -2 warning, -3 information), then its title, its
// text and up to three button texts, each ended by a zero byte.
constexpr fourcc resource_alert = 'GALR';
// 'ICON': a menu icon, a bitmap file: the 14-byte file header ("BM"), the 40-byte information
// header, then the pixels. A menu item names its icon by "^<id>" among its codes.
constexpr fourcc resource_icon = 'ICON';
// Longest string item, without its terminator.
constexpr int32_t resource_string_max = 255;

}  // namespace host

// Answers the module's id (never 0: 0 is the host's own module), or 0 when the module is null or
// already registered.
HOST_LIB int32_t RSRegisterModule(const host::resource_module* module);
HOST_LIB void RSUnregisterModule(const host::resource_module* module);

// Finds a resource by type and id in the registered modules, the active one first; on success
// writes the Windows module handle that holds it (for FindResourceA and LoadImageA).
HOST_LIB bool RSSearchResource(host::fourcc type, int16_t id, void** module);
