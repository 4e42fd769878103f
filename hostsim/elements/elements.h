// The simulated host's element store: the project's elements with their records, memo parts and
// database, lookups by GUID and by (type, index), the tools' default settings, the selection,
// the databases and windows, and the short answers tests ask for. Owned by the Host; the
// operations that reach it are in hostsim/elements/ops.cpp and hostsim/elements/families.cpp.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/element_records.h"
#include "hostsim/project/databases.h"
#include "hostsim/core/guid_map.h"
#include "hostsim/elements/view_elements.h"
#include "hostsim/records/layouts.h"

namespace hostsim {

class Host;

// The memo parts the simulator knows: their offset in the memo and their bit in a part mask.
struct memo_part {
  std::size_t offset;
  uint32_t bit;
  bool pointer;  // a plain block, not a handle
};
namespace memo_bits {
// The parameter part is the one of value 4: the covering code changes parameters with that mask.
constexpr uint32_t coords = 1u << 0, contour_ends = 1u << 1, parameters = 1u << 2,
                   vertex_ids = 1u << 3, arcs = 1u << 4, gables = 1u << 5, roof_edges = 1u << 6,
                   z_values = 1u << 7, mesh_level_coords = 1u << 8, mesh_level_ends = 1u << 9,
                   dimension_points = 1u << 10, text = 1u << 11, cut_line = 1u << 12,
                   group_data = 1u << 13;
constexpr uint32_t all_known = (1u << 14) - 1;
}  // namespace memo_bits
const std::vector<memo_part>& memo_part_table();

// An element's memo as the host keeps it: the bytes of each part it has, by memo offset. A part
// may be present and empty.
using memo_parts = std::map<std::size_t, std::vector<unsigned char>>;

// The parts of a memo record the add-on filled (its handles stay the add-on's).
memo_parts read_memo(const void* memo);
// Hands the parts the mask asks for out into a memo record, in the add-on's name; the memo is
// zeroed first. False, with nothing left allocated and the memo zeroed, when an allocation fails.
bool hand_out_memo(const memo_parts& parts, uint32_t mask, void* memo, int32_t short_by = 0);
// Frees every part of a memo record and zeroes it.
void dispose_memo(void* memo);

// An element record kept without its trailing zero bytes: most kinds use a few hundred of the
// 2768 bytes, and walks and lookups go over the store by the thousand.
class stored_record {
 public:
  stored_record() = default;
  stored_record(const host::element_record& r) { *this = r; }
  stored_record& operator=(const host::element_record& r);
  operator host::element_record() const { return full(); }
  host::element_record full() const;
  host::element_header_record header() const;
  // All 2768 bytes into a host record.
  void copy_to(void* out) const;
  unsigned char byte(std::size_t i) const { return i < bytes_.size() ? bytes_[i] : 0; }
  // The same 2768 bytes, however many trailing zeros each keeps.
  bool operator==(const stored_record& other) const;
  template <class F>
  typename F::type get() const {
    static_assert(F::end <= hostsim::layout::element::size);
    if (F::end <= bytes_.size()) return host::read<F>(bytes_.data());
    return full().get<F>();
  }
  template <class F>
  void set(const typename F::type& v) {
    static_assert(F::end <= hostsim::layout::element::size);
    if (bytes_.size() < F::end) bytes_.resize(F::end, 0);
    host::write<F>(bytes_.data(), v);
  }

 private:
  std::vector<unsigned char> bytes_;
};

struct stored_element {
  stored_record record;  // as written; the host owns type, index, GUID and has-memo
  memo_parts memo;
  database_id database{};  // where the element lives: the floor plan
  bool alive = true;
  host::guid owner;          // a marker: the element it was created with
  uint32_t marker_kind = 0;  // a marker: 1 or 2
  bool locked = false;
  // The add-on's user data: the 24-byte record (its handle field zero) and the data bytes.
  std::optional<std::pair<host::user_data_record, std::vector<unsigned char>>> user_data;
  enum class reservation { none, ours, others } reserved = reservation::none;
  // Its place in the store and, while it is selected, in the selection, with the neig given.
  std::size_t position = 0;
  std::size_t selected_at = SIZE_MAX;
  host::neig_record selection_neig;

  uint32_t type() const { return record.get<hostsim::layout::element_header::type>(); }
  int32_t index() const { return record.get<hostsim::layout::element_header::index>(); }
  host::guid guid() const { return record.get<hostsim::layout::element_header::guid>(); }
};

class element_store {
 public:
  element_store();
  element_store(const element_store&) = delete;
  element_store& operator=(const element_store&) = delete;

  // ---- Elements. Lookups answer live elements only; all are O(1).
  stored_element* find(const host::guid& guid);
  stored_element* find(uint32_t type, int32_t index);
  // Whether find(type, index) answers an element, without reading it.
  bool holds(uint32_t type, int32_t index) const;
  // By a header or record: its GUID when not null, else its type and index.
  stored_element* find_header(const void* header);
  // The highest index given for the type; 0 for a type the host does not know.
  int32_t count(uint32_t type) const;
  static bool known_type(uint32_t type) { return type >= 1 && type <= host::element::last_type; }
  // Stores an element of a known type under a fresh index and GUID, written into its record,
  // with has-memo set when it holds a memo part. Nothing reaches the transcript.
  stored_element& add(const host::element_record& record, memo_parts memo);
  // Leaves a hole: the index is never given again; the element leaves the selection.
  void remove(stored_element& element);
  // GUIDs come from a counter seeded with 1 at every fresh host; a test may reseed it.
  void seed_guids(uint64_t seed) { guid_state_ = seed; }
  host::guid next_guid();

