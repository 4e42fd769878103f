// The element and selection operations of the simulated host, over its element store.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/lib/memory.h"
#include "host/wall_records.h"
#include "hostsim/project/attributes.h"
#include "hostsim/elements/covering_services.h"
#include "hostsim/elements/beams_meshes.h"
#include "hostsim/elements/drafting_parts.h"
#include "hostsim/elements/joinery_parts.h"
#include "hostsim/elements/drafting_shapes.h"
#include "hostsim/elements/elements.h"
#include "hostsim/elements/grouping.h"
#include "hostsim/core/host.h"
#include "hostsim/elements/outlines.h"
#include "hostsim/elements/walls.h"
#include "hostsim/elements/placed_parts.h"
#include "hostsim/records/host_bytes.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace eh = hostsim::layout::element_header;
namespace sub = hostsim::layout::subelement;

// The bytes of a record the host owns: a change never takes them from the add-on's source.
bool identity_byte(std::size_t i) {
  // The ranges are half-open: everything from byte 0 to the end of the type, then the index, the
  // GUID and the single has-memo byte. settle_memo_byte sets that last one separately.
  return i < eh::type::end || (i >= eh::index::offset && i < eh::index::end) ||
         (i >= eh::guid::offset && i < eh::guid::end) || i == eh::has_memo::offset;
}

// Stands in for a null mask, which therefore means the whole record. Built once, with one 0xFF
// byte for each byte of a record.
const std::vector<unsigned char>& full_mask() {
  static const std::vector<unsigned char> mask(hostsim::layout::element::size, 0xFF);
  return mask;
}

// Each mask bit set takes the source's bit; identity bytes stay the host's.
void merge(host::element_record& stored, const void* source, const void* mask);
void merge(stored_record& stored, const void* source, const void* mask) {
  host::element_record full = stored.full();
  merge(full, source, mask);
  stored = full;
}
// Source and mask are read over the full record size, whatever the mask selects. With stored 0xF0,
// source 0x3C and mask 0x0F, the byte becomes 0xF0 | 0x0C = 0xFC.
void merge(host::element_record& stored, const void* source, const void* mask) {
  const auto* src = static_cast<const unsigned char*>(source);
  const auto* m = mask ? static_cast<const unsigned char*>(mask) : full_mask().data();
  unsigned char* to = stored.data();
  for (std::size_t i = 0; i < hostsim::layout::element::size; ++i)
    if (!identity_byte(i)) to[i] = static_cast<unsigned char>((to[i] & ~m[i]) | (src[i] & m[i]));
}

// A record that still names a live element: its GUID, not null, is a live element's.
bool names_live(element_store& store, const void* record) {
  // Creation uses this to turn down a record read from an existing element and passed back with
  // its GUID; a null GUID or one the store does not know passes.
  const host::guid g = host::read<eh::guid>(record);
  if (g.is_null()) return false;
  const stored_element* e = store.find(g);
  return e && e->alive;
}

// The element a header or record names, or null when there is none or when its GUID names an
// element of another type than the one it gives.
stored_element* named(element_store& store, const void* header, bool& other_type) {
  stored_element* e = store.find_header(header);
  const uint32_t type = host::read<eh::type>(header);
  // Type 0 or a null GUID is no contradiction. A window's GUID in a header of type 5 (doors) is:
  // the result is null with other_type set, so callers test other_type before they take null for a
  // deleted element.
  other_type = e && type != 0 && !host::read<eh::guid>(header).is_null() && type != e->type();
  return other_type ? nullptr : e;
}

// A change through a full mask that writes over the host's own bytes of the stored record is a
// problem: the add-on's class keeps fewer bytes than the part of its type.
void own_bytes_kept(Host& host, const std::string& what, const host::element_record& stored,
                    const void* source, const void* mask) {
  // Callers run this before merge, while the stored record still has its old bytes. It only
  // reports; the change goes on.
  if (const auto at = host_bytes::overwritten(stored, source, mask ? mask : full_mask().data()))
    host.report_problem(what + " writes over byte " + std::to_string(*at) +
                        ", the host's own: its class keeps fewer bytes than the type's part");
}

// Parts present in the given memo replace the stored ones.
void replace_parts(memo_parts& stored, memo_parts given) {
  for (auto& [offset, bytes] : given) stored[offset] = std::move(bytes);
}

