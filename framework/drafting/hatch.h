// A host fill element (type 18): a filled outline with holes and arcs, drawn with a fill or a
// composite (stored negative in one structure field), four pens and a line type. It answers its
// measures from the outline and hands out a cutter that splits it into new hatches.
#pragma once
#include <string>

#include "framework/drafting/cutter.h"
#include "framework/drafting/pattern.h"
#include "framework/elements/dimension_point.h"
#include "framework/elements/polygon_memo.h"
#include "host/shape_records.h"

namespace Archi_frame {

class Archi_hatch : public drafting_element<Archi_hatch, Archi_element, host::hatch::copied_size,
                                            Archi_polygon_memo> {
 public:
  // A new hatch with the host's default fill settings.
  Archi_hatch();
  Archi_hatch(const host::element_record& record, Archi_drawing* drawing,
              const host::neig_record* neig);
  // The record, header, drawing, neig and outline; the outline counts as not loaded.
  Archi_hatch(const Archi_hatch& other);
  ~Archi_hatch() override;

  // The record and header from the host; the outline is read again on next use.
  bool reload() override { return reload_unloaded(); }
  // The fill, or the composite of a negative structure field, from the project's cache.
  Archi_attribute* get_fill(uint32_t part) override;
  int16_t get_fill_index(uint32_t part) override;
  int16_t get_line_type_index() override;
  // Appends a copy of the outline when there is one; true either way.
  bool get_outline(Archi_poly_collection& outline) override;
  // From the outline's box; false without an outline.
  bool get_length(double& length) override;
  bool get_width(double& width) override;
  bool get_position(Archi_point& position) override;
  std::string get_id_string() override { return id_text<host::hatch::id_offset>(); }
  void set_id_string(const std::string& id) override { put_id_text<host::hatch::id_offset>(id); }
  std::unique_ptr<Archi_elem_cutter> make_cutter() override;
  bool uses_pen(const Archi_attribute& a) override;
  bool uses_line_type(const Archi_attribute& a) override;
  bool uses_fill(const Archi_attribute& a) override;
  bool uses_composite(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  void replace_line_type(const Archi_attribute& a) override;
  void replace_fill(const Archi_attribute& a) override;
  void replace_composite(const Archi_attribute& a) override;

  virtual void set_line_type(const Archi_attribute& a);
  virtual void set_pen_1(const Archi_attribute& a);
  virtual void set_pen_2(const Archi_attribute& a);
  virtual void set_fill(const Archi_attribute& a);
  virtual void set_composite(const Archi_attribute& a);
  virtual void set_pen_3(const Archi_attribute& a);
  virtual void set_pen_4(const Archi_attribute& a);

  // The name of get_fill's attribute; empty when there is none.
  std::string fill_name();
  bool uses_default_direction() const;
  // The plan unit vector of the fill: (1, 0, 0) by default, else (-d, c) scaled to length 1;
  // (c, d) = (0, 0) has no direction and gives the default.
  Archi_point fill_direction() const;
  // Outline vertex i (from 1) as the host names it for dimensions; false, out unchanged, when
  // the host refuses the query.
  bool dimension_point(uint32_t i, Archi_dimension_point& out);

 private:
  friend class Archi_hatch_cutter;
  // What a copy holds but the outline, which a piece replaces at once: a cut into many pieces
  // copies the source's outline into none of them.
  Archi_hatch* copy_without_outline() const;
  memo_protocol protocol() override;
  host::polygon_counts_record counts() const;
};

// Splits hatches along a cutting line into new hatches, each the source's copy with one piece
// as its outline and no host identity.
class Archi_hatch_cutter : public Archi_poly_cutter {
 public:
  // Adds the hatch's contours to the sources; false for no hatch or no outline.
  bool set_source(Archi_element* element) override;
  Archi_element* get_piece(int32_t side, uint32_t j) override;
  uint32_t piece_count(int32_t side) override { return count(side); }
  // A new hatch the caller owns; null without a source hatch or polygon, or when the
  // allocation fails.
  Archi_hatch* make_piece(const Archi_polygon* piece);

 private:
  Archi_hatch* source_ = nullptr;  // not owned
};

}  // namespace Archi_frame
