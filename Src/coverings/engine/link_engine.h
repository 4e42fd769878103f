// The link engine of the wall, slab and roof coverings: a covering object is tied to the host
// element it covers by element links stored on both, in one of two slots (first: link flags 1,
// side true; second: flags 2, side false); an element with a covering or host in a slot is
// observed. The engine attaches coverings through a link kind's rebuild callback and answers the
// host's notifications for hosts and coverings of one kind. It removes no link from the host: a
// stale link is recognised by the back-link check of find_linked_element. Nothing is thrown;
// trouble goes to the report window.
#pragma once
#include <cstdint>

#include "Src/kinds/covering_kinds.h"
#include "host/codes.h"
#include "host/element_records.h"
#include "host/lib/memory.h"

namespace coverings {

using covering_link_kind = host::fourcc;
constexpr covering_link_kind wall_link = kind_facts(covering_kind::wall).link_kind;
constexpr covering_link_kind slab_link = kind_facts(covering_kind::slab).link_kind;
constexpr covering_link_kind roof_link = kind_facts(covering_kind::roof).link_kind;

// The element type of a kind's hosts: 8 for slabs, 9 for roofs, 1 (walls) for any other kind.
uint32_t host_type_of_kind(covering_link_kind kind);

// The two link slots of one element; the null GUID is an empty slot.
struct link_pair {
  host::guid first;
  host::guid second;
};

// The rebuild of a link kind: (host, side, out covering GUID, out covering index, covering record
// in and out, covering memo, create, move, label record or null, label memo or null) -> 0 when
// the covering was stored (or the host no longer exists, and nothing was stored).
using covering_rebuild_callback = int32_t (*)(const host::guid& host, bool side,
                                              host::guid& covering, uint32_t& index,
                                              host::element_record& record,
                                              host::element_memo_record& memo, bool create,
                                              bool move, const host::element_record* label,
                                              const host::element_memo_record* label_memo);

// The copies of one kind made during a notification batch: a host handle of copy records that
// grows geometrically, and their count.
struct copy_list {
  HostHandle handle = nullptr;
  int32_t count = 0;
};

// One copy record: kind, the copy's GUID, its story index, the GUID of its source and the source's
// two partners.
namespace copy_record {
constexpr std::size_t size = 72;
using kind = host::field<uint32_t, 0>;
using copy = host::field<host::guid, 4>;
using story = host::field<int16_t, 20>;
using source = host::field<host::guid, 22>;
using first_partner = host::field<host::guid, 38>;
using second_partner = host::field<host::guid, 54>;
}  // namespace copy_record
using copy_record_bytes = host::record<copy_record::size>;

// ---- Links.
// 0 after reading; -1 when the element has no links; the host's error when they cannot be read.
// More than two links: item 13 in the report window; flags 1 take the first slot, any other the
// second, a later link overwriting an earlier one.
int32_t read_links(const void* header, link_pair& links);
// Observes the element and links it to its slots' elements, or stops observing it when both
// are empty. Answers 0.
int32_t write_links(const void* header, const link_pair& links);
void clear_link_slots(covering_link_kind kind, const void* header, bool clear_first,
                      bool clear_second);
// The element in a slot (0 first, 1 second) of `element`: 0 found, 1 it no longer exists and -2
// it could not be read otherwise (both only without the check), -1 no links, -3 an empty slot,
// -4 (with the check) unreadable, or its own slot of that number names a third element (this
// element's slot is then emptied).
int16_t find_linked_element(covering_link_kind kind, const void* element, bool check, int32_t slot,
                            host::element_header_record* header, host::element_record* record);
void relink_rebuilt_coverings(covering_link_kind kind, const void* host_record, bool first_rebuilt,
                              const void* first, bool second_rebuilt, const void* second);

// ---- Attaching, and the notifications of one kind.
// Stores a new covering through the callback (create, no move, no label) and links it to the host
// in the side's slot; a covering that held the slot is unlinked and no longer observed, but
// stays in the project. Answers the callback's result.
int32_t link_covering(covering_link_kind kind, const host::guid& host, bool side,
                      host::element_record& record, host::element_memo_record& memo,
                      covering_rebuild_callback callback);
// A deleted host deletes its coverings (each slot's result: 0, or the reason it stayed:
// 0x810600cf, 0x81060132); a deleted covering leaves its hosts' slots.
void links_on_host_deleted(covering_link_kind kind, const host::guid& element, int32_t& first,
                           int32_t& second);
// A changed host gets new coverings in place of its old ones; a changed covering is rebuilt in
// place or, of another kind now, unlinked.
void links_on_host_changed(covering_link_kind kind, const host::guid& element,
                           bool settings_changed, covering_rebuild_callback callback);
void links_on_covering_changed(covering_link_kind kind, const host::guid& covering,
                               bool settings_changed, covering_rebuild_callback callback);
void links_on_copy(covering_link_kind kind, const host::guid& copy, copy_list& list);
void links_on_batch_begin(copy_list& list);
// Links copied hosts with their copied coverings, then releases the list.
void links_on_batch_end(copy_list& list);
// The type (1, 8 or 9 for a covering) of the one element an object is linked to; 0 when it has
// none, more than one, or that element cannot be read.
uint32_t host_type_of_covering(const void* record);

}  // namespace coverings
