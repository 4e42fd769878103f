/*
 * Keeps an element wrapper's copy of the host header, its neig and its drawing, and moves the
 * header to and from the host. A write lays the header over the start of the caller's full record,
 * hands that to the drawing and copies the header part back, so a new index and GUID reach the
 * wrapper. Reads find the element by type and GUID. Attribute questions and replacements are sent
 * on by attribute type; the layer is handled here because it lies in the header, while the other
 * handlers are neutral defaults.
 */
#include "framework/elements/element.h"

#include "framework/elements/drawing.h"
#include "framework/elements/elem_cutter.h"
#include "framework/elements/element_types.h"
#include "framework/elements/memo_release.h"
#include "framework/library/attribute.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace eh = host::element_header;

constexpr uint32_t arc_type = 21;
constexpr uint32_t circle_type = 22;

}  // namespace

Archi_element::Archi_element() = default;

Archi_element::Archi_element(uint32_t type) { header_.set<eh::type>(type); }

// The header is taken as the host's current state, hence not modified. Without a neig the member
// keeps its default.
Archi_element::Archi_element(const host::element_header_record& header, Archi_drawing* drawing,
                             const host::neig_record* neig)
    : header_(header), drawing_(drawing), modified_(false) {
  if (neig) neig_ = *neig;
}

// The 3D description is not copied: the new wrapper loads its own when asked.
Archi_element::Archi_element(const Archi_element& other)
    : neig_(other.neig_),
      header_(other.header_),
      drawing_(other.drawing_),
      modified_(other.modified_) {}

Archi_element& Archi_element::operator=(const Archi_element& other) {
  if (this == &other) return *this;
  neig_ = other.neig_;
  header_ = other.header_;
  drawing_ = other.drawing_;
  modified_ = other.modified_;
  return *this;
}

Archi_element::~Archi_element() = default;

// ---------------------------------------------------------------- header

std::string Archi_element::get_type_name() const { return element_type_name(get_type()); }

bool Archi_element::is_type_named(const std::string& name) const {
  return get_type() == element_type_from_name(name);
}

// Stores the index as given; set_layer() works it out from an attribute, sign included.
void Archi_element::put_layer_index(int16_t layer) {
  header_.set<eh::layer>(layer);
  set_modified();
}

void Archi_element::clear_identity() {
  // Index 0 makes write() create instead of change and erase() succeed without asking the host.
  // The layer and the other header fields stay.
  header_.set<eh::index>(0);
  header_.set<eh::guid>(host::guid{});
}

Archi_3d_description& Archi_element::get_3d_description() {
  // Loaded on demand by index and type, then kept. The returned reference points into this wrapper
  // and ends with it.
  if (!model_.is_loaded()) model_.load(get_index(), get_type());
  return model_;
}

// ---------------------------------------------------------------- write-back

void Archi_element::take_header(const host::element_record& record) {
  std::memcpy(header_.data(), record.data(), eh::size);
  modified_ = false;
}

bool Archi_element::write(host::element_record& record, const host::element_record* source,
                          host::element_memo_record* memo) {
  if (!drawing_) return false;
  // Only the header bytes are overwritten; the rest of the record is what the caller filled in.
  std::memcpy(record.data(), header_.data(), eh::size);
  // A header that announces a memo needs it from the caller. The write ends here, before the host
  // is asked and with header_ unchanged.
  if (record.get<eh::has_memo>() && !memo) return false;
  // A separate source serves a change only; creation works from the record itself.
  const host::element_record* from = source ? source : &record;
  // With index 57, a type 21 element goes to create_element(), which deletes element 57 once the
  // new one stands, while a type 5 element is changed in place. With index 0 any type is created.
  const uint32_t type = get_type();
  // Arcs and circles are never changed in place: creating one that has an index replaces it.
  const bool ok = get_index() != 0 && type != arc_type && type != circle_type
                      ? drawing_->change_element(record, from, memo, nullptr)
                      : drawing_->create_element(record, memo);
  // Also runs after a refusal: create_element() then puts the record back as it was, so the index
  // and GUID survive.
  take_header(record);
  return ok;
}