std::string shown(const stored_element& e) {
  return "type " + std::to_string(e.type()) + " #" + std::to_string(e.index());
}

// Whole 104-byte headers within the handle; false when the count reaches past it.
bool fits(host::handle list, int32_t count, std::size_t entry) {
  if (count < 0 || (count > 0 && !list)) return false;
  // Multiplied in 64 bits so that a large count cannot wrap round and pass. Three headers of 104
  // bytes need 312; a handle of 311 is refused.
  return count == 0 || int64_t(count) * int64_t(entry) <= int64_t(BMGetHandleSize(list));
}

// What the store derives from an element's memo after every create and change.
void derive_from_memo(stored_element& e) {
  // Called once record and memo have their new contents, since the counts are worked out from the
  // memo.
  derive_outline_counts(e);
  derive_mesh_counts(e);
  derive_dimension_count(e);
  derive_hatch_counts(e);
  take_cut_line(e);
  joinery_parts::derive_zone_counts(e);
  if (Host* h = Host::current()) view_element_stored(h->elements(), e);
}

// The has-memo byte the store keeps: as written for the types that keep it, whose memo then
// counts only with the byte 1; else whether the element holds any memo part.
bool memo_counts(uint32_t type, const void* written) {
  return !keeps_written_memo_byte(type) || host::read<eh::has_memo>(written) == 1;
}
// For the types that do not keep the written byte, the result depends on e.memo, so this has to
// run after parts have been added or deleted.
void settle_memo_byte(stored_element& e, const void* written) {
  if (keeps_written_memo_byte(e.type()))
    e.record.set<eh::has_memo>(host::read<eh::has_memo>(written));
  else
    e.record.set<eh::has_memo>(e.memo.empty() ? 0 : 1);
}

}  // namespace

element_store& Host::elements() { return *elements_; }

// op_element_get_memo looks up the name "element_get_memo" and op_selection_get the name
// "selection_get"; both pass the amount on when they hand out their result.
void Host::short_answer(std::string op, int32_t bytes, uint64_t nth) {
  elements_->short_answer(std::move(op), bytes, nth);
}

int32_t Host::op_element_get(void* record, uint32_t mask) {
  // A mask would pick parts of the record: which is not ours to guess, so only the whole is read.
  if (!record || mask != 0) return host::err_bad_parameter;
  const host::guid g = host::read<eh::guid>(record);
  const uint32_t type = host::read<eh::type>(record);
  const int32_t index = host::read<eh::index>(record);
  stored_element* e = nullptr;
  // A GUID decides alone: type and index are then ignored. Without one, the pair of type and
  // index, counted from 1, has to name the element.
  if (!g.is_null()) {
    e = elements_->find(g);
  } else {
    if (!element_store::known_type(type) || index < 1) return host::err_bad_parameter;
    e = elements_->find(type, index);
  }
  if (!e) return host::err_deleted;
  e->record.copy_to(record);
  return host::no_error;
}

int32_t Host::op_element_get_memo(const void* guid, void* memo, uint32_t part_mask) {
  if (!guid || !memo) return host::err_bad_parameter;
  host::guid g;
  std::memcpy(g.bytes.data(), guid, sizeof g.bytes);
  stored_element* e = elements_->find(g);
  if (!e) return host::err_deleted;
  const int32_t short_by = elements_->short_by("element_get_memo");
  // Only a wall's memo gains parts (its openings' lists); any other is handed out as stored.
  const bool wall = e->type() == host::wall::type;
  // For other types parts stays empty and the stored memo is passed straight on, without a copy.
  const memo_parts parts = wall ? wall_memo_handed_out(*elements_, *e, part_mask) : memo_parts{};
  if (!hand_out_memo(wall ? parts : e->memo, part_mask, memo, short_by))
    return host::err_memory_full;
  return host::no_error;
}

int32_t Host::op_dispose_element_memo(void* memo) {
  if (!memo) return host::err_bad_parameter;
  dispose_memo(memo);
  return host::no_error;
}

int32_t Host::op_element_get_defaults(void* record, void* memo) {
  if (!record) return host::err_bad_parameter;
  const uint32_t type = host::read<eh::type>(record);
  if (!element_store::known_type(type)) return host::err_bad_parameter;
  const uint32_t variation = host::read<eh::variation>(record);
  const host::element_record defaults = elements_->defaults(type, variation);
  // The memo goes first, so when memory runs out the caller's record is still as it came.
  if (memo && !hand_out_memo(elements_->default_memo(type, variation), memo_bits::all_known, memo))
    return host::err_memory_full;
  std::memcpy(record, defaults.data(), hostsim::layout::element::size);
  return host::no_error;
}

