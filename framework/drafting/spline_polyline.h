// The host's open drafting lines: a spline (type 23), whose control points are the host's own
// memo data and never held here, and a polyline (type 20), whose path is its memo data.
#pragma once
#include <string>

#include "framework/drafting/pattern.h"
#include "framework/elements/drafting_memos.h"
#include "host/shape_records.h"

namespace Archi_frame {

// Every write of a spline carries the host's memo of the stored element (an empty one when the
// header says it has none): the spline fills none of its own.
class Archi_spline : public drafting_element<Archi_spline, Archi_element, host::spline::copied_size,
                                             Archi_spline_memo> {
 public:
  // The type alone: no defaults are read.
  Archi_spline();
  Archi_spline(const host::element_record& record, Archi_drawing* drawing,
               const host::neig_record* neig);
  Archi_spline(const Archi_spline& other);
  ~Archi_spline() override;

  int16_t get_line_type_index() override;
  std::string get_id_string() override { return id_text<host::spline::id_offset>(); }
  void set_id_string(const std::string& id) override { put_id_text<host::spline::id_offset>(id); }
  bool uses_pen(const Archi_attribute& a) override;
  bool uses_line_type(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  void replace_line_type(const Archi_attribute& a) override;

  virtual void set_line_type(const Archi_attribute& a);
  // The pen at 118.
  virtual void set_pen_1(const Archi_attribute& a);
  // The pen at 104.
  virtual void set_pen_2(const Archi_attribute& a);

 private:
  memo_protocol protocol() override;
};

class Archi_polyline : public drafting_element<Archi_polyline, Archi_element,
                                               host::polyline::copied_size, Archi_polyline_memo> {
 public:
  // A new polyline with the host's default settings.
  Archi_polyline();
  Archi_polyline(const host::element_record& record, Archi_drawing* drawing,
                 const host::neig_record* neig);
  // The record and the path; the path counts as not loaded.
  Archi_polyline(const Archi_polyline& other);
  ~Archi_polyline() override;

  // The record and header from the host; the path is read again on next use.
  bool reload() override { return reload_unloaded(); }
  int16_t get_line_type_index() override;
  // The centre of the path's box; false when the memo gives no path.
  bool get_position(Archi_point& position) override;
  std::string get_id_string() override { return id_text<host::polyline::id_offset>(); }
  void set_id_string(const std::string& id) override { put_id_text<host::polyline::id_offset>(id); }
  // The layer only: a polyline's line type is no attribute it is said to use.
  bool uses_attribute(const Archi_attribute* attribute) override;
  void replace_attribute(const Archi_attribute* attribute) override;

  // The project's cached line type at the polyline's index (the cache keeps it), or null.
  Archi_attribute* line_type();
  // Its name; empty when the index names no line type.
  std::string line_type_name();

 private:
  memo_protocol protocol() override;
};

}  // namespace Archi_frame
