/*
 * Stores the simulated host's elements and carries their memo parts between host memory and plain
 * byte vectors. Adding an element enters its position under its GUID and its type and index;
 * removing it takes both entries away but leaves the element in elements_, so positions held
 * elsewhere keep their meaning. memo_part_table drives reading, handing out and disposing of a
 * memo, so the three agree on how a part is held. The selection lists positions while each element
 * knows its slot in that list, and both sides must change together. Default records are built on
 * first request and then kept.
 */
#include "hostsim/elements/elements.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "host/lib/memory.h"
#include "hostsim/core/memory.h"
#include "hostsim/project/attributes.h"
#include "hostsim/library/parameters.h"
#include "hostsim/elements/outlines.h"
#include "hostsim/elements/placed_parts.h"
#include "hostsim/elements/covering_services.h"
#include "hostsim/elements/links.h"
#include "hostsim/elements/solid_links.h"
#include "hostsim/elements/beams_meshes.h"
#include "hostsim/elements/walls.h"
#include "hostsim/elements/drafting_parts.h"
#include "hostsim/elements/joinery_parts.h"
#include "hostsim/elements/drafting_shapes.h"
#include "hostsim/records/host_bytes.h"
#include "hostsim/records/layouts.h"

namespace hostsim {
namespace {

namespace eh = hostsim::layout::element_header;
namespace em = hostsim::layout::element_memo;

// Marks the index slot of a removed element. The slot stays, so later elements keep their indexes
// and the number is not given out again.
constexpr std::size_t hole = std::numeric_limits<std::size_t>::max();

// Advances the caller's state on each call, so equal starting states give equal sequences and a
// run's GUIDs can be repeated.
uint64_t splitmix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

const std::vector<memo_part>& memo_part_table() {
  namespace b = memo_bits;
  // Each row gives the part's offset in the memo, its mask bit, and true where the block is a
  // plain pointer instead of a handle. A wrong last value would size and free the block with the
  // wrong calls, and a part without a row is neither read, handed out nor disposed of.
  static const std::vector<memo_part> table = {
      {em::coords::offset, b::coords, false},
      {em::contour_ends::offset, b::contour_ends, false},
      {em::arcs::offset, b::arcs, false},
      {em::vertex_ids::offset, b::vertex_ids, false},
      {em::parameters::offset, b::parameters, false},
      {em::gables::offset, b::gables, false},
      {em::roof_edges::offset, b::roof_edges, false},
      {em::z_values::offset, b::z_values, false},
      {em::mesh_level_coords::offset, b::mesh_level_coords, false},
      {em::mesh_level_ends::offset, b::mesh_level_ends, false},
      {em::dimension_points::offset, b::dimension_points, false},
      {em::text::offset, b::text, false},
      {em::cut_line::offset, b::cut_line, true},
      {em::group_data::offset, b::group_data, false},
      {em::windows::offset, wall_bits::windows, true},
      {em::doors::offset, wall_bits::doors, true},
  };
  return table;
}

memo_parts read_memo(const void* memo) {
  memo_parts parts;
  if (!memo) return parts;
  const auto* bytes = static_cast<const unsigned char*>(memo);
  for (const memo_part& p : memo_part_table()) {
    char* block = nullptr;
    std::memcpy(&block, bytes + p.offset, sizeof block);
    // A null block leaves the part out of the map, whereas an empty pointer or handle block is
    // kept as a part of 0 bytes. add() sees the difference: one empty part is enough to set the
    // has-memo byte.
    if (!block) continue;
    if (p.offset == em::parameters::offset) {
      // A parameter list has handles of its own inside, so copying its bytes alone would not keep
      // its values.
      keep_parameters(reinterpret_cast<HostHandle>(block), parts);
    } else if (p.pointer) {
      const int32_t size = BMGetPtrSize(block);
      // A negative size would make the range run backwards; it is read as empty.
      parts[p.offset].assign(block, block + std::max(size, 0));
    } else {
      auto h = reinterpret_cast<HostHandle>(block);
      const int32_t size = BMGetHandleSize(h);
      parts[p.offset].assign(*h, *h + std::max(size, 0));
    }
  }
  return parts;
}

// The memo is zeroed first, so parts outside the mask or not stored read as null and a failure
// halfway disposes only of what was already placed. It must therefore not hold blocks on entry, as
// their addresses would be lost. The blocks handed out belong to the caller, who can free them
// with dispose_memo.
bool hand_out_memo(const memo_parts& parts, uint32_t mask, void* memo, int32_t short_by) {
  auto* bytes = static_cast<unsigned char*>(memo);
  std::memset(bytes, 0, em::size);
  for (const memo_part& p : memo_part_table()) {
    if (!(mask & p.bit)) continue;
    auto it = parts.find(p.offset);
    if (it == parts.end()) continue;
    const auto& data = it->second;
    // Subtracted in 64 bits and held at 0: a part of 40 bytes cut by 48 goes out empty, not with a
    // negative size.
    const auto size = int32_t(std::max<int64_t>(0, int64_t(data.size()) - short_by));
    char* block = nullptr;
    if (p.offset == em::parameters::offset) {
      block = reinterpret_cast<char*>(hand_out_kept_parameters(parts, short_by));
    } else if (p.pointer) {
      block = BMAllocatePtr(size, 0, 0);
      if (block && size) std::memcpy(block, data.data(), size);
    } else if (HostHandle h = BMAllocateHandle(int32_t(data.size()), 0, 0)) {
      // A handle is filled at full length and then cut, while the pointer case above allocates the
      // short size at once.
      if (!data.empty()) std::memcpy(*h, data.data(), data.size());
      block = reinterpret_cast<char*>(memory::cut_short(h, size));
    }
    if (!block) {
      // One failed part takes back the earlier ones, so the caller gets the whole memo or a zeroed
      // one.
      dispose_memo(memo);
      return false;
    }
    std::memcpy(bytes + p.offset, &block, sizeof block);
  }
  return true;
}

void dispose_memo(void* memo) {
  if (!memo) return;
  auto* bytes = static_cast<unsigned char*>(memo);
  for (const memo_part& p : memo_part_table()) {
    char* block = nullptr;
    std::memcpy(&block, bytes + p.offset, sizeof block);
    if (!block) continue;
    if (p.offset == em::parameters::offset) {
      auto h = reinterpret_cast<HostHandle>(block);
      dispose_parameter_list(h);
    } else if (p.pointer) {
      BMKillPtr(&block);
    } else {
      auto h = reinterpret_cast<HostHandle>(block);
      BMKillHandle(&h);
    }
  }
  // Clearing the pointers makes a second call on the same memo do nothing instead of freeing the
  // blocks again.
  std::memset(bytes, 0, em::size);
}

namespace {
// Grows by the size after the cut in hand_out_handle; the blocks hand_out_memo allocates itself
// are not counted.
uint64_t handed_out = 0;
}  // namespace

char** hand_out_handle(const void* data, std::size_t bytes, int32_t short_by) {
  const auto size = int32_t(std::max<int64_t>(0, int64_t(bytes) - short_by));
  HostHandle h = BMAllocateHandle(int32_t(bytes), 0, 0);
  if (h && bytes) std::memcpy(*h, data, bytes);
  h = memory::cut_short(h, size);
  if (h) handed_out += uint64_t(size);
  return h;
}

uint64_t handed_out_bytes() { return handed_out; }

// Trailing zeros are not stored, to keep short records small, but the header is kept whole even if
// it ends in zeros. A record whose last nonzero byte is at offset 475 takes 476 bytes.
stored_record& stored_record::operator=(const host::element_record& r) {
  std::size_t n = hostsim::layout::element::size;
  while (n > hostsim::layout::element_header::size && r.data()[n - 1] == 0) --n;
  bytes_.assign(r.data(), r.data() + n);
  return *this;
}

host::element_record stored_record::full() const {
  host::element_record r;
  copy_to(r.data());
  return r;
}

host::element_header_record stored_record::header() const {
  host::element_header_record h;
  // The smaller size keeps the copy inside bytes_ should it be shorter than a header.
  std::memcpy(h.data(), bytes_.data(),
              std::min(bytes_.size(), hostsim::layout::element_header::size));
  return h;
}

// Records that differ only in how many trailing zeros they store are equal: 1 2 matches 1 2 0 0.
// Comparing the vectors directly would tell them apart.
bool stored_record::operator==(const stored_record& other) const {
  const std::vector<unsigned char>& shorter =
      bytes_.size() <= other.bytes_.size() ? bytes_ : other.bytes_;
  const std::vector<unsigned char>& longer = &shorter == &bytes_ ? other.bytes_ : bytes_;
  return std::equal(shorter.begin(), shorter.end(), longer.begin()) &&
         std::all_of(longer.begin() + std::ptrdiff_t(shorter.size()), longer.end(),
                     [](unsigned char b) { return b == 0; });
}

// Restores the zeros the store left out. out must have room for a full element record, whatever
// the stored length.
void stored_record::copy_to(void* out) const {
  auto* to = static_cast<unsigned char*>(out);
  std::memcpy(to, bytes_.data(), bytes_.size());
  std::memset(to + bytes_.size(), 0, hostsim::layout::element::size - bytes_.size());
}

element_store::element_store() = default;

// The first half from the seeded generator, the second the first xor a count of GUIDs made:
// the GUID map then keeps the store's elements in creation order.
host::guid element_store::next_guid() {
  host::guid g;
  // A null GUID is drawn again because find_header takes it to mean that none was given, and one
  // in use because it would redirect the map entry of another element.
  do {
    const uint64_t a = splitmix64(guid_state_), b = a ^ ++guids_made_;
    std::memcpy(g.bytes.data(), &a, 8);
    std::memcpy(g.bytes.data() + 8, &b, 8);
  } while (g.is_null() || by_guid_.contains(g));
  return g;
}

// The element found last is asked again at once by a walk (read, then tested): it is kept.
stored_element* element_store::find(const host::guid& guid) {
  // The alive test matters because remove() does not clear this memory; without it a deleted
  // element could still be found by its GUID.
  if (last_found_ && last_guid_ == guid && last_found_->alive) return last_found_;
  const std::size_t* at = by_guid_.find(guid);
  if (!at) return nullptr;
  last_guid_ = guid;
  return last_found_ = &elements_[*at];
}

stored_element* element_store::find(uint32_t type, int32_t index) {
  if (!known_type(type) || index < 1) return nullptr;
  const auto& slots = by_index_[type];
  // Indexes start at 1 and slots at 0. An index past the end and the hole of a removed element are
  // both answered with null.
  if (std::size_t(index) > slots.size() || slots[index - 1] == hole) return nullptr;
  last_found_ = &elements_[slots[index - 1]];
  last_guid_ = last_found_->guid();
  return last_found_;
}

bool element_store::holds(uint32_t type, int32_t index) const {
  if (!known_type(type) || index < 1) return false;
  const auto& slots = by_index_[type];
  return std::size_t(index) <= slots.size() && slots[index - 1] != hole;
}

stored_element* element_store::find_header(const void* header) {
  if (!header) return nullptr;
  const host::guid g = host::read<eh::guid>(header);
  // A GUID in the header decides alone: if it is unknown, the type and index beside it are not
  // tried.
  if (!g.is_null()) return find(g);
  return find(host::read<eh::type>(header), host::read<eh::index>(header));
}

int32_t element_store::count(uint32_t type) const {
  // Counts slots, holes included: after three additions and one removal it is still 3. A walk from
  // 1 to this count reaches the last element but must expect find() to give null on the way.
  return known_type(type) ? int32_t(by_index_[type].size()) : 0;
}

stored_element& element_store::add(const host::element_record& record, memo_parts memo) {
  const uint32_t type = record.get<eh::type>();
  // Thrown before the store changes, and needed because the type is used as an index into
  // by_index_.
  if (!known_type(type)) throw std::invalid_argument("no element type " + std::to_string(type));
  auto& slots = by_index_[type];
  stored_element e;
  e.record = record;
  e.memo = std::move(memo);
  e.database = databases_.floor_plan().id;
  // The index, GUID and has-memo byte of the given record are replaced, so a record copied from
  // another element can be passed in. The next index is one past the last slot ever used.
  e.record.set<eh::index>(int32_t(slots.size() + 1));
  e.record.set<eh::guid>(next_guid());
  e.record.set<eh::has_memo>(e.memo.empty() ? 0 : 1);
  // The position the new element will have. elements_, the index slot and the GUID map must all
  // get this one value, so nothing may be added in between.
  const std::size_t at = elements_.size();
  e.position = at;
  elements_.push_back(std::move(e));
  slots.push_back(at);
  by_guid_.put(elements_.back().guid(), at);
  return elements_.back();
}

void element_store::remove(stored_element& e) {
  if (!e.alive) return;
  e.alive = false;
  const host::guid g = e.guid();
  deselect(e);
  // Inside a batch an observed element stays observed and its header is saved, so that
  // observed_header can still answer for it until end_batch.
  if (batches_ > 0 && observed_.contains(g))
    unobserve_after_batch_.emplace_back(g, e.record.header());
  else
    observed_.remove(g);
  by_guid_.erase(g);
  // The type and index are read from the record, which removal leaves intact; only the memo is
  // emptied below.
  if (known_type(e.type())) by_index_[e.type()][e.index() - 1] = hole;
  element_links::element_deleted(g);
  solid_links::element_deleted(g);
  // Nothing answers a deleted element's memo, and kept it would grow the store by every
  // covering a batch replaces.
  memo_parts().swap(e.memo);
}

host::element_record& element_store::defaults(uint32_t type, uint32_t variation) {
  auto [it, made] = defaults_.try_emplace({type, variation});
  if (made) {
    auto& r = it->second.first;
    // The type and variation go in first because the default functions choose by type. The pattern
    // is laid before them, so that the fields they set are written over it and not the reverse.
    r.set<eh::type>(type);
    r.set<eh::variation>(variation);
    host_bytes::lay_pattern(r);
    r.set<eh::layer>(1);
    r.set<eh::story>(0);
    outline_defaults(r);
    beam_mesh_defaults(r);
    wall_defaults(r);
    placed_parts::defaults(r, it->second.second);
    drafting_defaults(r, it->second.second);
    joinery_parts::defaults(r, it->second.second);
    shape_defaults(r);
  }
  // A reference into the stored defaults: what a caller changes through it is what later calls for
  // this type and variation return.
  return it->second.first;
}

memo_parts& element_store::default_memo(uint32_t type, uint32_t variation) {
  // Builds the entry before it is looked up. Otherwise the lookup would create an empty one, and
  // defaults() would then take it as already made and never fill it.
  defaults(type, variation);
  return defaults_[{type, variation}].second;
}

bool element_store::select(const host::neig_record& neig, bool add) {
  stored_element* e = find(neig.get<hostsim::layout::neig::guid>());
  // Deselecting an unknown element counts as success, since it is not selected either way;
  // selecting one fails.
  if (!add) {
    if (e) deselect(*e);
    return true;
  }
  if (!e) return false;
  select(*e, neig);
  return true;
}

void element_store::select(stored_element& e, const host::neig_record& neig) {
  // An element already selected keeps its place and its first neig, even if this one names another
  // point of it.
  if (e.selected_at != SIZE_MAX) return;
  e.selected_at = selection_.size();
  e.selection_neig = neig;
  selection_.push_back(e.position);
  ++selection_live_;
}

void element_store::deselect(stored_element& e) {
  if (e.selected_at == SIZE_MAX) return;
  // The slot is blanked and not erased, because erasing would shift the slots that other elements
  // remember.
  selection_[e.selected_at] = SIZE_MAX;
  e.selected_at = SIZE_MAX;
  --selection_live_;
  // Blanks are cleared out only in a list of more than 64 slots with over half of them blank: 100
  // slots are compacted at 49 live ones, not at 50. Many deselections in a row thus avoid shifting
  // the list each time.
  if (selection_.size() <= 64 || selection_.size() <= 2 * selection_live_) return;
  std::erase(selection_, SIZE_MAX);
  // Erasing moved the remaining slots, so each element must learn its new one.
  for (std::size_t i = 0; i < selection_.size(); ++i) elements_[selection_[i]].selected_at = i;
}

void element_store::clear_selection() {
  // Needs the list to find the elements, so their marks are reset before it is emptied.
  for (std::size_t at : selection_)
    if (at != SIZE_MAX) elements_[at].selected_at = SIZE_MAX;
  selection_.clear();
  selection_live_ = 0;
}

std::vector<host::neig_record> element_store::selection() const {
  std::vector<host::neig_record> out;
  out.reserve(selection_live_);
  for (std::size_t at : selection_)
    if (at != SIZE_MAX) out.push_back(elements_[at].selection_neig);
  return out;
}

bool element_store::is_selected(const host::guid& guid) {
  const stored_element* e = find(guid);
  return e && e->selected_at != SIZE_MAX;
}

void element_store::end_batch() {
  // Batches nest: ending an inner one only lowers the count, and the outermost end forgets the
  // removed elements. Called with no batch open, it goes straight to that cleanup.
  if (batches_ > 0 && --batches_ > 0) return;
  for (const auto& [g, header] : unobserve_after_batch_) observed_.remove(g);
  unobserve_after_batch_.clear();
}

host::element_header_record element_store::observed_header(const host::guid& guid) {
  // A living element answers with its present header, a removed one with the header saved at its
  // removal, and an unknown GUID with an empty header.
  if (stored_element* e = find(guid)) return e->record.header();
  for (const auto& [g, header] : unobserve_after_batch_)
    if (g == guid) return header;
  return {};
}

// Each requested bit adds a condition, so bits of 0 pass every element. A hidden layer fails both
// the editable and the visible-layer test, while a locked one fails only the first.
bool passes_test(const stored_element& e, uint32_t bits, int16_t layer_flags) {
  namespace lf = layer_flags;
  if ((bits & host::element_test::in_view) && !covering_services::passes_view_filter(e.guid()))
    return false;
  const bool layer_blocks = layer_flags & (lf::hidden | lf::locked | lf::outside_workspace);
  if ((bits & host::element_test::editable) && (e.locked || layer_blocks)) return false;
  return !(bits & host::element_test::visible_layer) || !(layer_flags & lf::hidden);
}

void element_store::short_answer(std::string op, int32_t bytes, uint64_t nth) {
  shorts_.push_back({std::move(op), bytes, nth});
}

int32_t element_store::short_by(std::string_view op) {
  int32_t by = 0;
  for (auto& r : shorts_) {
    if (r.op != op) continue;
    // Asking counts as one use of the operation, so an operation should ask once per answer. The
    // loop runs on after a match because every rule for this operation must count the call.
    ++r.seen;
    // An nth of 0 cuts every answer, an nth of 3 only the third. When several rules apply to one
    // call, the first registered with a nonzero size wins.
    if (r.nth && r.seen != r.nth) continue;
    if (!by) by = r.bytes;
  }
  return by;
}

}  // namespace hostsim