int32_t Host::op_element_change_defaults(const void* record, const void* memo, const void* mask) {
  if (!record) return host::err_bad_parameter;
  const uint32_t type = host::read<eh::type>(record);
  if (!element_store::known_type(type)) return host::err_bad_parameter;
  const uint32_t variation = host::read<eh::variation>(record);
  host::element_record& defaults = elements_->defaults(type, variation);
  merge(defaults, record, mask);
  // Set outright, because a mask that leaves the variation out would keep the stored value.
  defaults.set<eh::variation>(variation);
  replace_parts(elements_->default_memo(type, variation), read_memo(memo));
  say("element", "defaults of type " + std::to_string(type) + " changed");
  return host::no_error;
}

// The refusals all come before add, so a refused creation leaves the store as it was. After it
// come the memo byte, the derived counts, the script, the wall update and the grouping, and only
// then is the finished record copied back to the caller.
int32_t Host::op_element_create(void* record, const void* memo) {
  if (!record) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  if (!element_store::known_type(host::read<eh::type>(record))) return host::err_bad_parameter;
  if (names_live(*elements_, record)) return host::err_bad_parameter;
  if (int32_t unplaced = placed_parts::refused(host::element_record(record))) return unplaced;
  if (int32_t homeless = joinery_parts::refused(*elements_, host::element_record(record)))
    return homeless;
  const uint32_t type = host::read<eh::type>(record);
  // For a type that keeps its written has-memo byte, a memo passed with any byte but 1 is dropped
  // without a refusal.
  stored_element& e = elements_->add(host::element_record(record),
                                     memo_counts(type, record) ? read_memo(memo) : memo_parts{});
  settle_memo_byte(e, record);
  derive_from_memo(e);
  placed_parts::run_script(e);
  wall_stored(*elements_, e);
  grouping::element_created(e);
  e.record.copy_to(record);
  say("element", "created " + shown(e));
  // Comes after copy_to, so what this does to the element does not show in the caller's record.
  covering_services::element_created(*this, e);
  return host::no_error;
}

int32_t Host::op_element_create_with_subelements(void* record, const void* memo, int32_t count,
                                                 void* subelements) {
  if (!record || count < 0 || (count > 0 && !subelements)) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  auto* subs = static_cast<unsigned char*>(subelements);
  if (!element_store::known_type(host::read<eh::type>(record))) return host::err_bad_parameter;
  // Checked for the whole list up front, so an unknown type in the last entry does not leave the
  // owner and earlier markers behind.
  for (int32_t i = 0; i < count; ++i)
    if (!element_store::known_type(host::read<eh::type>(subs + i * sub::size)))
      return host::err_bad_parameter;
  if (names_live(*elements_, record)) return host::err_bad_parameter;

  if (int32_t unplaced = placed_parts::refused(host::element_record(record))) return unplaced;
  stored_element& owner = elements_->add(host::element_record(record), read_memo(memo));
  derive_from_memo(owner);
  placed_parts::run_script(owner);
  wall_stored(*elements_, owner);
  owner.record.copy_to(record);
  say("element", "created " + shown(owner));
  // Taken by value so that the loop does not use owner while add puts more elements in the store.
  const host::guid owner_guid = owner.guid();
  for (int32_t i = 0; i < count; ++i) {
    unsigned char* s = subs + i * sub::size;
    const uint32_t type = host::read<eh::type>(s);
    // A marker starts from the defaults of its type and variation and takes the bits its entry's
    // mask selects, so an entry need only fill in what differs.
    host::element_record marker = elements_->defaults(type, host::read<eh::variation>(s));
    merge(marker, s + sub::record::offset, s + sub::mask::offset);
    // merge leaves the type bytes alone, so the entry's type is written here.
    marker.set<eh::type>(type);
    stored_element& m = elements_->add(marker, read_memo(s + sub::memo::offset));
    m.owner = owner_guid;
    m.marker_kind = host::read<sub::kind>(s);
    derive_from_memo(m);
    wall_stored(*elements_, m);
    m.record.copy_to(s + sub::record::offset);
    say("element", "created " + shown(m) + " (marker " + std::to_string(m.marker_kind) + ")");
  }
  return host::no_error;
}

