/*
 * Gives three drafting elements their constructors and the few overrides in which they differ from
 * their shared base template. A new hotspot reads its type's defaults, while a new group or camera
 * begins with only its type set. The hotspot's pen and position come straight from its record, and
 * the group adds a memo protocol through which the base tests, reads and writes its memo.
 */
#include "framework/drafting/hotspot_group_camera.h"

namespace Archi_frame {
namespace {

namespace hs = host::hotspot;

}  // namespace

Archi_hotspot::Archi_hotspot() : drafting_element(hs::type, type_defaults::read) {}

Archi_hotspot::Archi_hotspot(const host::element_record& record, Archi_drawing* drawing,
                             const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_hotspot::Archi_hotspot(const Archi_hotspot& other) = default;

Archi_hotspot::~Archi_hotspot() = default;

bool Archi_hotspot::get_position(Archi_point& position) {
  position = Archi_point(record_.get<hs::x>(), record_.get<hs::y>(), 0);
  return true;
}

bool Archi_hotspot::uses_pen(const Archi_attribute& a) { return uses<hs::pen>(a); }
// Replacing and setting write the same single pen field, so both calls have the same effect.
void Archi_hotspot::replace_pen(const Archi_attribute& a) { put<hs::pen>(a); }
void Archi_hotspot::set_pen(const Archi_attribute& a) { put<hs::pen>(a); }

Archi_group_type::Archi_group_type() : drafting_element(host::group::type, type_defaults::none) {}

Archi_group_type::Archi_group_type(const host::element_record& record, Archi_drawing* drawing,
                                   const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_group_type::Archi_group_type(const Archi_group_type& other) : drafting_element(other) {}

Archi_group_type::~Archi_group_type() = default;

// The callbacks capture this, so the returned protocol must not outlive the group it came from.
memo_protocol Archi_group_type::protocol() {
  return {*this, *this, [this] { return has_group(); },
          [this](const host::element_memo_record& m) { return read_group(m); },
          [this](host::element_memo_record& m) { return write_group(m); }};
}

Archi_camera::Archi_camera() : drafting_element(host::camera::type, type_defaults::none) {}

Archi_camera::Archi_camera(const host::element_record& record, Archi_drawing* drawing,
                           const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_camera::Archi_camera(const Archi_camera& other) = default;

Archi_camera::~Archi_camera() = default;

}  // namespace Archi_frame