  // ---- Default settings per (type, variation): layer 1, story 0 unless changed.
  host::element_record& defaults(uint32_t type, uint32_t variation);
  memo_parts& default_memo(uint32_t type, uint32_t variation);

  // ---- The selection: neigs in the order they were added, one per element.
  // Adds (or, with add false, removes) one neig; false for an element the store lacks.
  bool select(const host::neig_record& neig, bool add);
  // Adds the element with the neig; a selected element keeps its place.
  void select(stored_element& element, const host::neig_record& neig);
  void deselect(stored_element& element);
  void clear_selection();
  std::vector<host::neig_record> selection() const;
  std::size_t selection_size() const { return selection_live_; }
  bool is_selected(const host::guid& guid);
  // What selection_get answers when it succeeds (0x810600CE also hands the full answer out).
  void set_selection_answer(int32_t code) { selection_answer_ = code; }
  int32_t selection_answer() const { return selection_answer_; }

  // ---- Observers: the observed elements in the order they were attached.
  bool observe(const host::guid& guid) { return observed_.add(guid, guid); }
  bool stop_observing(const host::guid& guid) { return observed_.remove(guid); }
  bool is_observed(const host::guid& guid) const { return observed_.contains(guid); }
  std::vector<host::guid> observed() const { return observed_.values(); }
  // The header of an observed element: a deleted one's as it was when deleted.
  host::element_header_record observed_header(const host::guid& guid);
  // While a notification batch is delivered, an observed element that is deleted stays
  // observed until the batch ends.
  void begin_batch() { ++batches_; }
  void end_batch();
  bool in_batch() const { return batches_ > 0; }

  // ---- Edits by code, in the order they were asked (the flag byte at 4 and the elements).
  struct edit_request {
    host::fourcc code;
    unsigned char flag;
    std::vector<host::guid> elements;
  };
  std::vector<edit_request> edits;

  // ---- Databases and windows.
  databases& dbs() { return databases_; }

  // ---- The links of placed drawings ('PDLN'), by the drawing's GUID, as tests seed them.
  std::vector<std::pair<host::guid, drawing_link>> drawing_links;
  drawing_link* find_link(const host::guid& drawing) {
    for (auto& [g, link] : drawing_links)
      if (g == drawing) return &link;
    return nullptr;
  }

  // ---- The parameter-editing session ('OPAR' ... 'CPAR').
  std::optional<host::guid> editing;

  // ---- Short answers: the operation succeeds but hands its list out `bytes` shorter than its
  // count says; every call, or only the nth from now.
  void short_answer(std::string op, int32_t bytes, uint64_t nth = 0);
  // The bytes this call of the operation falls short by (0: a full answer).
  int32_t short_by(std::string_view op);
  void clear_short_answers() { shorts_.clear(); }

 private:
  struct short_rule {
    std::string op;
    int32_t bytes;
    uint64_t nth;
    uint64_t seen = 0;
  };

  // Stable addresses; removed ones stay, not alive, with their memo freed.
  std::deque<stored_element> elements_;
  stored_element* last_found_ = nullptr;
  host::guid last_guid_;
  guid_map<std::size_t> by_guid_;
  std::array<std::vector<std::size_t>, host::element::last_type + 1> by_index_;  // index - 1
  uint64_t guid_state_ = 1;
  uint64_t guids_made_ = 0;
  std::map<std::pair<uint32_t, uint32_t>, std::pair<host::element_record, memo_parts>> defaults_;
  // The selection lives with the elements: the positions of the selected ones in order, with
  // gaps (SIZE_MAX) where one left, closed when gaps outnumber the selected.
  std::vector<std::size_t> selection_;
  std::size_t selection_live_ = 0;
  guid_list<host::guid> observed_;
  int batches_ = 0;
  std::vector<std::pair<host::guid, host::element_header_record>> unobserve_after_batch_;
  int32_t selection_answer_ = 0;
  databases databases_;
  std::vector<short_rule> shorts_;
};

// The element type a neig type names (0: none): the element kinds' neig types and the line
// point.
uint32_t element_type_of_neig(uint32_t neig_type);
// The neig type that names a whole element of the type; 0 for a type without one.
uint32_t neig_type_of_element(uint32_t type);
// Whether a neig of that type may name an element of that type: the neig types of the element
// type and of its parts; a neig of type 0 names no type.
bool neig_names_type(uint32_t neig_type, uint32_t type);
// Installs the four-character codes over the element store on a fresh host.
void install_element_families(Host& host);
// The element tool's 'LOCK' and 'ULCK' over a handle of headers.
int32_t lock_elements(Host& host, host::handle headers, int32_t count, bool lock);
// Whether the element passes the element test's bits, on a layer with those flags: a locked
// element, or one on a hidden, locked or out-of-workspace layer, is not editable; one on a hidden
// layer is not on a visible layer.
bool passes_test(const stored_element& element, uint32_t bits, int16_t layer_flags);

// Hands a list out in the add-on's name: a handle of `bytes` bytes less the short answer,
// holding the first of `data`'s bytes. Null when the allocation fails.
char** hand_out_handle(const void* data, std::size_t bytes, int32_t short_by);
// Bytes the lists above have handed out in this process, for the benchmarks' counters.
uint64_t handed_out_bytes();

}  // namespace hostsim