// With the delete flag, the parts the part mask names and the given memo lacks are deleted;
// without it they stay as they were.
int32_t Host::op_element_change(const void* record, const void* mask, const void* memo,
                                uint32_t part_mask, bool with_delete) {
  if (!record) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  bool other_type = false;
  stored_element* e = named(*elements_, record, other_type);
  if (other_type) return host::err_bad_parameter;
  if (!e) return host::err_deleted;
  own_bytes_kept(*this, "element_change of " + shown(*e), e->record.full(), record, mask);
  merge(e->record, record, mask);
  // A null memo leaves the stored parts alone even with the delete flag. So does a has-memo byte
  // other than 1 for the types that keep it.
  const bool memo_taken = memo && memo_counts(e->type(), record);
  memo_parts given = memo_taken ? read_memo(memo) : memo_parts{};
  // Translates a part's offset into its mask bit by way of the part table; an offset without a row
  // counts as not named.
  auto named_part = [&](std::size_t offset) {
    for (const memo_part& p : memo_part_table())
      if (p.offset == offset) return (part_mask & p.bit) != 0;
    return false;
  };
  std::erase_if(given, [&](const auto& part) { return !named_part(part.first); });
  // Needs given as filtered but not yet moved from, so it stands before replace_parts. If the mask
  // names parts P and Q and the memo brings only P, stored Q is deleted and P replaced; without
  // the flag Q stays.
  if (memo_taken && with_delete)
    std::erase_if(e->memo, [&](const auto& part) {
      return named_part(part.first) && !given.count(part.first);
    });
  replace_parts(e->memo, std::move(given));
  placed_parts::run_script(*e);
  settle_memo_byte(*e, record);
  derive_from_memo(*e);
  wall_stored(*elements_, *e);
  say("element", "changed " + shown(*e));
  return host::no_error;
}

int32_t Host::op_element_change_several(host::handle headers, int32_t count, const void* source,
                                        const void* memo, const void* mask) {
  if (!source || !fits(headers, count, eh::size)) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  // Resolving the whole list before the first merge means that one bad header refuses the call
  // with no element changed.
  std::vector<stored_element*> targets;
  for (int32_t i = 0; i < count; ++i) {
    bool other_type = false;
    stored_element* e = named(*elements_, *headers + i * eh::size, other_type);
    if (other_type) return host::err_bad_parameter;
    if (!e) return host::err_deleted;
    targets.push_back(e);
  }
  // Read once and copied for each target. There is no part mask or delete flag here: a part that
  // is present replaces the stored one, and absent parts stay.
  const memo_parts given = read_memo(memo);
  for (stored_element* e : targets) {
    own_bytes_kept(*this, "element_change_several of " + shown(*e), e->record.full(), source, mask);
    merge(e->record, source, mask);
    if (memo_counts(e->type(), source)) replace_parts(e->memo, given);
    settle_memo_byte(*e, source);
    derive_from_memo(*e);
    placed_parts::run_script(*e);
    wall_stored(*elements_, *e);
    say("element", "changed " + shown(*e));
  }
  return host::no_error;
}

int32_t Host::op_element_delete(host::handle headers, int32_t count) {
  if (!fits(headers, count, eh::size)) return host::err_bad_parameter;
  if (int32_t refused = may_change()) return refused;
  std::vector<stored_element*> targets;
  for (int32_t i = 0; i < count; ++i) {
    bool other_type = false;
    stored_element* e = named(*elements_, *headers + i * eh::size, other_type);
    if (other_type) return host::err_bad_parameter;
    if (!e) return host::err_deleted;
    if (std::find(targets.begin(), targets.end(), e) == targets.end()) targets.push_back(e);
  }
  for (stored_element* e : targets) {
    // For a list of a wall and its door, the first turn removes both and the second is skipped
    // here.
    if (!e->alive) continue;  // an opening that went with its wall
    say("element", "deleted " + shown(*e));
    // A wall's doors and windows go with it; an opening's wall follows.
    const std::vector<stored_element*> openings = openings_of(*elements_, *e);
    elements_->remove(*e);
    for (stored_element* o : openings) {
      say("element", "deleted " + shown(*o));
      elements_->remove(*o);
    }
    // Told last, when the element and its openings are already out of the store.
    wall_stored(*elements_, *e);
  }
  return host::no_error;
}

