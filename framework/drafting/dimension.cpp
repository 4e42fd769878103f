/*
 * Keeps a dimension chain's points in step with its record. Both add_point overloads build a fresh
 * point record and pass it to append, which stamps the chain's own values on it before the memo
 * base takes it. The lambdas in protocol carry the points between the object and the host's memo,
 * and the pen and font methods apply the shared field templates to this record's fields.
 */
#include "framework/drafting/dimension.h"

#include <cstring>

namespace Archi_frame {
namespace {

namespace dm = host::dimension;
namespace dp = host::dimension_point;

}  // namespace

Archi_dimension::Archi_dimension() : drafting_element(dm::type, type_defaults::read) {}

Archi_dimension::Archi_dimension(const host::element_record& record, Archi_drawing* drawing,
                                 const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_dimension::Archi_dimension(const Archi_dimension& other) : drafting_element(other) {}

Archi_dimension::~Archi_dimension() = default;

// The count at 472 is the host's: read with it, and written back from the points.
memo_protocol Archi_dimension::protocol() {
  // The lambdas capture this, so the returned protocol must not outlive the chain.
  return {*this, *this, [this] { return has_points(); },
          [this](host::element_memo_record& m) {
            // The count is taken from the record when the lambda runs, so the record must be
            // current before the points are read.
            return read_points(m, record_.get<dm::point_count>());
          },
          [this](host::element_memo_record& m) {
            uint32_t count = 0;
            if (!write_points(m, count)) return false;
            // Reached only after a successful write; a failed one leaves the record with its old
            // count.
            record_.set<dm::point_count>(count);
            return true;
          }};
}

bool Archi_dimension::uses_pen(const Archi_attribute& a) {
  return uses<dm::pen_1, dm::pen_2, dm::pen_3>(a);
}
bool Archi_dimension::uses_font(const Archi_attribute& a) { return uses<dm::font>(a); }
void Archi_dimension::replace_pen(const Archi_attribute& a) {
  put<dm::pen_1, dm::pen_2, dm::pen_3>(a);
}
void Archi_dimension::replace_font(const Archi_attribute& a) { put<dm::font>(a); }
void Archi_dimension::set_font(const Archi_attribute& a) { put<dm::font>(a); }
void Archi_dimension::set_pen_1(const Archi_attribute& a) { put<dm::pen_1>(a); }
void Archi_dimension::set_pen_2(const Archi_attribute& a) { put<dm::pen_2>(a); }
void Archi_dimension::set_pen_3(const Archi_attribute& a) { put<dm::pen_3>(a); }

// ---------------------------------------------------------------- points

bool Archi_dimension::append(Archi_dimension_point point) {
  host::dimension_point_record r = point.record();
  // These three values are set last so that they replace whatever the caller's point carried in
  // them.
  r.set<dp::flag_c>(0);
  r.set<dp::dimension_code>(record_.get<dm::point_code>());
  r.set<dp::dimension_value>(record_.get<dm::point_value>());
  // The base is named because a plain add_point would pick this class's own overload, which calls
  // append again without end.
  return Archi_dimension_memo::add_point(Archi_dimension_point(r));
}

bool Archi_dimension::add_point(const Archi_point& p) {
  host::dimension_point_record r;
  r.set<dp::x>(p.x());
  r.set<dp::y>(p.y());
  // Both coordinate pairs start at the same place: a point (3, 4) gives x = 3, y = 4 and second_x
  // = 3, second_y = 4. The z of the point is not used.
  r.set<dp::second_x>(p.x());
  r.set<dp::second_y>(p.y());
  return append(Archi_dimension_point(r));
}

bool Archi_dimension::add_point(const Archi_dimension_point& q) {
  host::dimension_point_record r;
  // Copies only the leading reference bytes; the four coordinates follow field by field, and
  // nothing else is taken from the other point.
  std::memcpy(r.data(), q.record().data(), dp::reference_size);
  r.set<dp::x>(q.record().get<dp::x>());
  r.set<dp::y>(q.record().get<dp::y>());
  r.set<dp::second_x>(q.record().get<dp::second_x>());
  r.set<dp::second_y>(q.record().get<dp::second_y>());
  return append(Archi_dimension_point(r));
}

bool Archi_dimension::add_points(const std::vector<Archi_point>& points) {
  return add_in_order(points, [this](const Archi_point& p) { return add_point(p); });
}
bool Archi_dimension::add_points(const std::vector<Archi_dimension_point>& points) {
  return add_in_order(points, [this](const Archi_dimension_point& p) { return add_point(p); });
}

bool Archi_dimension::set_points(const std::vector<Archi_point>& points) {
  // The old points go before the first new one is tried, so a failure leaves a chain with only the
  // new points added so far.
  clear_points();
  return add_points(points);
}
bool Archi_dimension::set_points(const std::vector<Archi_dimension_point>& points) {
  clear_points();
  return add_points(points);
}

bool Archi_dimension::store_as_defaults(Archi_drawing* drawing) {
  return with_own_memo(true, [&](host::element_record& full, host::element_memo_record* memo) {
    // The base is named because the one-argument store_as_defaults of this class hides the
    // overload that takes a record and memo.
    return Archi_element::store_as_defaults(full, memo, drawing);
  });
}

}  // namespace Archi_frame