Archi_drawing* Archi_element::prepare_new(host::element_record& record,
                                          const host::element_memo_record* memo,
                                          Archi_drawing* drawing) {
  Archi_drawing* used = drawing ? drawing : drawing_;
  if (!used) return nullptr;
  // A drawing passed in serves this call, but is remembered only when the wrapper had none.
  if (!drawing_) drawing_ = used;
  std::memcpy(record.data(), header_.data(), eh::size);
  // The flag follows the memo actually passed, whatever the header said, because the drawing
  // refuses to create a new element whose record announces a memo it did not get.
  record.set<eh::has_memo>(memo ? 1 : 0);
  return used;
}

bool Archi_element::write_new(host::element_record& record, host::element_memo_record* memo,
                              Archi_drawing* drawing) {
  Archi_drawing* used = prepare_new(record, memo, drawing);
  if (!used) return false;
  // A wrapper that still has an index replaces that element. To get a second element beside it,
  // call clear_identity() first.
  const bool ok = used->create_element(record, memo);
  take_header(record);
  return ok;
}

bool Archi_element::write_change(host::element_record& record, host::element_memo_record* memo,
                                 Archi_drawing* drawing) {
  Archi_drawing* used = prepare_new(record, memo, drawing);
  if (!used) return false;
  // Changes in place for every type: the detour of arcs and circles through creation belongs to
  // write() alone.
  const bool ok = used->change_element_full(record, memo);
  take_header(record);
  return ok;
}

bool Archi_element::write_new_with_markers(host::element_record& record,
                                           host::element_memo_record* memo, Archi_drawing* drawing,
                                           const host::element_record* first_marker,
                                           host::element_memo_record* first_memo,
                                           const host::element_record* second_marker,
                                           host::element_memo_record* second_memo) {
  Archi_drawing* used = prepare_new(record, memo, drawing);
  if (!used) return false;
  // The second marker is created only when its own header says it has a memo; otherwise the
  // drawing counts one marker.
  const bool ok =
      used->create_with_markers(record, memo, first_marker, first_memo, second_marker, second_memo);
  take_header(record);
  return ok;
}

bool Archi_element::store_as_defaults(host::element_record& record, host::element_memo_record* memo,
                                      Archi_drawing* drawing) {
  Archi_drawing* used = prepare_new(record, memo, drawing);
  // The header is not taken back, so the wrapper keeps its identity and its modified flag.
  return used && used->set_defaults(record, memo);
}

// ---------------------------------------------------------------- reading

bool Archi_element::get_element(host::element_record& record) {
  // The index stays 0, so the element is found by its GUID even if its index has changed. The
  // result goes to the caller's record; header_ is not updated.
  record.clear();
  record.set<eh::type>(get_type());
  record.set<eh::guid>(get_guid());
  if (host_element_get(record.data(), 0) != host::no_error) return false;
  modified_ = false;
  return true;
}

bool Archi_element::fetch_memo(host::element_memo_record& memo) {
  // True with an empty memo when the header announces none. What is read belongs to the caller, to
  // be freed with release_memo().
  return Archi_drawing::read_memo(header_, memo, host::element_memo::all_parts);
}

host::element_record& Archi_element::read_defaults(host::element_record& record, uint32_t type) {
  record.clear();
  record.set<eh::type>(type);
  // The host fills a memo along with the record; only the record is wanted, so the memo is
  // released at once.
  host::element_memo_record memo;
  if (host_element_get_defaults(record.data(), memo.data()) == host::no_error) {
    release_memo(memo);
    std::memcpy(header_.data(), record.data(), eh::size);
  } else {
    // Removes anything the host may have written: the caller gets an empty record of the type, and
    // header_ stays as it was.
    record.clear();
    record.set<eh::type>(type);
  }
  return record;
}

// ---------------------------------------------------------------- virtual operations

bool Archi_element::relocate() {
  host::element_record record;
  record.set<eh::type>(get_type());
  record.set<eh::guid>(get_guid());
  if (host_element_get(record.data(), 0) != host::no_error) return false;
  // Only the index is taken over, so header changes not yet written, and the modified flag,
  // survive.
  header_.set<eh::index>(record.get<eh::index>());
  return true;
}

bool Archi_element::erase() {
  // Nothing in the host to delete, so a second erase succeeds too.
  if (get_index() == 0) return true;
  if (!drawing_ || !drawing_->delete_element(header_)) return false;
  // Only after the host has deleted it: a refusal leaves the wrapper naming its element.
  clear_identity();
  return true;
}