// The third argument is ignored. passes_test gets the flags of the element's layer besides the
// element itself; an unknown GUID gives false before a layer is looked up.
bool Host::op_element_test(const void* guid, uint32_t bits, uint32_t) {
  if (!guid) return false;
  host::guid g;
  std::memcpy(g.bytes.data(), guid, sizeof g.bytes);
  const stored_element* e = elements_->find(g);
  return e && passes_test(*e, bits,
                          attributes_->layer_flags_of(
                              e->record.get<hostsim::layout::element_header::layer>()));
}

int32_t Host::op_element_count(uint32_t type, uint32_t, int32_t* count) {
  if (!count) return host::err_bad_parameter;
  *count = 0;
  // The count is already 0 here, so a refusal for the type does not leave an old number behind.
  if (!element_store::known_type(type)) return host::err_bad_parameter;
  *count = elements_->count(type);
  return host::no_error;
}

int32_t Host::op_selection_get(void* info, host::handle* neigs, bool only_editable) {
  if (!info || !neigs) return host::err_bad_parameter;
  *neigs = nullptr;
  namespace si = hostsim::layout::selection_info;
  // Emptied before anything else, so an empty selection and a failed hand-out both leave kind 0,
  // count 0 and no handles.
  host::write<si::kind>(info, 0);
  host::write<si::count>(info, 0);
  host::write<si::region>(info, nullptr);
  if (elements_->selection_size() == 0) return host::no_error;
  std::vector<host::neig_record> list = elements_->selection();
  // Besides elements that fail the test, this drops neigs whose element can no longer be found.
  if (only_editable)
    std::erase_if(list, [&](const host::neig_record& n) {
      const stored_element* e = elements_->find(n.get<hostsim::layout::neig::guid>());
      return !e || !passes_test(*e, host::element_test::editable,
                                attributes_->layer_flags_of(
                                    e->record.get<hostsim::layout::element_header::layer>()));
    });
  if (list.empty()) return host::no_error;
  std::vector<unsigned char> bytes(list.size() * hostsim::layout::neig::size);
  for (std::size_t i = 0; i < list.size(); ++i)
    std::memcpy(bytes.data() + i * hostsim::layout::neig::size, list[i].data(),
                hostsim::layout::neig::size);
  host::handle out =
      hand_out_handle(bytes.data(), bytes.size(), elements_->short_by("selection_get"));
  // Both handles are needed: if the region cannot be allocated, the neigs are released again and
  // the outputs stay empty.
  host::handle region = out ? BMAllocateHandle(0, 0, 0) : nullptr;
  if (!region) {
    BMKillHandle(&out);
    return host::err_memory_full;
  }
  *neigs = out;
  host::write<si::kind>(info, 1);
  host::write<si::count>(info, int32_t(list.size()));
  host::write<si::region>(info, region);
  // The return code is the store's to choose, although the outputs are already filled in.
  return elements_->selection_answer();
}

int32_t Host::op_selection_select(host::handle neigs, int32_t count, bool add) {
  // A null list with count 0 clears the selection whatever add says; a list handle that is not
  // null goes on with count 0 and changes nothing.
  if (!neigs && count == 0) {
    elements_->clear_selection();
    say("selection", "cleared");
    return host::no_error;
  }
  if (!fits(neigs, count, hostsim::layout::neig::size)) return host::err_bad_parameter;
  std::vector<std::pair<stored_element*, host::neig_record>> list;
  // fits has ruled out a negative count, which the cast would turn into a huge size.
  list.reserve(std::size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    const host::neig_record n(*neigs + i * hostsim::layout::neig::size);
    stored_element* e = elements_->find(n.get<hostsim::layout::neig::guid>());
    // Adding an unknown element refuses the call; removing one keeps a null entry that the second
    // loop skips.
    if (add && !e) return host::err_deleted;
    if (e && !neig_names_type(n.get<hostsim::layout::neig::type>(), e->type()))
      return host::err_bad_parameter;
    list.emplace_back(e, n);
  }
  // Applied only once the whole list has passed, so a refusal leaves the selection as it was.
  for (const auto& [e, n] : list)
    if (e && add)
      elements_->select(*e, n);
    else if (e)
      elements_->deselect(*e);
  say("selection", std::string(add ? "added " : "removed ") + std::to_string(count) + ", " +
                       std::to_string(elements_->selection_size()) + " selected");
  return host::no_error;
}

}  // namespace hostsim
