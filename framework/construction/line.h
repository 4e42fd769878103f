// A host 2-D line (element type 19): a straight drafting line between two plan points with two
// pens and a line type. It has no memo.
#pragma once
#include <cstdint>
#include <string>

#include "framework/elements/dimension_point.h"
#include "framework/elements/element.h"
#include "host/drafting_records.h"

namespace Archi_frame {

class Archi_line : public Archi_element {
 public:
  using line_record = host::record<host::line::copied_size>;

  // A new line with the host's default line settings.
  Archi_line();
  Archi_line(const host::element_record& record, Archi_drawing* drawing,
             const host::neig_record* neig);
  Archi_line(const Archi_line& other) = default;
  ~Archi_line() override;

  // The element factory's creator of type 19; null only when the allocation fails.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);
  static Archi_line* from_element(Archi_element* element);

  bool store(const host::element_record* source, host::element_memo_record* memo) override;
  bool create(Archi_drawing* drawing) override;
  bool reload() override;
  int16_t get_line_type_index() override;
  // The project's cached line type at the line's index (the cache keeps it), or null.
  Archi_attribute* line_type();
  // Its name; empty when the index names no line type.
  std::string line_type_name();
  bool get_length(double& length) override;
  // The midpoint; the point's z stays.
  bool get_position(Archi_point& position) override;
  bool uses_pen(const Archi_attribute& attribute) override;
  bool uses_line_type(const Archi_attribute& attribute) override;
  void replace_pen(const Archi_attribute& attribute) override;
  void replace_line_type(const Archi_attribute& attribute) override;
  virtual void set_line_type(const Archi_attribute& attribute);
  virtual void set_pen_1(const Archi_attribute& attribute);
  virtual void set_pen_2(const Archi_attribute& attribute);

  // The coordinate of point k of the line from the host's neig-to-coordinate query.
  bool neig_point(uint32_t k, Archi_dimension_point& out);

  const line_record& record() const { return record_; }
  Archi_point begin() const;
  Archi_point end() const;

 private:
  line_record record_;
};

}  // namespace Archi_frame
