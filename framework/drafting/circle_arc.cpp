/*
 * Measures and changes circles, ellipses and arcs directly in the host record: the measures read
 * their fields when asked, and setters write back to the same record. Each creator picks the round
 * or the elliptic class from the ratio when the object is built, and the class stays fixed from
 * then on. The circle half and the arc half mirror each other over different field tags, so a
 * change in one often needs its twin in the other. The elliptic classes override just the width,
 * the one measure that depends on the ratio.
 */
#include "framework/drafting/circle_arc.h"

namespace Archi_frame {

namespace ci = host::circle;
namespace ar = host::arc_element;
namespace ad = host::arc_description;

namespace {

// The measures both kinds answer, each from its own fields.
template <class Radius, std::size_t N>
double diameter(const host::record<N>& r) {
  // The `template` keyword is required because the type of r depends on N; without it the `<`
  // would parse as less-than.
  return 2 * r.template get<Radius>();
}
template <class Radius, class Ratio, std::size_t N>
double across(const host::record<N>& r) {
  // Dividing makes a ratio below 1 widen the shape: radius 3 and ratio 0.5 give 2 * 3 / 0.5 = 12,
  // while the length stays 6.
  return 2 * r.template get<Radius>() / r.template get<Ratio>();
}
template <class X, class Y, std::size_t N>
Archi_point centre(const host::record<N>& r) {
  return {r.template get<X>(), r.template get<Y>(), 0};
}

}  // namespace

// ---------------------------------------------------------------- circles and ellipses

Archi_circle::Archi_circle() : drafting_element(ci::type, type_defaults::read) {
  // These writes must follow the base constructor, which reads the defaults and would otherwise
  // overwrite them.
  record_.set<ci::centre_x>(0);
  record_.set<ci::centre_y>(0);
  record_.set<ci::radius>(0);
  record_.set<ci::at_192>(0);
  record_.set<ci::ratio>(1.0);
}

Archi_circle::Archi_circle(const Archi_point& centre, double radius)
    : drafting_element(ci::type, type_defaults::none) {
  // The pen and line type are not written here; a caller that wants particular ones sets them
  // afterwards.
  record_.set<ci::centre_x>(centre.x());
  record_.set<ci::centre_y>(centre.y());
  record_.set<ci::radius>(radius);
  record_.set<ci::at_192>(0);
  // Has to be exactly 1.0, since creator compares with == and would build an ellipse from a record
  // holding anything else.
  record_.set<ci::ratio>(1.0);
}

Archi_circle::Archi_circle(type_defaults defaults) : drafting_element(ci::type, defaults) {}

Archi_circle::Archi_circle(const host::element_record& record, Archi_drawing* drawing,
                           const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_circle::~Archi_circle() = default;

Archi_element* Archi_circle::creator(const host::element_record& record, Archi_drawing* drawing,
                                     const host::neig_record* neig) {
  // The record's type is not checked, so the caller must pass a circle record; another type would
  // be read through the wrong fields.
  if (record.get<ci::ratio>() == 1.0) return new (std::nothrow) Archi_circle(record, drawing, neig);
  return new (std::nothrow) Archi_ellipse(record, drawing, neig);
}

int16_t Archi_circle::get_line_type_index() { return record_.get<ci::line_type>(); }

bool Archi_circle::get_length(double& length) {
  // The extent across, not the circumference: radius 3 gives 6.
  length = diameter<ci::radius>(record_);
  return true;
}

bool Archi_circle::get_width(double& width) {
  width = diameter<ci::radius>(record_);
  return true;
}

bool Archi_circle::get_position(Archi_point& position) {
  position = centre<ci::centre_x, ci::centre_y>(record_);
  return true;
}

bool Archi_circle::uses_pen(const Archi_attribute& a) { return uses<ci::pen>(a); }
bool Archi_circle::uses_line_type(const Archi_attribute& a) { return uses<ci::line_type>(a); }
void Archi_circle::replace_pen(const Archi_attribute& a) { put<ci::pen>(a); }
void Archi_circle::replace_line_type(const Archi_attribute& a) { put<ci::line_type>(a); }
void Archi_circle::set_line_type(const Archi_attribute& a) { put<ci::line_type>(a); }
void Archi_circle::set_pen(const Archi_attribute& a) { put<ci::pen>(a); }

// Stored as given; the measures follow at the next call. Setting 2.5 makes the length 5, and the
// width 10 for an ellipse of ratio 0.5.
void Archi_circle::set_radius(double radius) { record_.set<ci::radius>(radius); }

void Archi_circle::set_centre(const Archi_point& centre) {
  // The record has no z of the centre to set, so the z of the given point is dropped.
  record_.set<ci::centre_x>(centre.x());
  record_.set<ci::centre_y>(centre.y());
}

// Writes neither radius nor ratio, unlike the public circle constructors.
Archi_ellipse::Archi_ellipse() : Archi_circle(type_defaults::none) {}

Archi_ellipse::Archi_ellipse(const host::element_record& record, Archi_drawing* drawing,
                             const host::neig_record* neig)
    : Archi_circle(record, drawing, neig) {}

Archi_ellipse::~Archi_ellipse() = default;

bool Archi_ellipse::get_width(double& width) {
  // The length stays inherited, so length over width gives the ratio back: 6 / 12 = 0.5.
  width = across<ci::radius, ci::ratio>(record_);
  return true;
}

// ---------------------------------------------------------------- arcs and elliptic arcs

Archi_arc::Archi_arc() : drafting_element(ar::type, type_defaults::read) {}

Archi_arc::Archi_arc(type_defaults defaults) : drafting_element(ar::type, defaults) {}

Archi_arc::Archi_arc(const host::arc_description_record& d)
    : drafting_element(ar::type, type_defaults::read) {
  // Narrowed to the element's 16-bit field. The description supplies no pens here, so both keep
  // the defaults read by the base.
  record_.set<ar::line_type>(int16_t(d.get<ad::line_type>()));
  record_.set<ar::field_241>(d.get<ad::at_19>());
  record_.set<ar::field_128>(d.get<ad::at_24>());
  record_.set<ar::centre_x>(d.get<ad::centre_x>());
  record_.set<ar::centre_y>(d.get<ad::centre_y>());
  record_.set<ar::radius>(d.get<ad::radius>());
  // Both angles are copied in the unit they arrive in, without conversion.
  record_.set<ar::begin_angle>(d.get<ad::at_56>());
  record_.set<ar::end_angle>(d.get<ad::at_64>());
  record_.set<ar::field_208>(d.get<ad::at_72>());
  // The ratio does not choose the class here as it does in creator: an Archi_arc given 0.5 still
  // reports twice the radius as its width.
  record_.set<ar::ratio>(d.get<ad::ratio>());
}

Archi_arc::Archi_arc(const host::element_record& record, Archi_drawing* drawing,
                     const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_arc::~Archi_arc() = default;

Archi_element* Archi_arc::creator(const host::element_record& record, Archi_drawing* drawing,
                                  const host::neig_record* neig) {
  if (record.get<ar::ratio>() == 1.0) return new (std::nothrow) Archi_arc(record, drawing, neig);
  return new (std::nothrow) Archi_ellipse_arc(record, drawing, neig);
}

int16_t Archi_arc::get_line_type_index() { return record_.get<ar::line_type>(); }

bool Archi_arc::get_length(double& length) {
  // The diameter of the whole circle, however short the arc: the angles play no part.
  length = diameter<ar::radius>(record_);
  return true;
}

bool Archi_arc::get_width(double& width) {
  width = diameter<ar::radius>(record_);
  return true;
}

bool Archi_arc::get_position(Archi_point& position) {
  // The centre of the underlying circle, which need not lie on the drawn arc.
  position = centre<ar::centre_x, ar::centre_y>(record_);
  return true;
}

// Must name the same fields as replace_pen, or a pen could be reported as used and then not be
// replaced.
bool Archi_arc::uses_pen(const Archi_attribute& a) { return uses<ar::pen, ar::pen_118>(a); }
bool Archi_arc::uses_line_type(const Archi_attribute& a) { return uses<ar::line_type>(a); }
void Archi_arc::replace_pen(const Archi_attribute& a) { put<ar::pen, ar::pen_118>(a); }
void Archi_arc::replace_line_type(const Archi_attribute& a) { put<ar::line_type>(a); }
void Archi_arc::set_line_type(const Archi_attribute& a) { put<ar::line_type>(a); }
// The setters' numbers run against the offsets: pen 1 is the later field, and each setter leaves
// the other pen alone.
void Archi_arc::set_pen_1(const Archi_attribute& a) { put<ar::pen_118>(a); }
void Archi_arc::set_pen_2(const Archi_attribute& a) { put<ar::pen>(a); }

Archi_ellipse_arc::Archi_ellipse_arc() : Archi_arc(type_defaults::none) {}

// The ratio that get_width divides by arrives through the base constructor.
Archi_ellipse_arc::Archi_ellipse_arc(const host::arc_description_record& d) : Archi_arc(d) {}

Archi_ellipse_arc::Archi_ellipse_arc(const host::element_record& record, Archi_drawing* drawing,
                                     const host::neig_record* neig)
    : Archi_arc(record, drawing, neig) {}

Archi_ellipse_arc::~Archi_ellipse_arc() = default;

bool Archi_ellipse_arc::get_width(double& width) {
  width = across<ar::radius, ar::ratio>(record_);
  return true;
}

}  // namespace Archi_frame
