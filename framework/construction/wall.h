// A host wall (element type 1): a byte copy of the leading 408 bytes of its record and its
// gables. The class of straight walls and the base of the trapezoid and polygon walls
// (wall_kinds.h); the geometry read from the record is in wall_geometry.cpp, the duplication
// in the host with the wall's doors and windows in wall_duplicate.cpp.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/elements/gable_memo.h"
#include "framework/elements/memo.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/segment.h"
#include "host/wall_records.h"

namespace Archi_frame {

class Archi_wall : public Archi_element, public Archi_gable_memo {
 public:
  using wall_record = host::record<host::wall::copied_size>;

  // A new wall with the host's default wall settings (all zero but the type without them).
  Archi_wall();
  // A wall of the type whose record stays zero until the caller sets it.
  explicit Archi_wall(uint32_t type);
  Archi_wall(const host::element_record& record, Archi_drawing* drawing,
             const host::neig_record* neig);
  // The element and the record; the copy reads its gables from the host on demand.
  Archi_wall(const Archi_wall& other);
  Archi_wall& operator=(const Archi_wall&) = delete;
  ~Archi_wall() override;

  // The element factory's creator of type 1: the class of the record's wall kind; null for
  // another type, an unknown kind or a failed allocation.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);
  // Any of the three wall classes, else null.
  static Archi_wall* from_element(Archi_element* element);

  // ---- Record fields
  double thickness() const { return record_.get<host::wall::thickness>(); }
  double end_thickness() const { return record_.get<host::wall::end_thickness>(); }
  int32_t ref_line_location() const { return record_.get<host::wall::ref_line_location>(); }
  double height() const { return record_.get<host::wall::height>(); }
  double base_level() const { return record_.get<host::wall::base_level>(); }
  bool has_doors() const { return record_.get<host::wall::has_doors>() != 0; }
  bool has_windows() const { return record_.get<host::wall::has_windows>() != 0; }
  void set_has_doors(bool on) { record_.set<host::wall::has_doors>(on ? 1 : 0); }
  void set_has_windows(bool on) { record_.set<host::wall::has_windows>(on ? 1 : 0); }
  // Not marked modified.
  void set_height(double height) { record_.set<host::wall::height>(height); }
  // Raw values, then marked modified.
  void put_fill_index(int16_t value);
  void put_thickness(double value);
  void put_end_thickness(double value);
  void put_offset(double value);
  void put_material_1(int16_t value);
  void put_material_2(int16_t value);
  void put_material_3(int16_t value);

  // ---- Memo: the gables (the polygon wall adds its outline).
  bool memo_load() override { return protocol().load(); }
  bool memo_reload() override { return protocol().reload(); }
  bool memo_read() override { return protocol().read(); }
  bool memo_fill(host::element_memo_record& memo) override { return protocol().fill(memo); }

  // ---- Element operations
  bool store(const host::element_record* source, host::element_memo_record* memo) override;
  bool create(Archi_drawing* drawing) override;
  // The record and header from the host; the memo data is read again on the next use.
  bool reload() override;
  // The structure from the project's attribute cache (which keeps it): a composite when the
  // field is negative, else a fill; null when the cache has none. The part is not used.
  Archi_attribute* get_fill(uint32_t part) override;
  int16_t get_fill_index(uint32_t part) override;
  // The chord of the reference line.
  bool get_length(double& length) override;
  bool get_width(double& width) override;
  bool get_height(double& height) override;
  bool get_bounds(Archi_rect& bounds) override;
  // The midpoint of the reference line; z stays.
  bool get_position(Archi_point& position) override;
  std::string get_id_string() override;
  // The first 15 characters, terminated; the field's last byte 0.
  void set_id_string(const std::string& id) override;
  bool uses_pen(const Archi_attribute& attribute) override;
  bool uses_material(const Archi_attribute& attribute) override;
  bool uses_line_type(const Archi_attribute& attribute) override;
  bool uses_fill(const Archi_attribute& attribute) override;
  bool uses_composite(const Archi_attribute& attribute) override;
  void replace_pen(const Archi_attribute& attribute) override;
  void replace_material(const Archi_attribute& attribute) override;
  void replace_line_type(const Archi_attribute& attribute) override;
  void replace_fill(const Archi_attribute& attribute) override;
  void replace_composite(const Archi_attribute& attribute) override;

