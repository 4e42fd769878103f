// Full circles and ellipses (host type 22) and circular and elliptic arcs (type 21): one type
// each in the host, told apart by the axis ratio (exactly 1.0 round, anything else, NaN
// included, elliptic). They keep no memo data. The host never changes one in place: a store
// creates the element anew and deletes the old one.
#pragma once
#include <string>

#include "framework/drafting/pattern.h"
#include "host/shape_records.h"

namespace Archi_frame {

class Archi_circle
    : public drafting_element<Archi_circle, Archi_element, host::circle::copied_size> {
 public:
  // The host's defaults of type 22, with centre, radius and 192 at 0 and ratio 1.0.
  Archi_circle();
  // Type 22 without defaults: the centre, the radius, 0 at 192 and ratio 1.0.
  Archi_circle(const Archi_point& centre, double radius);
  Archi_circle(const host::element_record& record, Archi_drawing* drawing,
               const host::neig_record* neig);
  Archi_circle(const Archi_circle& other) = default;
  ~Archi_circle() override;

  // An Archi_circle for ratio 1.0 exactly, else an Archi_ellipse; null when the allocation fails.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);

  int16_t get_line_type_index() override;
  // Twice the radius; true.
  bool get_length(double& length) override;
  bool get_width(double& width) override;
  // The centre at z 0; true.
  bool get_position(Archi_point& position) override;
  std::string get_id_string() override { return id_text<host::circle::id_offset>(); }
  void set_id_string(const std::string& id) override { put_id_text<host::circle::id_offset>(id); }
  bool uses_pen(const Archi_attribute& a) override;
  bool uses_line_type(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  void replace_line_type(const Archi_attribute& a) override;

  virtual void set_line_type(const Archi_attribute& a);
  virtual void set_pen(const Archi_attribute& a);

  // Neither marks the element modified.
  void set_radius(double radius);
  void set_centre(const Archi_point& centre);

 protected:
  // The type alone, no defaults: the subclass's type constructor.
  explicit Archi_circle(type_defaults defaults);
};

class Archi_ellipse : public Archi_circle {
 public:
  Archi_ellipse();
  Archi_ellipse(const host::element_record& record, Archi_drawing* drawing,
                const host::neig_record* neig);
  Archi_ellipse(const Archi_ellipse& other) = default;
  ~Archi_ellipse() override;

  static Archi_ellipse* from_element(Archi_element* e) { return dynamic_cast<Archi_ellipse*>(e); }
  // Twice the radius over the ratio; true.
  bool get_width(double& width) override;
};

class Archi_arc
    : public drafting_element<Archi_arc, Archi_element, host::arc_element::copied_size> {
 public:
  // The host's defaults of type 21.
  Archi_arc();
  // The defaults, then the description's line type, centre, radius, ratio and the fields the
  // host reads at 128, 208, 224, 232 and 241.
  explicit Archi_arc(const host::arc_description_record& description);
  Archi_arc(const host::element_record& record, Archi_drawing* drawing,
            const host::neig_record* neig);
  Archi_arc(const Archi_arc& other) = default;
  ~Archi_arc() override;

  // An Archi_arc for ratio 1.0 exactly, else an Archi_ellipse_arc; null when the allocation
  // fails.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);

  int16_t get_line_type_index() override;
  bool get_length(double& length) override;
  bool get_width(double& width) override;
  bool get_position(Archi_point& position) override;
  std::string get_id_string() override { return id_text<host::arc_element::id_offset>(); }
  void set_id_string(const std::string& id) override {
    put_id_text<host::arc_element::id_offset>(id);
  }
  bool uses_pen(const Archi_attribute& a) override;
  bool uses_line_type(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  void replace_line_type(const Archi_attribute& a) override;

  virtual void set_line_type(const Archi_attribute& a);
  // The pen at 118.
  virtual void set_pen_1(const Archi_attribute& a);
  // The pen at 104.
  virtual void set_pen_2(const Archi_attribute& a);

 protected:
  explicit Archi_arc(type_defaults defaults);
};

class Archi_ellipse_arc : public Archi_arc {
 public:
  Archi_ellipse_arc();
  explicit Archi_ellipse_arc(const host::arc_description_record& description);
  Archi_ellipse_arc(const host::element_record& record, Archi_drawing* drawing,
                    const host::neig_record* neig);
  Archi_ellipse_arc(const Archi_ellipse_arc& other) = default;
  ~Archi_ellipse_arc() override;

  static Archi_ellipse_arc* from_element(Archi_element* e) {
    return dynamic_cast<Archi_ellipse_arc*>(e);
  }
  bool get_width(double& width) override;
};

}  // namespace Archi_frame
