// Worksheet markers (element type 35) and detail markers (32): twins with one layout, a boundary
// polygon, a pen and a line type, that open a view database of their own and can be created with
// a marker object in one host call. The boundary is their memo data; it goes to the host only
// when the boundary's coordinate count is at least 1.
#pragma once
#include <cstdint>

#include "framework/drafting/pattern.h"
#include "framework/elements/polygon_memo.h"
#include "host/env_records.h"
#include "host/view_records.h"

namespace Archi_frame {

class Archi_object;

template <class Derived, uint32_t Type, int32_t Kind>
class Archi_view_marker
    : public drafting_element<Derived, Archi_element, host::view_marker::copied_size,
                              Archi_polygon_memo> {
  using pattern =
      drafting_element<Derived, Archi_element, host::view_marker::copied_size, Archi_polygon_memo>;

 public:
  static constexpr uint32_t type = Type;

  bool store(const host::element_record* source, host::element_memo_record* memo) override;
  bool create(Archi_drawing* drawing) override;
  bool uses_pen(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  bool uses_line_type(const Archi_attribute& a) override;
  void replace_line_type(const Archi_attribute& a) override;

  virtual void set_line_type(const Archi_attribute& a);
  virtual void set_pen(const Archi_attribute& a);

  // The view's kind (12 or 3) with the view reference at 8.
  host::database_info_record get_database_info() const;
  // The record names the marker's view: the parts at 10 and 12 match the reference's.
  bool shows_database(const host::database_info_record& info) const;
  // The element and the marker object, created in one host call.
  bool create_with_marker(Archi_drawing* drawing, Archi_object& marker);

 protected:
  Archi_view_marker();
  Archi_view_marker(const host::element_record& record, Archi_drawing* drawing,
                    const host::neig_record* neig);
  // The record, not the boundary: a stored copy reads it again.
  Archi_view_marker(const Archi_view_marker& other);
  ~Archi_view_marker() override;

 private:
  memo_protocol protocol() override;
  host::polygon_counts_record counts() const;
  // The memo when the boundary has a coordinate, else none.
  host::element_memo_record* sent(host::element_memo_record* memo) const;
};

class Archi_worksheet : public Archi_view_marker<Archi_worksheet, host::view_marker::worksheet_type,
                                                 host::database_view::worksheet> {
 public:
  Archi_worksheet();
  Archi_worksheet(const host::element_record& record, Archi_drawing* drawing,
                  const host::neig_record* neig);
  Archi_worksheet(const Archi_worksheet& other);
  ~Archi_worksheet() override;
};

class Archi_detail : public Archi_view_marker<Archi_detail, host::view_marker::detail_type,
                                              host::database_view::detail> {
 public:
  Archi_detail();
  Archi_detail(const host::element_record& record, Archi_drawing* drawing,
               const host::neig_record* neig);
  Archi_detail(const Archi_detail& other);
  ~Archi_detail() override;
};

}  // namespace Archi_frame