  // ---- The wall's own virtual operations
  // A new host wall like this one beginning at the point, with copies of the doors and windows;
  // a plain wall the caller owns, or null.
  virtual Archi_wall* duplicate_at(const Archi_point& p);
  // The offset at the wall's end: the record's offset (a trapezoid wall its end offset). Called
  // as Archi_wall::get_offset it is the begin offset of every kind.
  virtual double get_offset() const;
  // Each writes the attribute's index x sign into its one field, then marks the wall modified;
  // fill and composite share the structure field.
  virtual void set_fill(const Archi_attribute& attribute);
  virtual void set_composite(const Archi_attribute& attribute);
  virtual void set_line_type(const Archi_attribute& attribute);
  virtual void set_material_1(const Archi_attribute& attribute);
  virtual void set_material_2(const Archi_attribute& attribute);
  virtual void set_material_3(const Archi_attribute& attribute);
  virtual void set_pen_1(const Archi_attribute& attribute);
  virtual void set_pen_2(const Archi_attribute& attribute);
  virtual void set_pen_3(const Archi_attribute& attribute);
  virtual void set_pen_4(const Archi_attribute& attribute);

  // ---- Duplication (wall_duplicate.cpp)
  // A new host wall in the same place, optionally with copies of the doors and windows; a plain
  // wall the caller owns, or null (a wall whose openings cannot be listed is erased again).
  Archi_wall* duplicate(bool with_openings);
  // Copies one door (type 5) or window (type 4) onto the wall.
  bool copy_opening_to(const host::guid& wall, const host::guid& opening, uint32_t type);
  // The name of the structure's attribute; empty without one.
  std::string fill_name();

  // ---- Geometry (wall_geometry.cpp)
  // The begin and end points at the base level.
  Archi_point start_point() const;
  Archi_point end_point() const;
  // The coordinate (x, y) and the base level (z).
  void set_start_point(const Archi_point& p);
  void set_end_point(const Archi_point& p);
  // The counter-clockwise direction in [0, 2 pi); Bad_line for a wall of no length.
  double angle() const;
  // At z 0, with the record's arc angle.
  Archi_arc_edge reference_line() const;
  Archi_segment reference_segment() const;
  // Signed unless absolute; 0 for a straight wall.
  double radius(bool absolute) const;
  Archi_point direction() const;
  // The right-hand side of the reference line.
  Archi_point reference_normal() const;
  // Towards the wall body: negated for location codes 0 and 3.
  Archi_point side_normal() const;
  Archi_point first_face_normal() const;
  Archi_point second_face_normal() const;
  // The host's plan outline in one contour of straight edges (duplicates dropped), the caller
  // owns it; null when the host refuses or no vertex comes.
  std::unique_ptr<Archi_polygon> plan_polygon() const;
  // The side of the outline across from the reference line, in its direction; false unless
  // the outline has exactly two vertices besides the line's ends.
  bool opposite_side(Archi_segment& side) const;
  // Within dx beyond either end and dy on either side of the reference line (6 digits).
  bool contains_point(const Archi_point& p, double dx, double dy) const;
  // From the reference line to the middle of the body (or of its core); throws
  // Archi_missing_attribute when the core's composite is missing.
  Archi_point centre_vector(bool core) const;
  bool centre_line(Archi_segment& line, bool core) const;
  bool centre_arc(Archi_arc_edge& arc, bool core);
  double core_thickness();

  // ---- Sections cut from the wall's 3D model (wall_sections.cpp)
  // The section in the vertical plane through the reference line, the openings' holes in it:
  // the collection emptied and refilled when the cut meets the model; false when the model is
  // not loaded, and when a chain of the cut did not close.
  bool get_outline(Archi_poly_collection& outline) override;
  // The same section merged into what the collection holds.
  bool cut_outline(Archi_poly_collection& outline);
  // The section through the centre line (of the core).
  bool centre_section(Archi_poly_collection& outline, bool core);
  // The first section polygon of a temporary copy of the wall with copies of its openings;
  // false when the copy cannot be made or cut. The copy is gone from the host afterwards.
  bool perimeter(Archi_polygon& out);
  // The outline, laid flat, of the plane halfway through the wall (or its core): one polygon per
  // body of a temporary wall whose one face lies on that plane. Empty when the temporary wall
  // cannot be made; throws without a fill, or with fewer than two materials, in the project
  // (and passes on a missing composite of the core). The temporary wall is gone afterwards.
  Archi_poly_collection centre_plan(bool core, bool clear_openings);

  const wall_record& record() const { return record_; }
  wall_record& record() { return record_; }

 protected:
  // The class's test, reader and writer of its memo data.
  virtual memo_protocol protocol();

  wall_record record_;

 private:
  // The distances from the reference line to the two faces of the body (or of its core) along
  // the side normal; false when the core's composite is missing.
  bool body_span(bool core, double& a, double& b) const;
};

}  // namespace Archi_frame
