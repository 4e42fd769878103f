/*
 * Ties coverings to their hosts through two slots, with the link held on both ends: the covering
 * in a host's first slot names that host in its own first slot, and likewise for the second. The
 * handlers for attaching, deleting and changing elements all work through read_links, write_links
 * and find_linked_element. A callback makes or changes the covering, and a new one is linked
 * before its host is pointed at it, so a failure can be undone. Copies go through a copy_list:
 * links_on_batch_begin opens it, links_on_copy fills it, and links_on_batch_end pairs copied hosts
 * with copied coverings and frees it.
 */
#include "Src/coverings/engine/link_engine.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Src/coverings/engine/covering_layers.h"
#include "Src/coverings/engine/covering_store.h"
#include "Src/coverings/engine/header_list.h"
#include "Src/coverings/engine/report_lines.h"
#include "framework/elements/memo_release.h"
#include "host/covering_records.h"
#include "host/forwarders.h"
#include "host/wall_records.h"

namespace coverings {
namespace {

namespace eh = host::element_header;
namespace co = host::covering_object;
namespace cr = copy_record;
using host::element_test::editable;
using host::element_test::in_view;
using host::element_test::visible_layer;

// Tells the two ends of a link apart: an element of this type is treated as a covering, while a
// host has the type host_type_of_kind gives.
constexpr uint32_t object_type = host::covering_object::type;
// A wall the wall coverings leave alone: of this kind, or with the field at 126 set.
using wall_kind = host::wall::kind;
using wall_field_126 = host::wall::field_126;

host::guid guid_of(const void* header) { return host::read<eh::guid>(header); }
uint32_t type_of(const void* header) { return host::read<eh::type>(header); }

// Reads an element by GUID into a zeroed record, of the type given (0: whatever it is).
int32_t read_element(const host::guid& g, host::element_record& record, uint32_t type = 0) {
  // The GUID goes in before the read, as it is what the host looks the element up by;
  // links_on_host_deleted goes on using the record after err_deleted.
  record.clear();
  record.set<eh::type>(type);
  record.set<eh::guid>(g);
  return host_element_get(record.data(), 0);
}

void release(HostHandle& h) {
  if (h) BMKillHandle(&h);
  // Nulling the handle makes a second release do nothing and lets links_on_copy see that no batch
  // is open.
  h = nullptr;
}

// Why a covering must stay, or 0 when it may go: filtered out of the view, not editable, or on a
// hidden layer (shown for the change when it is not also locked).
int32_t covering_state(const void* header, layer_edit& layer) {
  const uint32_t type = type_of(header);
  const int32_t index = host::read<eh::index>(header);
  // The order decides the answer: a filtered covering is reported as such whatever its layer, and
  // the layer is looked at only for one that is not editable. The layer argument is filled on that
  // last branch alone, so callers hide it again only for err_hidden_layer.
  if (!host_element_test_by_index(type, index, in_view, 0)) return host::err_filtered;
  int32_t result = host::no_error;
  if (!host_element_test_by_index(type, index, editable, 0)) {
    result = host::err_not_editable;
    if (!host_element_test_by_index(type, index, visible_layer, 0)) {
      result = host::err_hidden_layer;
      layer = show_layer_for_edit(host::read<eh::layer>(header), result);
    }
  }
  return result;
}

// A hidden layer is no obstacle because covering_state has already asked for it to be shown; the
// caller then owes a hide_layer.
bool may_go(int32_t state) { return state == host::no_error || state == host::err_hidden_layer; }

// Deletes one covering of a deleted host; its state is the slot's result.
int32_t delete_covering(header_list& list, const void* header) {
  const bool switched = suspend_groups();
  layer_edit layer;
  const int32_t state = covering_state(header, layer);
  // The deletion comes before hide_layer because the layer has to be shown for it. The answer is
  // the state from before, so a covering deleted from a hidden layer gives err_hidden_layer, not
  // no_error.
  if (may_go(state)) list.remove(header);
  restore_groups(switched);
  if (state == host::err_hidden_layer) hide_layer(layer);
  return state;
}

}  // namespace

uint32_t host_type_of_kind(covering_link_kind kind) {
  // A kind without facts falls back to the host type of the wall kind.
  const covering_kind_facts* facts = kind_of_link(kind);
  return (facts ? *facts : kind_facts(covering_kind::wall)).host_type;
}

// ---------------------------------------------------------------- links

int32_t read_links(const void* header, link_pair& links) {
  // Cleared first, so an early return leaves both slots null. The answer is the host's error, -1
  // when there are no links, or 0.
  links = {};
  const host::guid self = guid_of(header);
  HostHandle list = nullptr;
  int32_t count = 0;
  const int32_t err = host_element_get_links(self.bytes.data(), &list, &count);
  if (err != host::no_error) {
    release(list);
    return err;
  }
  // Each link is a 16-byte GUID, and the handle's real size caps the count the host gives: a count
  // of 3 with a 32-byte handle gives n = 2, and a negative count gives 0.
  const int64_t held = list && *list ? int64_t(BMGetHandleSize(list)) / 16 : 0;
  const int64_t n = std::min<int64_t>(std::max(count, 0), held);
  if (n <= 0) {
    release(list);
    return -1;
  }
  if (n > 2) report_line(too_many_links, 0);
  // Links beyond two are reported but still read, and a later one for the same slot replaces the
  // earlier. A link whose flags cannot be had is skipped, and one not flagged as the first slot
  // counts as the second.
  for (int64_t i = 0; i < n; ++i) {
    host::guid other;
    std::memcpy(other.bytes.data(), *list + i * 16, 16);
    uint32_t flags = 0;
    if (host_element_get_link_flags(self.bytes.data(), other.bytes.data(), &flags) !=
        host::no_error)
      continue;
    (flags == host::link_flags::first_slot ? links.first : links.second) = other;
  }
  release(list);
  return 0;
}

int32_t write_links(const void* header, const link_pair& links) {
  // Passing an empty pair is how the other methods stop an element from being observed. This case
  // answers 0 whatever the detaching gives.
  if (links.first.is_null() && links.second.is_null()) {
    host_element_detach_observer(header);
    return 0;
  }
  const host::guid self = guid_of(header);
  int32_t failed = host_element_attach_observer(header, 0);
  // Keeps the earliest error while the later steps are still tried: if attaching fails, both links
  // are attempted and the attach error is answered.
  auto keep = [&](int32_t err) {
    if (failed == host::no_error) failed = err;
  };
  if (!links.first.is_null())
    keep(host_element_link(self.bytes.data(), links.first.bytes.data(),
                           host::link_flags::first_slot));
  if (!links.second.is_null())
    keep(host_element_link(self.bytes.data(), links.second.bytes.data(),
                           host::link_flags::second_slot));
  return failed;
}

void clear_link_slots(covering_link_kind, const void* header, bool clear_first, bool clear_second) {
  // Reading first preserves the slot that is not cleared: {A, B} with clear_first is written back
  // as {null, B}. Clearing the last one leaves an empty pair, which detaches the element.
  link_pair links;
  read_links(header, links);
  if (clear_first) links.first = {};
  if (clear_second) links.second = {};
  write_links(header, links);
}

// Answers 0 when found, 1 when the linked element is deleted, -1 when the links cannot be read, -2
// when the linked element cannot, -3 for an empty slot and -4 when a check fails. With check set a
// deleted partner gives -4, so 1 and -2 come only from unchecked calls. The header and record
// outputs are left alone on -1, -3 and -4.
int16_t find_linked_element(covering_link_kind kind, const void* element, bool check, int32_t slot,
                            host::element_header_record* header, host::element_record* record) {
  link_pair links;
  const int32_t read = read_links(element, links);
  if (read != host::no_error && read != host::err_deleted) return -1;
  // The search works from either end: a covering looks for its host's type, any other element for
  // a covering object.
  const uint32_t wanted = type_of(element) == object_type ? host_type_of_kind(kind) : object_type;
  const host::guid in_slot = slot == 0 ? links.first : links.second;
  if (in_slot.is_null()) return -3;
  host::element_record linked;
  const int32_t got = read_element(in_slot, linked, wanted);
  if (check) {
    if (got != host::no_error) return -4;
    // When the partner's same slot names some other element, the link on this side is stale and is
    // cleared, so a checked call can write. A partner whose back slot is empty or whose links
    // cannot be read still passes.
    link_pair back;
    if (read_links(linked.data(), back) == host::no_error) {
      const host::guid back_slot = slot == 0 ? back.first : back.second;
      if (!back_slot.is_null() && !(back_slot == guid_of(element))) {
        clear_link_slots(kind, element, slot == 0, slot == 1);
        return -4;
      }
    }
  }
  // An unchecked call gets here after a failed read too, so the caller must look at the answer
  // before using what is copied out.
  if (header) std::memcpy(header->data(), linked.data(), eh::size);
  if (record) *record = linked;
  if (got == host::err_deleted) return 1;
  return got == host::no_error ? 0 : -2;
}

void relink_rebuilt_coverings(covering_link_kind, const void* host_record, bool first_rebuilt,
                              const void* first, bool second_rebuilt, const void* second) {
  const host::guid h = guid_of(host_record);
  const host::guid g1 = guid_of(first), g2 = guid_of(second);
  // The pair is written as a whole, so the host gets both GUIDs, rebuilt or not; only the rebuilt
  // coverings are then given a link back.
  write_links(host_record, {g1, g2});
  if (first_rebuilt && !g1.is_null()) write_links(first, {h, {}});
  if (second_rebuilt && !g2.is_null()) write_links(second, {{}, h});
}

// ---------------------------------------------------------------- attaching

int32_t link_covering(covering_link_kind kind, const host::guid& host_guid, bool side,
                      host::element_record& record, host::element_memo_record& memo,
                      covering_rebuild_callback callback) {
  host::guid made;
  uint32_t index = 0;
  // A true side means the first slot. The callback must leave the new covering's header in record,
  // because that header is what gets linked below.
  const int32_t result =
      callback(host_guid, side, made, index, record, memo, true, false, nullptr, nullptr);
  if (result != host::no_error) return result;
  host::element_record h;
  if (read_element(host_guid, h) != host::no_error) return result;
  host::element_header_record c1, c2;
  // A slot without a valid covering leaves its header as it was, and the null GUID in it is later
  // written as an empty slot.
  const int16_t r1 = find_linked_element(kind, h.data(), true, 0, &c1, nullptr);
  const int16_t r2 = find_linked_element(kind, h.data(), true, 1, &c2, nullptr);
  if (made.is_null()) return result;
  host::element_header_record& mine = side ? c1 : c2;
  const host::element_header_record& other = side ? c2 : c1;
  // The next copy overwrites mine, so the old covering's header is kept for unlinking it at the
  // end.
  const host::element_header_record replaced = mine;
  const bool replacing = side ? r1 == 0 : r2 == 0;
  std::memcpy(mine.data(), record.data(), eh::size);
  // With side true the links end up as host {new, other}, new covering {host, null} and other
  // covering {null, host}.
  const link_pair back = side ? link_pair{host_guid, {}} : link_pair{{}, host_guid};
  // The new covering is linked first, then its host: one that cannot be linked both ways is not
  // kept, and the covering it was to replace keeps the slot.
  int32_t linked = write_links(mine.data(), back);
  if (linked == host::no_error)
    linked = write_links(h.data(), {c1.get<eh::guid>(), c2.get<eh::guid>()});
  if (linked != host::no_error) {
    delete_element_by_guid(made);
    return linked;
  }
  // The replaced covering is unlinked, not deleted, and only once both directions of the new link
  // stand.
  if (replacing) clear_link_slots(kind, replaced.data(), true, true);
  if (!other.get<eh::guid>().is_null())
    write_links(other.data(), side ? link_pair{{}, host_guid} : link_pair{host_guid, {}});
  return result;
}

// ---------------------------------------------------------------- notifications

void links_on_host_deleted(covering_link_kind kind, const host::guid& element, int32_t& first,
                           int32_t& second) {
  host::element_record e;
  const int32_t read = read_element(element, e);
  // Both results start as the read's, and keep that value when nothing is linked. A result of
  // err_deleted does not stop the work, since the links are looked up by the GUID in the record.
  first = second = read;
  if (read != host::no_error && read != host::err_deleted) return;
  host::element_header_record h1, h2;
  const int16_t r1 = find_linked_element(kind, e.data(), true, 0, &h1, nullptr);
  const int16_t r2 = find_linked_element(kind, e.data(), true, 1, &h2, nullptr);
  if (r1 != 0 && r2 != 0) {
    report_line(link_missing, 0);
    return;
  }
  first = second = host::no_error;
  // A deleted covering takes no host with it: h1 and h2 are then its hosts, and each drops the
  // slot that named it.
  if (type_of(e.data()) == object_type) {
    if (r1 == 0) clear_link_slots(kind, h1.data(), true, false);
    if (r2 == 0) clear_link_slots(kind, h2.data(), false, true);
    return;
  }
  header_list list;
  if (!list.ok()) {
    report_line(memory_short, 1);
    return;
  }
  // Here the host is the deleted element, so its coverings go too. Each slot answers for itself: a
  // first covering that is not editable stays while the second can still be deleted.
  if (r1 == 0) first = delete_covering(list, h1.data());
  if (r2 == 0) second = delete_covering(list, h2.data());
}

namespace {

// One slot of a changed host: its covering with memo and label, and what became of it.
struct slot_rebuild {
  bool found = false;
  // Kept apart from the covering record, which the callback works on and which is taken to name
  // the new covering after a rebuild; this header still finds the old one.
  host::element_header_record old_header;
  host::element_record covering;
  host::element_memo_record memo;
  bool has_label = false;
  host::element_record label;
  host::element_memo_record label_memo;
  int32_t state = 0;  // why the covering must stay, or 0
  // Filled by covering_state and needed until links_on_host_changed has deleted the old covering
  // and hides the layer again.
  layer_edit layer;
  host::guid made;  // the new covering, once stored
  bool rebuilt = false;