bool Archi_element::uses_attribute(const Archi_attribute* a) {
  if (!a) return false;
  // The same numbering is used in replace_attribute(), so a new attribute type needs a case in
  // both. Null and other types answer false.
  switch (a->type()) {
    case 1:
      return uses_pen(*a);
    case 2:
      return uses_layer(*a);
    case 3:
      return uses_line_type(*a);
    case 4:
      return uses_fill(*a);
    case 5:
      return uses_composite(*a);
    case 6:
      return uses_material(*a);
    case 7:
      return uses_city(*a);
    case 8:
      return uses_layer_combination(*a);
    case 9:
      return uses_zone_category(*a);
    case 10:
      return uses_font(*a);
    default:
      return false;
  }
}

// The argument is the new attribute, not the one to be replaced.
void Archi_element::replace_attribute(const Archi_attribute* a) {
  if (!a) return;
  switch (a->type()) {
    case 1:
      return replace_pen(*a);
    case 2:
      return replace_layer(*a);
    case 3:
      return replace_line_type(*a);
    case 4:
      return replace_fill(*a);
    case 5:
      return replace_composite(*a);
    case 6:
      return replace_material(*a);
    case 7:
      return replace_city(*a);
    case 8:
      return replace_layer_combination(*a);
    case 9:
      return replace_zone_category(*a);
    case 10:
      return replace_font(*a);
    default:
      return;
  }
}

void Archi_element::set_modified() { modified_ = true; }

Archi_attribute* Archi_element::get_fill(uint32_t) { return nullptr; }
int16_t Archi_element::get_fill_index(uint32_t) { return 0; }
int16_t Archi_element::get_line_type_index() { return 0; }
// Here and in the getters below, false leaves the output untouched, so test the answer before
// using the value.
bool Archi_element::get_outline(Archi_poly_collection&) { return false; }
bool Archi_element::get_angle(double&) { return false; }
bool Archi_element::get_length(double&) { return false; }
bool Archi_element::get_width(double&) { return false; }
bool Archi_element::get_height(double&) { return false; }
bool Archi_element::get_bounds(Archi_rect&) { return false; }
bool Archi_element::get_position(Archi_point&) { return false; }
std::string Archi_element::get_id_string() { return {}; }
void Archi_element::set_id_string(const std::string&) {}
void* Archi_element::spare_slot() { return nullptr; }
// Null tells the caller that this element cannot be cut.
std::unique_ptr<Archi_elem_cutter> Archi_element::make_cutter() { return nullptr; }

int32_t Archi_element::attribute_value(const Archi_attribute& a) {
  // The sign is kept apart from the index: index 5 with sign -1 gives -5, with sign 1 it gives 5.
  return int32_t(a.index()) * int32_t(a.index_sign());
}

void Archi_element::set_layer(const Archi_attribute& layer) {
  header_.set<eh::layer>(static_cast<int16_t>(attribute_value(layer)));
  set_modified();
}

bool Archi_element::uses_zone_category(const Archi_attribute&) { return false; }
bool Archi_element::uses_pen(const Archi_attribute&) { return false; }
bool Archi_element::uses_material(const Archi_attribute&) { return false; }
bool Archi_element::uses_line_type(const Archi_attribute&) { return false; }
bool Archi_element::uses_layer_combination(const Archi_attribute&) { return false; }
bool Archi_element::uses_font(const Archi_attribute&) { return false; }
bool Archi_element::uses_fill(const Archi_attribute&) { return false; }
bool Archi_element::uses_composite(const Archi_attribute&) { return false; }
bool Archi_element::uses_city(const Archi_attribute&) { return false; }
bool Archi_element::uses_layer(const Archi_attribute& layer) {
  // Compares the signed value, the same one set_layer() stores.
  return int32_t(header_.get<eh::layer>()) == attribute_value(layer);
}

void Archi_element::replace_zone_category(const Archi_attribute&) {}
void Archi_element::replace_pen(const Archi_attribute&) {}
void Archi_element::replace_material(const Archi_attribute&) {}
void Archi_element::replace_line_type(const Archi_attribute&) {}
void Archi_element::replace_layer_combination(const Archi_attribute&) {}
void Archi_element::replace_font(const Archi_attribute&) {}
void Archi_element::replace_fill(const Archi_attribute&) {}
void Archi_element::replace_composite(const Archi_attribute&) {}
void Archi_element::replace_city(const Archi_attribute&) {}
// Set whatever the layer was before, and marked as modified; the host sees it at the next write.
void Archi_element::replace_layer(const Archi_attribute& layer) { set_layer(layer); }

}  // namespace Archi_frame
