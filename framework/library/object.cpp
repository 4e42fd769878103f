/*
 * Keeps a placed object as a shortened copy of the host's element record, with parameters, gables
 * and header held by the base classes. The placement setters change that copy and the modified
 * flag; the host learns of it when a write method expands the copy into a full record and passes
 * it on with a memo. That memo is filled by the object or, failing that, fetched from the host,
 * and a memo obtained here is released here. Storing and creating write twice, with the parameters
 * loaded in between.
 */
#include "framework/library/object.h"

#include <cstring>
#include <numbers>

#include "framework/elements/id_text.h"
#include "framework/elements/memo_release.h"
#include "framework/geometry/polar.h"
#include "framework/library/attribute.h"
#include "framework/library/fill_attribute.h"
#include "framework/library/layer.h"
#include "framework/library/libpart_definition.h"
#include "framework/library/project.h"
#include "framework/library/spec_cache.h"
#include "framework/library/story_list.h"
#include "host/forwarders.h"

namespace Archi_frame {
namespace {

namespace ob = host::object;
namespace eh = host::element_header;
// The record size given to the slot helpers below; it is the size of part_record, so they accept
// record_ as it stands.
constexpr std::size_t N = ob::copied_size;

// The object tool's defaults of the variation with their memo; false when the host refuses.
bool tool_defaults(uint32_t variation, host::element_record& record,
                   host::element_memo_record& memo) {
  record.clear();
  memo.clear();
  record.set<eh::type>(ob::type);
  record.set<eh::variation>(variation);
  if (host_element_get_defaults(record.data(), memo.data()) == host::no_error) return true;
  // After a refusal the memo is already released, so callers simply return and release it
  // themselves only after a success.
  release_memo(memo);
  return false;
}

}  // namespace

// The library index goes to the base class and into record_ too, because full_record builds the
// host's record from record_ alone.
Archi_object::Archi_object(const host::libpart_record& part)
    : Archi_lib_part(ob::type, part.get<host::libpart::library_index>()) {
  record_.set<ob::library_index>(part.get<host::libpart::library_index>());
}

Archi_object::Archi_object(const host::element_record& record, Archi_drawing* drawing,
                           const host::neig_record* neig)
    : Archi_lib_part(host::element_header_record(record.data()), record.get<ob::library_index>(),
                     drawing, neig) {
  from_full(record, record_);
}

Archi_object::Archi_object(const host::element_record& record,
                           const host::element_memo_record& memo, Archi_drawing* drawing)
    : Archi_object(record, drawing, nullptr) {
  set_loaded(read_parameters_from(memo.get<host::element_memo::parameters>()));
}

// Archi_memo is a virtual base, so the most derived class has to initialise it. Were it not named
// here, it would be default-constructed instead of copied from the other object.
Archi_object::Archi_object(const Archi_object& other)
    : Archi_memo(other), Archi_lib_part(other), record_(other.record_) {}

Archi_object::~Archi_object() = default;

Archi_element* Archi_object::creator(const host::element_record& record, Archi_drawing* drawing,
                                     const host::neig_record* neig) {
  return new (std::nothrow) Archi_object(record, drawing, neig);
}

// The defaults call fills a memo, but it is released unread: its parameters belong to the part the
// tool was set to, which need not be the part asked for.
Archi_element* Archi_object::default_creator(const host::libpart_record& part, uint32_t variation) {
  host::element_record record;
  host::element_memo_record memo;
  if (!tool_defaults(variation, record, memo)) return nullptr;
  record.set<eh::has_memo>(1);
  record.set<ob::library_index>(part.get<host::libpart::library_index>());
  auto* object = new (std::nothrow) Archi_object(record, nullptr, nullptr);
  if (object) {
    object->set_angle(0.0);
    object->set_mirrored(false);
  }
  release_memo(memo);
  return object;
}

// The record keeps the tool's own library index, so here the memo's parameters do fit the part.
// They are read before the memo that holds them is released.
Archi_object* Archi_object::create_default(uint32_t variation) {
  host::element_record record;
  host::element_memo_record memo;
  if (!tool_defaults(variation, record, memo)) return nullptr;
  record.set<eh::has_memo>(1);
  auto* object = new (std::nothrow) Archi_object(record, nullptr, nullptr);
  if (object) {
    object->set_angle(0.0);
    object->set_mirrored(false);
    object->read_parameters_from(memo.get<host::element_memo::parameters>());
  }
  release_memo(memo);
  return object;
}

// Gives null for a null pointer as well as for an element of another class, which is how object_of
// recognises a part that places no object.
Archi_object* Archi_object::cast(Archi_element* element) {
  return dynamic_cast<Archi_object*>(element);
}

// ---- Writing

host::element_record Archi_object::full_record() const {
  host::element_record full;
  to_full(record_, full);
  return full;
}

void Archi_object::take_back(const host::element_record& full) { from_full(full, record_); }

// Runs write_op between obtaining and releasing the memo, and does not call it when there is no
// memo. With copy_back the full record is taken back whatever write_op answered, so record_
// reflects what the call left in it.
template <class F>
bool Archi_object::with_write_memo(bool copy_back, F write_op) {
  host::element_memo_record memo;
  if (!write_memo(memo)) return false;
  host::element_record full = full_record();
  const bool ok = write_op(full, memo);
  if (copy_back) take_back(full);
  release_memo(memo);
  return ok;
}

// A memo that memo_fill left incomplete is released before the host's is fetched into the same
// record. After false there is nothing for the caller to release, which is why with_write_memo and
// write_record return at once.
bool Archi_object::write_memo(host::element_memo_record& memo) {
  memo.clear();
  if (memo_fill(memo)) return true;
  release_memo(memo);
  if (fetch_memo(memo)) return true;
  release_memo(memo);
  return false;
}

bool Archi_object::write_record(const host::element_record* source,
                                host::element_memo_record* memo) {
  host::element_memo_record local;
  if (!memo) {
    if (!write_memo(local)) return false;
    memo = &local;
  }
  host::element_record full = full_record();
  const bool ok = write(full, source, memo);
  take_back(full);
  // A memo passed in stays with the caller; the comparison picks out the one obtained here.
  if (memo == &local) release_memo(local);
  return ok;
}

bool Archi_object::create_record(Archi_drawing* drawing) {
  return with_write_memo(true, [&](host::element_record& full, host::element_memo_record& memo) {
    return write_new(full, &memo, drawing);
  });
}

bool Archi_object::change_full(Archi_drawing* drawing) {
  return with_write_memo(true, [&](host::element_record& full, host::element_memo_record& memo) {
    return write_change(full, &memo, drawing);
  });
}

// Without copy_back, nothing that store_as_defaults does to the full record reaches this object.
bool Archi_object::store_as_tool_defaults(Archi_drawing* drawing) {
  return with_write_memo(false, [&](host::element_record& full, host::element_memo_record& memo) {
    return store_as_defaults(full, &memo, drawing);
  });
}

bool Archi_object::store_as_part_defaults(bool tool_defaults_too) {
  host::element_memo_record memo;
  if (!write_memo(memo)) return false;
  Archi_libpart_definition* d = definition();
  // A null definition fails here, and the tool's defaults are touched only after the part's
  // section has been written. The memo is released on both outcomes.
  bool ok = d && d->write_section(memo);
  if (ok && tool_defaults_too) ok = d->default_element(memo);
  release_memo(memo);
  return ok;
}

// The steps depend on their order: the first write hands the parameters to the host,
// load_parameters reads them back, and the second write passes on the result. There is no undo, so
// a false from a later step leaves the first write in place.
bool Archi_object::store(const host::element_record* source, host::element_memo_record* memo) {
  if (!write_record(source, memo)) return false;
  // Index 0 counts as not known; relocate has to succeed before the parameters are loaded.
  if (get_index() == 0 && !relocate()) return false;
  if (!load_parameters()) return false;
  return write_record(source, memo);
}

// A false does not prove that no element was made: create_record may have succeeded before a later
// step failed.
bool Archi_object::create(Archi_drawing* drawing) {
  if (!create_record(drawing)) return false;
  if (!load_parameters()) return false;
  return write_record(nullptr, nullptr);
}

// Record and header are replaced together because the base class keeps its own copy of the header
// and the two must agree. If the host does not deliver the element, both stay as they were.
bool Archi_object::reload() {
  host::element_record full;
  if (!get_element(full)) return false;
  from_full(full, record_);
  set_head(host::element_header_record(full.data()));
  return true;
}

void Archi_object::get_memo(host::element_memo_record& memo) { write_memo(memo); }

void Archi_object::take_parameters(HostHandle list) {
  // The object's own memo is loaded first, and the list is not read at all when that fails.
  if (memo_load()) read_parameters_from(list);
}

// Parameters make sense only for the library part they came from, so differing indices end the
// call before anything changes. After that the loaded flag follows the whole chain: parameters
// that read but gables that fail leave the object marked as not loaded.
bool Archi_object::copy_memo_from(Archi_lib_part& other) {
  if (record_library_index() != other.record_library_index()) return false;
  host::element_memo_record memo;
  bool ok = other.fetch_memo(memo);
  if (ok) ok = read_parameters_from(memo.get<host::element_memo::parameters>());
  if (ok) ok = read_gables(memo);
  release_memo(memo);
  set_loaded(ok);
  return ok;
}

// ---- Attributes

Archi_attribute* Archi_object::get_fill(uint32_t) { return cached_fill(record_.get<ob::fill>()); }
int16_t Archi_object::get_fill_index(uint32_t) { return record_.get<ob::fill>(); }

bool Archi_object::uses_pen(const Archi_attribute& a) {
  return slots_use<N, ob::pen_1, ob::pen_2, ob::pen_3, ob::pen_4>(record_, a);
}
bool Archi_object::uses_material(const Archi_attribute& a) {
  return slots_use<N, ob::material>(record_, a);
}
bool Archi_object::uses_line_type(const Archi_attribute& a) {
  return slots_use<N, ob::line_type>(record_, a);
}
bool Archi_object::uses_fill(const Archi_attribute& a) {
  return slots_use<N, ob::fill>(record_, a);
}
// Composites share the fill field, so this and uses_fill examine the same slot.
bool Archi_object::uses_composite(const Archi_attribute& a) {
  return slots_use<N, ob::fill>(record_, a);
}
void Archi_object::replace_pen(const Archi_attribute& a) {
  slots_replace<N, ob::pen_1, ob::pen_2, ob::pen_3, ob::pen_4>(record_, a);
}
void Archi_object::replace_material(const Archi_attribute& a) {
  slots_replace<N, ob::material>(record_, a);
}
void Archi_object::replace_line_type(const Archi_attribute& a) {
  slots_replace<N, ob::line_type>(record_, a);
}
void Archi_object::replace_fill(const Archi_attribute& a) {
  slots_replace<N, ob::fill>(record_, a);
}
void Archi_object::replace_composite(const Archi_attribute& a) {
  slots_replace<N, ob::fill>(record_, a);
}

// With a single material slot, setting and replacing come to the same call. Pens differ:
// replace_pen covers four slots, while the pen setters name one each.
void Archi_object::set_material_attr(const Archi_attribute& a) {
  slots_replace<N, ob::material>(record_, a);
}
void Archi_object::set_fill_attr(const Archi_attribute& a) {
  slots_replace<N, ob::fill>(record_, a);
}
void Archi_object::set_composite_attr(const Archi_attribute& a) {
  slots_replace<N, ob::fill>(record_, a);
}
void Archi_object::set_line_type_attr(const Archi_attribute& a) {
  slots_replace<N, ob::line_type>(record_, a);
}
void Archi_object::set_pen_attr(const Archi_attribute& a) {
  slots_replace<N, ob::pen_1>(record_, a);
}
void Archi_object::set_pen2_attr(const Archi_attribute& a) {
  slots_replace<N, ob::pen_2>(record_, a);
}
void Archi_object::set_pen3_attr(const Archi_attribute& a) {
  slots_replace<N, ob::pen_3>(record_, a);
}
void Archi_object::set_pen4_attr(const Archi_attribute& a) {
  slots_replace<N, ob::pen_4>(record_, a);
}

Archi_attribute* Archi_object::get_layer() const {
  return project_of(*this).get_spec_cache().cached_attribute(record_.get<ob::layer_byte>(),
                                                             attribute_type::layer);
}

void Archi_object::put_layer(const Archi_attribute* layer) {
  if (layer) put_layer_index(layer->index());
}

// Being static, this works on the current project's cache. A found layer is wrapped in a new
// Archi_layer, separate from the one get_layer returns, so the caller may delete it.
Archi_layer* Archi_object::find_or_create_layer(const std::string& name) {
  Archi_spec_cache& cache = current_project().get_spec_cache();
  host::attribute_record record;
  if (cache.get_by_name(name, attribute_type::layer, record))
    return new (std::nothrow) Archi_layer(record, &cache);
  // Not found: the record carries the type and the name, all other settings zero.
  Archi_layer* layer = Archi_layer::create(record, &cache);
  if (layer) layer->store(cache);
  return layer;
}

// ---- Measures and placement

bool Archi_object::get_length(double& length) {
  length = record_.get<ob::x_ratio>() * default_a();
  return true;
}

bool Archi_object::get_width(double& width) {
  width = record_.get<ob::y_ratio>() * default_b();
  return true;
}

bool Archi_object::get_height(double& height) {
  // A parameter of this name but of another kind fails the cast and counts as absent.
  auto* p = dynamic_cast<Archi_length_parameter*>(find("zzyzx"));
  return p && p->get(height, 0, 0);
}

bool Archi_object::set_height(double height) {
  auto* p = dynamic_cast<Archi_length_parameter*>(find("zzyzx"));
  // The modified flag is set only after the parameter has accepted the value.
  if (!p || !p->set(height, 0, 0, false)) return false;
  set_modified();
  return true;
}

// Unlike the overload without arguments, which gives the stored position, this gives the middle of
// the A side: a position of (1, 2) and an end point of (5, 2) give (3, 2).
bool Archi_object::get_position(Archi_point& position) {
  const Archi_point at = get_position();
  const Archi_point end = a_end_point();
  position.set_x((at.x() + end.x()) / 2);
  position.set_y((at.y() + end.y()) / 2);
  return true;
}

std::string Archi_object::get_id_string() { return read_id_text(record_.data() + ob::id_offset); }

void Archi_object::set_id_string(const std::string& id) {
  write_id_text(record_.data() + ob::id_offset, id);
  set_modified();
}

// Points into record_, so it is valid only as long as the object. Writing through it does not set
// the modified flag.
unsigned char* Archi_object::library_index_field() {
  return record_.data() + ob::library_index::offset;
}

Archi_point Archi_object::get_position() const {
  return {record_.get<ob::x>(), record_.get<ob::y>(), record_.get<ob::level>()};
}

void Archi_object::set_position(const Archi_point& position) {
  record_.set<ob::x>(position.x());
  record_.set<ob::y>(position.y());
  record_.set<ob::level>(position.z());
  set_modified();
}

void Archi_object::set_angle(double angle) {
  record_.set<ob::angle>(angle);
  set_modified();
}

void Archi_object::set_mirrored(bool mirrored) {
  record_.set<ob::mirrored>(mirrored ? 1 : 0);
  set_modified();
}

void Archi_object::take_record(const part_record& record) {
  record_ = record;
  set_head(host::element_header_record(record.data()));
}

// A level of 0.5 on a story at 3.0 gives 3.5 with the story and 0.5 without. The story list is
// built afresh for each call that needs it.
double Archi_object::absolute_level(bool with_story) const {
  double level = record_.get<ob::level>();
  if (with_story) {
    Archi_story_list stories;
    level += stories.story(get_story()).level();
  }
  return level;
}

// The cast gives null both for a missing definition and for one of another class; both count as
// absolute size.
bool Archi_object::has_absolute_size() const {
  auto* d = dynamic_cast<Archi_object_definition*>(definition());
  return !d || d->details_flag();
}

// With an x ratio of 2 and a default A of 1.5, the length is 2 for a part of absolute size and 3
// for another.
double Archi_object::a_length() const {
  return record_.get<ob::x_ratio>() * (has_absolute_size() ? 1.0 : default_a());
}

// The stored angle enters with its sign reversed, and mirroring adds a half turn. At angle 0 and
// length 2, a mirrored object therefore has its end point 2 units on the opposite side of the
// position from an unmirrored one.
Archi_point Archi_object::a_end_point() const {
  Archi_polar along(a_length(), -angle(), 0.0);
  if (is_mirrored()) along.angle += std::numbers::pi;
  return get_position() + along;
}

Archi_segment Archi_object::a_side_segment() const {
  return Archi_segment(get_position(), a_end_point());
}

}  // namespace Archi_frame