  // To be called once for a found slot. When the label's memo cannot be read, read_slot frees it
  // itself, and has_label keeps it from being freed twice.
  void release_memos() {
    Archi_frame::release_memo(memo);
    if (has_label) Archi_frame::release_memo(label_memo);
  }
};

void read_slot(covering_link_kind kind, const host::element_record& h, int32_t slot,
               slot_rebuild& s) {
  host::element_header_record header;
  // The lookup is checked, so a stale link counts as no covering. A slot that is not found holds
  // no memos to release.
  s.found = find_linked_element(kind, h.data(), true, slot, &header, &s.covering) == 0;
  if (!s.found) return;
  std::memcpy(s.old_header.data(), s.covering.data(), eh::size);
  host_element_get_memo(guid_of(s.covering.data()).bytes.data(), s.memo.data(),
                        host::element_memo::all_parts);
  const host::guid label = s.covering.get<co::label_guid>();
  // From here on a failure costs only the label: the covering is still rebuilt, without one.
  if (label.is_null()) return;
  if (read_element(label, s.label) != host::no_error) return;
  s.has_label = host_element_get_memo(label.bytes.data(), s.label_memo.data(),
                                      host::element_memo::all_parts) == host::no_error;
  if (!s.has_label) Archi_frame::release_memo(s.label_memo);
}

// Rebuilds one covering as a new object linked back to the host; the old one stays until the
// host is linked to the new one. A rebuild that fails is one report line; what it stored of a new
// covering is deleted.
void rebuild_slot(const host::guid& host_guid, bool side, slot_rebuild& s,
                  covering_rebuild_callback callback) {
  s.state = covering_state(s.old_header.data(), s.layer);
  // A covering that must stay leaves rebuilt false, and the host then goes on naming it.
  if (!may_go(s.state)) return;
  uint32_t index = 0;
  const int32_t result =
      callback(host_guid, side, s.made, index, s.covering, s.memo, true, true,
               s.has_label ? &s.label : nullptr, s.has_label ? &s.label_memo : nullptr);
  const link_pair back = side ? link_pair{host_guid, {}} : link_pair{{}, host_guid};
  // Three things must hold: the callback succeeds, it hands out a new GUID, and the covering now
  // in s.covering can be linked back to the host.
  if (result == host::no_error && !s.made.is_null() &&
      write_links(s.covering.data(), back) == host::no_error) {
    s.rebuilt = true;
    return;
  }
  // A callback that stored nothing because the host is gone changes nothing either.
  if (result != host::no_error || !s.made.is_null()) report_line(link_missing, 0);
  delete_element_by_guid(s.made);
  s.made = {};
}

}  // namespace

void links_on_host_changed(covering_link_kind kind, const host::guid& element,
                           bool settings_changed, covering_rebuild_callback callback) {
  host::element_header_record header;
  header.set<eh::guid>(element);
  if (host_element_get_header(header.data(), 0) != host::no_error) return;
  // A covering can arrive here as well and is passed to its own handler.
  if (type_of(header.data()) == object_type)
    links_on_covering_changed(kind, element, settings_changed, callback);
  if (type_of(header.data()) != host_type_of_kind(kind)) return;
  if (!host_element_test(element.bytes.data(), visible_layer, 0)) return;
  host::element_record h;
  if (read_element(element, h) != host::no_error) return;
  if (kind == wall_link && (h.get<wall_kind>() == 2 || h.get<wall_field_126>() != 0)) return;

  slot_rebuild slots[2];
  read_slot(kind, h, 0, slots[0]);
  read_slot(kind, h, 1, slots[1]);
  if (!slots[0].found && !slots[1].found) {
    report_line(link_missing, 0);
    return;
  }
  header_list list;
  if (!list.ok()) {
    report_line(memory_short, 1);
    // The memos read by read_slot belong to this method, so this way out has to free them too.
    for (slot_rebuild& s : slots)
      if (s.found) s.release_memos();
    return;
  }
  // The code from here to restore_groups has no early return; adding one would leave the groups
  // suspended.
  const bool switched = suspend_groups();
  for (int32_t i = 0; i < 2; ++i)
    if (slots[i].found) rebuild_slot(element, i == 0, slots[i], callback);
  // The host names the new coverings, or keeps the old ones where there are none; when it cannot
  // be linked to them, the new ones go and the old ones stay.
  const bool any = slots[0].rebuilt || slots[1].rebuilt;
  host::guid named[2];
  // If the first is rebuilt as N and the second, still O, must stay, the pair is {N, O}. A slot
  // that had no covering briefly gets the host's own GUID as a filler, which the next loop turns
  // into null.
  for (int32_t i = 0; i < 2; ++i)
    named[i] = slots[i].rebuilt
                   ? slots[i].made
                   : guid_of(slots[i].found ? slots[i].old_header.data() : header.data());
  for (int32_t i = 0; i < 2; ++i)
    if (!slots[i].found) named[i] = {};
  // With nothing rebuilt the write is skipped, as the host already names the old coverings.
  if (any && write_links(h.data(), {named[0], named[1]}) != host::no_error) {
    for (slot_rebuild& s : slots)
      if (s.rebuilt) {
        delete_element_by_guid(s.made);
        // Dropping the flag keeps the loop below from deleting the old covering, which the host is
        // to keep.
        s.rebuilt = false;
      }
    report_line(link_missing, 0);
  }
  // The old covering is deleted before its layer is hidden again, and only where rebuilt still
  // stands, that is, after the host was linked to the new one.
  for (slot_rebuild& s : slots) {
    // An old covering the host will not delete stops being observed: it is no one's covering.
    if (s.rebuilt && list.remove(s.old_header.data()) != host::no_error)
      write_links(s.old_header.data(), {});
    if (s.found && s.state == host::err_hidden_layer) hide_layer(s.layer);
    if (s.found) s.release_memos();
  }
  restore_groups(switched);
}

void links_on_covering_changed(covering_link_kind kind, const host::guid& covering,
                               bool settings_changed, covering_rebuild_callback callback) {
  host::element_record before, now;
  before.set<eh::guid>(covering);
  if (host_notify_get_parent_element(before.data(), nullptr, 0) != host::no_error) return;
  if (read_element(covering, now) != host::no_error) return;
  // Other edits to a covering end here; work is done only when its library index differs or the
  // caller says the settings changed.
  if (before.get<co::library_index>() == now.get<co::library_index>() && !settings_changed) return;
  host::element_header_record h1, h2;
  if (before.get<eh::variation>() != now.get<eh::variation>()) {
    // No longer this kind of covering: its hosts drop it and it is no longer observed.
    if (find_linked_element(kind, now.data(), true, 0, &h1, nullptr) == 0)
      clear_link_slots(kind, h1.data(), true, false);
    if (find_linked_element(kind, now.data(), true, 1, &h2, nullptr) == 0)
      clear_link_slots(kind, h2.data(), false, true);
    // The covering's own slots are cleared last because the lookups of both hosts read them.
    clear_link_slots(kind, now.data(), true, true);
    return;
  }
  // Owned here, so both ways out below have to free it.
  host::element_memo_record memo;
  host_element_get_memo(covering.bytes.data(), memo.data(), host::element_memo::all_parts);
  const bool first = find_linked_element(kind, now.data(), true, 0, &h1, nullptr) == 0;
  const bool second = find_linked_element(kind, now.data(), true, 1, &h2, nullptr) == 0;
  if (!first && !second) {
    report_line(link_missing, 0);
    Archi_frame::release_memo(memo);
    return;
  }
  const bool switched = suspend_groups();
  host::guid made;
  uint32_t index = 0;
  // The same record and memo are passed for each host. The answers are not looked at, so a failure
  // for the first host does not keep the second from being served.
  if (first)
    callback(h1.get<eh::guid>(), true, made, index, now, memo, false, true, nullptr, nullptr);
  if (second)
    callback(h2.get<eh::guid>(), false, made, index, now, memo, false, true, nullptr, nullptr);
  restore_groups(switched);
  Archi_frame::release_memo(memo);
}

// ---------------------------------------------------------------- copies

void links_on_copy(covering_link_kind kind, const host::guid& copy, copy_list& list) {
  // The handle comes from links_on_batch_begin and is null again after links_on_batch_end, so a
  // copy outside a batch is ignored.
  if (!list.handle || list.count < 0) return;
  const int64_t needed = (int64_t(list.count) + 1) * int64_t(cr::size);
  if (int64_t(BMGetHandleSize(list.handle)) < needed) {
    // Room for twice as many: a batch of n copies reallocates log n times.
    const int64_t room = std::max<int64_t>(needed, 2 * int64_t(list.count) * int64_t(cr::size));
    // The size is passed as a 32-bit number. Past that limit, or when no memory is had, this copy
    // is left out and the list stays as it was.
    if (room > INT32_MAX) return;
    HostHandle grown = BMReallocHandle(list.handle, int32_t(room), 2, 0);
    if (!grown) return;
    list.handle = grown;
  }
  copy_record_bytes entry;
  entry.set<cr::kind>(kind);
  entry.set<cr::copy>(copy);
  auto put = [&] {
    std::memcpy(*list.handle + int64_t(list.count) * int64_t(cr::size), entry.data(), cr::size);
  };
  host::element_record c;
  if (read_element(copy, c) != host::no_error) {
    put();
    return;
  }
  entry.set<cr::story>(c.get<eh::story>());
  host::element_record parent;
  parent.set<eh::guid>(copy);
  // The partners are taken from the parent element the host names for the copy, not from the copy
  // itself.
  if (host_notify_get_parent_element(parent.data(), nullptr, 0) == host::no_error) {
    for (int32_t slot = 0; slot < 2; ++slot) {
      host::element_record partner;
      // This lookup is unchecked, so it leaves the parent's links alone. The next one goes back
      // from the partner, and only a partner with a valid link back is recorded, together with the
      // element it names as the source.
      if (find_linked_element(kind, parent.data(), false, slot, nullptr, &partner) != 0) continue;
      host::element_header_record back;
      if (find_linked_element(kind, partner.data(), true, slot, &back, nullptr) == 0) {
        (slot == 0 ? entry.set<cr::first_partner>(partner.get<eh::guid>())
                   : entry.set<cr::second_partner>(partner.get<eh::guid>()));
        entry.set<cr::source>(back.get<eh::guid>());
      }
    }
  }
  put();
  ++list.count;
  link_pair links;
  read_links(c.data(), links);
  // The copy stops being observed for now; links_on_batch_end links it again when its counterpart
  // was copied too.
  write_links(c.data(), {});
}

void links_on_batch_begin(copy_list& list) {
  // Frees a list left from a batch that was not ended. The new handle starts at size 0 and
  // links_on_copy grows it.
  release(list.handle);
  list.handle = BMAllocateHandle(0, 2, 0);
  list.count = 0;
}

void links_on_batch_end(copy_list& list) {
  struct entry {
    copy_record_bytes bytes;
    uint32_t type = 0;  // of the copy, 0 when its header cannot be read
  };
  std::vector<entry> entries;
  if (list.handle && list.count > 0) {
    const int64_t held = int64_t(BMGetHandleSize(list.handle)) / int64_t(cr::size);
    const int64_t n = std::min<int64_t>(list.count, held);
    entries.resize(std::size_t(n));
    for (int64_t i = 0; i < n; ++i)
      std::memcpy(entries[i].bytes.data(), *list.handle + i * int64_t(cr::size), cr::size);
  }
  // The types are looked up now, not when the copies were listed. A copy whose header can no
  // longer be read keeps type 0 and takes part neither as host nor as covering.
  for (entry& e : entries) {
    host::element_header_record header;
    header.set<eh::guid>(e.bytes.get<cr::copy>());
    if (host_element_get_header(header.data(), 0) == host::no_error)
      e.type = header.get<eh::type>();
  }
  // The copied coverings by the GUID of their source, in list order.
  std::unordered_map<uint64_t, std::vector<std::size_t>> by_source;
  // Folds 16 bytes into 8, so different GUIDs can share a key; that is why match compares the full
  // source GUID again.
  auto key = [](const host::guid& g) {
    uint64_t a = 0, b = 0;
    std::memcpy(&a, g.bytes.data(), 8);
    std::memcpy(&b, g.bytes.data() + 8, 8);
    return a * 0x9E3779B97F4A7C15ull ^ b;
  };
  for (std::size_t j = 0; j < entries.size(); ++j)
    if (entries[j].type == object_type)
      by_source[key(entries[j].bytes.get<cr::source>())].push_back(j);

  for (const entry& i : entries) {
    if (i.type == object_type || i.type == 0) continue;
    const host::guid source = i.bytes.get<cr::source>();
    // The first copied covering whose source is this host's partner in the slot and whose own
    // partner in that slot is this host's source.
    auto match = [&](const host::guid& partner, bool first_slot) {
      if (partner.is_null()) return host::guid{};
      auto found = by_source.find(key(partner));
      if (found == by_source.end()) return host::guid{};
      for (std::size_t j : found->second) {
        const copy_record_bytes& c = entries[j].bytes;
        if (!(c.get<cr::source>() == partner)) continue;
        if (c.get<cr::kind>() != i.bytes.get<cr::kind>()) continue;
        // When a pair is copied to stories 1 and 2 in one batch, this keeps the host on story 2
        // from taking the covering on story 1.
        if (c.get<cr::story>() != i.bytes.get<cr::story>()) continue;
        const host::guid back =
            first_slot ? c.get<cr::first_partner>() : c.get<cr::second_partner>();
        if (back == source) return c.get<cr::copy>();
      }
      return host::guid{};
    };
    const host::guid x1 = match(i.bytes.get<cr::first_partner>(), true);
    const host::guid x2 = match(i.bytes.get<cr::second_partner>(), false);
    if (x1.is_null() && x2.is_null()) continue;
    host::element_record k;
    if (read_element(i.bytes.get<cr::copy>(), k) != host::no_error) continue;
    const host::guid kg = k.get<eh::guid>();
    // The copied coverings are linked first, then the copied host to those that were; when the
    // host cannot be linked, they stop being observed again.
    host::element_record c1, c2;
    const bool linked1 = !x1.is_null() && read_element(x1, c1) == host::no_error &&
                         write_links(c1.data(), {kg, {}}) == host::no_error;
    const bool linked2 = !x2.is_null() && read_element(x2, c2) == host::no_error &&
                         write_links(c2.data(), {{}, kg}) == host::no_error;
    // A failed write_links may already have attached the observer, so a covering that was tried
    // but not linked is detached.
    if (!linked1 && !x1.is_null() && !c1.get<eh::guid>().is_null()) write_links(c1.data(), {});
    if (!linked2 && !x2.is_null() && !c2.get<eh::guid>().is_null()) write_links(c2.data(), {});
    if (!linked1 && !linked2) continue;
    // The slot of a covering that could not be linked is written as null, so one good pair
    // survives the loss of the other.
    if (write_links(k.data(), {linked1 ? x1 : host::guid{}, linked2 ? x2 : host::guid{}}) !=
        host::no_error) {
      if (linked1) write_links(c1.data(), {});
      if (linked2) write_links(c2.data(), {});
      write_links(k.data(), {});
    }
  }
  // The list is closed even when nothing matched; another batch has to begin before copies are
  // recorded again.
  release(list.handle);
  list.count = 0;
}

uint32_t host_type_of_covering(const void* record) {
  HostHandle list = nullptr;
  int32_t count = 0;
  const host::guid self = guid_of(record);
  const int32_t err = host_element_get_links(self.bytes.data(), &list, &count);
  const int64_t held = list && *list ? int64_t(BMGetHandleSize(list)) / 16 : 0;
  uint32_t type = 0;
  // The link list is read directly, so neither kind nor slot need be known. Exactly one link is
  // required: none, several, or one to an element that cannot be read gives 0.
  if (err == host::no_error && count == 1 && held >= 1) {
    host::guid other;
    std::memcpy(other.bytes.data(), *list, 16);
    host::element_record e;
    if (read_element(other, e) == host::no_error) type = e.get<eh::type>();
  }
  release(list);
  return type;
}

}  // namespace coverings
