/*
 * Keeps a marker's settings in its host record and its cut line apart from it, as memo data loaded
 * when needed. The callbacks from protocol() test, read and write that line, and the point count
 * in the record ties the two together: it sets how many points a read expects and changes after a
 * successful write. Copying and reloading drop the line, so it can't go stale against the record.
 * Elevations reuse all of this and differ in the type number, from which get_database_info derives
 * the kind of view.
 */
#include "framework/drafting/cut_plane.h"

#include <algorithm>

#include "framework/drafting/plan_object.h"
#include "framework/drafting/view_reference.h"
#include "framework/library/attribute.h"
#include "framework/library/project.h"
#include "framework/library/spec_cache.h"

namespace Archi_frame {
namespace {

namespace cp = host::cut_plane;
namespace dv = host::database_view;

template <std::size_t N>
void put_view_name(host::record<N>& record, std::size_t at, std::u16string name) {
  // One unit stays free for the closing zero: with room for 256, a name of 300 units is cut to
  // 255.
  if (name.size() > cp::view_name_units - 1) name.resize(cp::view_name_units - 1);
  // The extra unit copied is the zero that c_str() guarantees, so an empty name writes just that.
  // Units behind it keep their old content, which view_name never reaches.
  std::memcpy(record.data() + at, name.c_str(), (name.size() + 1) * sizeof(char16_t));
}

template <std::size_t N>
std::u16string view_name(const host::record<N>& record, std::size_t at) {
  std::u16string out;
  // The bound ends the read after a full field even when it holds no zero, instead of running on
  // into the next field.
  for (std::size_t i = 0; i < cp::view_name_units; ++i) {
    char16_t c;
    // Copied bytewise because `at` is a byte offset and promises no alignment for char16_t.
    std::memcpy(&c, record.data() + at + i * sizeof c, sizeof c);
    if (!c) break;
    out.push_back(c);
  }
  return out;
}

}  // namespace

Archi_cut_plane::Archi_cut_plane() : Archi_cut_plane(cp::type) {}

Archi_cut_plane::Archi_cut_plane(uint32_t type) : drafting_element(type, type_defaults::read) {}

Archi_cut_plane::Archi_cut_plane(const host::element_record& record, Archi_drawing* drawing,
                                 const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_cut_plane::Archi_cut_plane(const Archi_cut_plane& other) : drafting_element(other) {
  // Copies of an elevation pass through here too, as its copy constructor delegates to this one.
  clear_path();
}

Archi_cut_plane::~Archi_cut_plane() = default;

memo_protocol Archi_cut_plane::protocol() {
  // The callbacks capture this, so the protocol must not outlive the marker.
  return {
      *this, *this, [this] { return has_path(); },
      [this](host::element_memo_record& m) { return read_path(record_.get<cp::point_count>(), m); },
      [this](host::element_memo_record& m) {
        // The count goes through a local and reaches the record only once the write has succeeded;
        // after a failure the record still holds the former count.
        uint16_t count = 0;
        if (!write_path(count, m)) return false;
        record_.set<cp::point_count>(count);
        return true;
      }};
}

bool Archi_cut_plane::reload() {
  // The body comes first: when it fails, the line already loaded is kept.
  if (!reload_body()) return false;
  clear_path();
  return true;
}

Archi_attribute* Archi_cut_plane::get_fill(uint32_t) {
  // The cast turns a stored -1 into 65535, whereas get_fill_index returns it as -1. The part
  // argument is ignored, since the marker has one fill.
  return project_of(*this).get_spec_cache().cached_attribute(
      static_cast<uint16_t>(record_.get<cp::fill>()), attribute_type::fill);
}

int16_t Archi_cut_plane::get_fill_index(uint32_t) { return record_.get<cp::fill>(); }

bool Archi_cut_plane::get_height(double& height) {
  // Without the flag the levels are not consulted and height is left untouched. With it, top 3.0
  // and bottom -0.5 give 3.5.
  if (!record_.get<cp::has_range>()) return false;
  height = record_.get<cp::top>() - record_.get<cp::bottom>();
  return true;
}

bool Archi_cut_plane::uses_pen(const Archi_attribute& a) {
  // The list has to match the one in replace_pen, so that a pen found here can also be replaced.
  return uses<cp::pen_3, cp::pen_4, cp::pen_1, cp::pen_2>(a);
}
void Archi_cut_plane::replace_pen(const Archi_attribute& a) {
  put<cp::pen_3, cp::pen_4, cp::pen_1, cp::pen_2>(a);
}
bool Archi_cut_plane::uses_line_type(const Archi_attribute& a) { return uses<cp::line_type>(a); }
void Archi_cut_plane::replace_line_type(const Archi_attribute& a) { put<cp::line_type>(a); }
void Archi_cut_plane::set_pen_1(const Archi_attribute& a) { put<cp::pen_1>(a); }
void Archi_cut_plane::set_pen_2(const Archi_attribute& a) { put<cp::pen_2>(a); }
void Archi_cut_plane::set_line_type(const Archi_attribute& a) { put<cp::line_type>(a); }
void Archi_cut_plane::set_pen_3(const Archi_attribute& a) { put<cp::pen_3>(a); }
void Archi_cut_plane::set_pen_4(const Archi_attribute& a) { put<cp::pen_4>(a); }

void Archi_cut_plane::set_view_name_1(std::u16string name) {
  put_view_name(record_, cp::view_name_1, std::move(name));
}
void Archi_cut_plane::set_view_name_2(std::u16string name) {
  put_view_name(record_, cp::view_name_2, std::move(name));
}
std::u16string Archi_cut_plane::view_name_1() const { return view_name(record_, cp::view_name_1); }
std::u16string Archi_cut_plane::view_name_2() const { return view_name(record_, cp::view_name_2); }

// The caller owns the returned object, as the unique_ptr says; the marker itself stores just the
// index.
std::unique_ptr<Archi_object> Archi_cut_plane::get_object_1() {
  return get_object_at(record_.get<cp::object_1>());
}
std::unique_ptr<Archi_object> Archi_cut_plane::get_object_2() {
  return get_object_at(record_.get<cp::object_2>());
}
std::unique_ptr<Archi_object> Archi_cut_plane::get_object_3() {
  return get_object_at(record_.get<cp::object_3>());
}
std::unique_ptr<Archi_object> Archi_cut_plane::get_object_at(int32_t index) {
  return plan_object_at(*this, index);
}

host::database_info_record Archi_cut_plane::get_database_info() const {
  // Any type but the elevation's counts as a section. The type number decides, not the C++ class.
  return view_info<cp::view>(get_type() == cp::elevation_type ? dv::elevation : dv::section,
                             record_);
}

bool Archi_cut_plane::shows_database(const host::database_info_record& info) const {
  return names_view<cp::view_part_a, cp::view_part_b>(info, record_);
}

// ---------------------------------------------------------------- elevations

Archi_elevation::Archi_elevation() : Archi_cut_plane(cp::elevation_type) {}

Archi_elevation::Archi_elevation(const host::element_record& record, Archi_drawing* drawing,
                                 const host::neig_record* neig)
    : Archi_cut_plane(record, drawing, neig) {}

Archi_elevation::Archi_elevation(const Archi_elevation& other) : Archi_cut_plane(other) {}

Archi_elevation::~Archi_elevation() = default;

Archi_element* Archi_elevation::creator(const host::element_record& record, Archi_drawing* drawing,
                                        const host::neig_record* neig) {
  // The record is not checked for the elevation type; a caller has to choose this creator by type
  // beforehand.
  return new (std::nothrow) Archi_elevation(record, drawing, neig);
}

Archi_elevation* Archi_elevation::from_element(Archi_element* element) {
  // Null for a section marker, which is the base class and not an elevation, and for a null
  // argument.
  return dynamic_cast<Archi_elevation*>(element);
}

}  // namespace Archi_frame
