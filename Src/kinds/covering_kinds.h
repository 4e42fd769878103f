// The add-on's four covering kinds and what each one is: the command that places it (its item in
// the "Coverings" menu), its object type (signature, the FILE resource of its built-in library
// part, the string list of the type's names), the element type of its hosts and the link kind
// that ties it to them. The settings chooser knows a kind by its number. Every place that needs
// one of these facts reads it here.
#pragma once
#include <cstdint>

#include "host/codes.h"

namespace covering_kind {
constexpr int32_t wall = 0, slab = 1, roof = 2, column = 3, count = 4;
}  // namespace covering_kind

struct covering_kind_facts {
  int32_t kind;            // the settings chooser's number
  int16_t menu_item;       // of the "Coverings" menu
  host::fourcc signature;  // of the object type
  int16_t file_id;         // FILE resource of the built-in library part
  int16_t type_strings;    // string list of the object type's names
  uint32_t host_type;      // element type of the hosts
  host::fourcc link_kind;  // of the wall, slab and roof coverings; the column tool links without
};

// In the chooser's order, which is also the order the object types are registered in.
inline constexpr covering_kind_facts covering_kinds[covering_kind::count] = {
    {covering_kind::wall, 4, 'VWCV', 132, 32514, 1, 'WAL1'},
    {covering_kind::slab, 3, 'VSCV', 133, 32513, 8, 'SLA1'},
    {covering_kind::roof, 2, 'VRCV', 134, 32512, 9, 'ROO1'},
    {covering_kind::column, 1, 'VCCV', 137, 32511, 2, 0},
};

// The facts of a kind from 0 to 3.
constexpr const covering_kind_facts& kind_facts(int32_t kind) { return covering_kinds[kind]; }

// The kind whose command is that item of the "Coverings" menu, whose hosts are of that element
// type, or whose coverings are linked with that link kind; null when there is none.
constexpr const covering_kind_facts* kind_of_menu_item(int32_t item) {
  for (const covering_kind_facts& k : covering_kinds)
    if (k.menu_item == item) return &k;
  return nullptr;
}
constexpr const covering_kind_facts* kind_of_host_type(uint32_t type) {
  for (const covering_kind_facts& k : covering_kinds)
    if (k.host_type == type) return &k;
  return nullptr;
}
constexpr const covering_kind_facts* kind_of_link(host::fourcc link) {
  for (const covering_kind_facts& k : covering_kinds)
    if (link != 0 && k.link_kind == link) return &k;
  return nullptr;
}
