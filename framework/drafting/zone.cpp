/*
 * Keeps a zone's record together with its outline, stamp parameters and gables, and measures the
 * zone by its outline. The memo methods all go through protocol(), which fixes the order outline,
 * parameters, gables for reading and writing. Storing and creating pass load_parameters as a
 * refresh step, so the parameters held here follow what the host made of them. Length, width and
 * position share outline_box() and fail together when there is no outline.
 */
#include "framework/drafting/zone.h"

#include <cstring>

#include "framework/geometry/rect.h"

namespace Archi_frame {
namespace {

namespace zn = host::zone;

}  // namespace

Archi_zone::Archi_zone(const host::libpart_record& part)
    : drafting_element(zn::type, part.get<host::libpart::library_index>()) {
  // Set after the base constructor has run, so the record ends up with this part's index whatever
  // the base put there.
  record_.set<zn::library_index>(uint32_t(part.get<host::libpart::library_index>()));
}

Archi_zone::Archi_zone(const host::element_record& record, Archi_drawing* drawing,
                       const host::neig_record* neig)
    : drafting_element(record, drawing, neig, zn::library_index{}) {}

Archi_zone::Archi_zone(const Archi_zone& other) : Archi_memo(other), drafting_element(other) {
  // The outline is not copied: the copy reads it when its memo is read, though it keeps the
  // loaded flag.
  const bool was_loaded = loaded();
  // The flag is saved first because clearing the outline may reset it.
  clear_polygon();
  set_loaded(was_loaded);
}

Archi_zone::~Archi_zone() = default;

Archi_element* Archi_zone::default_creator(const host::libpart_record& part, uint32_t variation) {
  return default_element<Archi_zone>(zn::type, part, variation);
}

// ---------------------------------------------------------------- memo

host::polygon_counts_record Archi_zone::counts() const {
  return host::polygon_counts_record(record_.data() + zn::counts_offset);
}

memo_protocol Archi_zone::protocol() {
  // This test can change the zone: with an outline but no parameters it loads the default ones.
  // Without an outline it stops before that, and existing parameters are not replaced.
  return {*this, *this,
          [this] { return has_polygon() && (has_parameters() || load_default_parameters()); },
          [this](const host::element_memo_record& m) {
            // Stops at the first part that fails, leaving the later ones unread.
            return read_polygon(counts(), m) && read_parameters(m, 0) && read_gables(m);
          },
          [this](host::element_memo_record& m) {
            host::polygon_counts_record c = counts();
            if (!write_polygon(c, m, false, false)) return false;
            // The counts are stored before the parameters are written, so they stay updated even
            // if a later part fails.
            std::memcpy(record_.data() + zn::counts_offset, c.data(), c.size);
            return write_parameters(m) && write_gables(m);
          }};
}

bool Archi_zone::memo_load() { return protocol().load(); }

bool Archi_zone::memo_reload() {
  // A nonzero index means the host has the element, so its memo is read. At index 0 there is
  // nothing to read and the outline alone decides.
  if (get_index() != 0) return memo_read();
  set_loaded(has_polygon());
  return loaded();
}

bool Archi_zone::memo_read() { return protocol().read(); }

bool Archi_zone::memo_fill(host::element_memo_record& memo) { return protocol().fill(memo); }

// ---------------------------------------------------------------- writing

bool Archi_zone::store(const host::element_record* source, host::element_memo_record* memo) {
  return refreshing_store(source, memo, true, [this] { return load_parameters(); });
}

bool Archi_zone::create(Archi_drawing* drawing) {
  return refreshing_create(drawing, true, [this] { return load_parameters(); });
}

// ---------------------------------------------------------------- measures

bool Archi_zone::outline_box(Archi_rect& box) {
  const Archi_polygon* p = get_polygon();
  // A missing and an empty outline are treated alike, and box is left untouched.
  if (!p || !p->not_empty()) return false;
  box = p->bounding_box();
  return true;
}

bool Archi_zone::get_outline(Archi_poly_collection& outline) {
  const Archi_polygon* p = get_polygon();
  if (p && p->not_empty()) outline.add(*p);
  return true;
}

bool Archi_zone::get_length(double& length) {
  Archi_rect box;
  if (!outline_box(box)) return false;
  // Length is the x extent even when y is larger: an outline spanning (1,2) to (5,9) has length 4,
  // width 7 and centre (3, 5.5).
  length = box.extent(0);
  return true;
}

bool Archi_zone::get_width(double& width) {
  Archi_rect box;
  if (!outline_box(box)) return false;
  width = box.extent(1);
  return true;
}

bool Archi_zone::get_position(Archi_point& position) {
  Archi_rect box;
  if (!outline_box(box)) return false;
  position = box.centre();
  return true;
}

// ---------------------------------------------------------------- fields

std::string Archi_zone::get_id_string() { return id_text<zn::id_offset>(); }
void Archi_zone::set_id_string(const std::string& id) { put_id_text<zn::id_offset>(id); }
bool Archi_zone::uses_zone_category(const Archi_attribute& a) { return uses<zn::category>(a); }
bool Archi_zone::uses_pen(const Archi_attribute& a) { return uses<zn::pen>(a); }
void Archi_zone::replace_zone_category(const Archi_attribute& a) { put<zn::category>(a); }
void Archi_zone::replace_pen(const Archi_attribute& a) { put<zn::pen>(a); }
void Archi_zone::set_pen(const Archi_attribute& a) { put<zn::pen>(a); }
void Archi_zone::set_zone_category(const Archi_attribute& a) { put<zn::category>(a); }

// Points into record_ itself, so a write through it changes the zone directly, and it is valid
// only while the zone exists.
unsigned char* Archi_zone::library_index_field() {
  return record_.data() + zn::library_index::offset;
}

}  // namespace Archi_frame
