// The host's dimensions: the linear chain (element type 11) with its points in a dimension memo,
// and the radial (12), level (13) and angle (14) dimensions, plain records with pen fields.
#pragma once
#include <vector>

#include "framework/drafting/pattern.h"
#include "framework/elements/dimension_base.h"
#include "framework/elements/dimension_point.h"
#include "framework/elements/drafting_memos.h"
#include "framework/geometry/point.h"
#include "host/annotation_records.h"

namespace Archi_frame {

class Archi_dimension
    : public drafting_element<Archi_dimension, Archi_dimension_base, host::dimension::copied_size,
                              Archi_dimension_memo> {
 public:
  // A new chain with the host's default dimension settings.
  Archi_dimension();
  Archi_dimension(const host::element_record& record, Archi_drawing* drawing,
                  const host::neig_record* neig);
  // The points, not the loaded flag: a stored copy reads its points again.
  Archi_dimension(const Archi_dimension& other);
  ~Archi_dimension() override;

  // The record and header from the host; the points are read again on next use.
  bool reload() override { return reload_unloaded(); }
  bool uses_pen(const Archi_attribute& a) override;
  bool uses_font(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  void replace_font(const Archi_attribute& a) override;

  virtual void set_font(const Archi_attribute& a);
  virtual void set_pen_1(const Archi_attribute& a);
  virtual void set_pen_2(const Archi_attribute& a);
  virtual void set_pen_3(const Archi_attribute& a);

  // A new point at the plan point (x, y), with the chain's values at 256, 264 and 268.
  bool add_point(const Archi_point& point);
  // A new point with the other's element reference and both coordinates, and the chain's values.
  bool add_point(const Archi_dimension_point& point);
  // In order; the first failure ends it, the points added before it stay.
  bool add_points(const std::vector<Archi_point>& points);
  bool add_points(const std::vector<Archi_dimension_point>& points);
  bool set_points(const std::vector<Archi_point>& points);
  bool set_points(const std::vector<Archi_dimension_point>& points);
  // The chain becomes the dimension tool's default settings; header and copy stay as they are.
  bool store_as_defaults(Archi_drawing* drawing);

 private:
  memo_protocol protocol() override;
  // The chain's own values into a point with the coordinates and reference already set.
  bool append(Archi_dimension_point point);
};

// Each point in order through `add`; the first false ends it and the points before it stay.
template <class P, class Add>
bool add_in_order(const std::vector<P>& points, Add add) {
  for (const P& p : points)
    if (!add(p)) return false;
  return true;
}

// A plain dimension record: Pens lists its pen fields, in their test order.
template <class Derived, std::size_t N, class... Pens>
class Archi_plain_dimension : public drafting_element<Derived, Archi_dimension_base, N> {
  using pattern = drafting_element<Derived, Archi_dimension_base, N>;

 public:
  bool uses_pen(const Archi_attribute& a) override { return this->template uses<Pens...>(a); }
  void replace_pen(const Archi_attribute& a) override { this->template put<Pens...>(a); }
  Archi_plain_dimension(const host::element_record& record, Archi_drawing* drawing,
                        const host::neig_record* neig)
      : pattern(record, drawing, neig) {}

 protected:
  explicit Archi_plain_dimension(uint32_t type) : pattern(type, type_defaults::none) {}
  Archi_plain_dimension(const Archi_plain_dimension&) = default;
};

class Archi_dimension_radial
    : public Archi_plain_dimension<Archi_dimension_radial, host::radial_dimension::copied_size,
                                   host::radial_dimension::pen_1, host::radial_dimension::pen_2,
                                   host::radial_dimension::pen_3> {
 public:
  Archi_dimension_radial() : Archi_plain_dimension(host::radial_dimension::type) {}
  using Archi_plain_dimension::Archi_plain_dimension;
  virtual void set_pen_1(const Archi_attribute& a) { put<host::radial_dimension::pen_1>(a); }
  virtual void set_pen_2(const Archi_attribute& a) { put<host::radial_dimension::pen_2>(a); }
  virtual void set_pen_3(const Archi_attribute& a) { put<host::radial_dimension::pen_3>(a); }
};

class Archi_dimension_level
    : public Archi_plain_dimension<Archi_dimension_level, host::level_dimension::copied_size,
                                   host::level_dimension::pen_1, host::level_dimension::pen_2> {
 public:
  Archi_dimension_level() : Archi_plain_dimension(host::level_dimension::type) {}
  using Archi_plain_dimension::Archi_plain_dimension;
  virtual void set_pen_1(const Archi_attribute& a) { put<host::level_dimension::pen_1>(a); }
  virtual void set_pen_2(const Archi_attribute& a) { put<host::level_dimension::pen_2>(a); }
};

class Archi_dimension_angle
    : public Archi_plain_dimension<Archi_dimension_angle, host::angle_dimension::copied_size,
                                   host::angle_dimension::pen_1, host::angle_dimension::pen_2,
                                   host::angle_dimension::pen_3> {
 public:
  Archi_dimension_angle() : Archi_plain_dimension(host::angle_dimension::type) {}
  using Archi_plain_dimension::Archi_plain_dimension;
  virtual void set_pen_1(const Archi_attribute& a) { put<host::angle_dimension::pen_1>(a); }
  virtual void set_pen_2(const Archi_attribute& a) { put<host::angle_dimension::pen_2>(a); }
  virtual void set_pen_3(const Archi_attribute& a) { put<host::angle_dimension::pen_3>(a); }
};

}  // namespace Archi_frame
