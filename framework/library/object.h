// A placed library-part object (host element type 6): its part of the host record (pens, line type,
// material, fill, mirror flag, angle, level, size ratios, ID text, library index, position) over
// the library part's parameters. Writing an object writes record and parameters, reads the
// parameters back as the part's parameter script left them, and writes once more.
#pragma once
#include <cstdint>
#include <string>

#include "framework/elements/dimension_point.h"
#include "framework/geometry/point.h"
#include "framework/geometry/rect.h"
#include "framework/geometry/segment.h"
#include "framework/library/lib_part.h"
#include "host/object_records.h"

namespace Archi_frame {

class Archi_attribute;
class Archi_layer;

class Archi_object : public Archi_lib_part {
 public:
  using part_record = host::record<host::object::copied_size>;

  // A new object of the part: type 6, the part's library index, the rest zero.
  explicit Archi_object(const host::libpart_record& part);
  Archi_object(const host::element_record& record, Archi_drawing* drawing,
               const host::neig_record* neig);
  // Loaded when the memo's parameters read; its gables are not read, the memo stays the caller's.
  Archi_object(const host::element_record& record, const host::element_memo_record& memo,
               Archi_drawing* drawing);
  // Loaded as the other is, with clones of its parameters and no gables.
  Archi_object(const Archi_object& other);
  Archi_object& operator=(const Archi_object&) = delete;
  ~Archi_object() override;

  // The element factory's creator of type 6; null only when the allocation fails.
  static Archi_element* creator(const host::element_record& record, Archi_drawing* drawing,
                                const host::neig_record* neig);
  // Kind 4 of the library-part factory: the object tool's defaults placing the part, not
  // mirrored, angle 0; its parameters come on the first memo_load.
  static Archi_element* default_creator(const host::libpart_record& part, uint32_t variation);
  // The object tool's defaults with their parameters; null when the host refuses them.
  static Archi_object* create_default(uint32_t variation);
  static Archi_object* cast(Archi_element* element);

  // Change source and memo default to the record and one the object fills.
  bool store(const host::element_record* source, host::element_memo_record* memo) override;
  bool create(Archi_drawing* drawing) override;
  // The record and header from the host; parameters, gables and loaded flag stay.
  bool reload() override;

  // The selector is not used: the object has one fill field.
  Archi_attribute* get_fill(uint32_t part) override;
  int16_t get_fill_index(uint32_t part) override;
  bool uses_pen(const Archi_attribute& a) override;
  bool uses_material(const Archi_attribute& a) override;
  bool uses_line_type(const Archi_attribute& a) override;
  bool uses_fill(const Archi_attribute& a) override;
  bool uses_composite(const Archi_attribute& a) override;
  void replace_pen(const Archi_attribute& a) override;
  void replace_material(const Archi_attribute& a) override;
  void replace_line_type(const Archi_attribute& a) override;
  void replace_fill(const Archi_attribute& a) override;
  void replace_composite(const Archi_attribute& a) override;
  // x ratio x default A; y ratio x default B.
  bool get_length(double& length) override;
  bool get_width(double& width) override;
  // The length parameter "zzyzx"; false when there is none.
  bool get_height(double& height) override;
  // The plan midpoint of the position and the A end point; z stays the caller's.
  bool get_position(Archi_point& position) override;
  std::string get_id_string() override;
  // At most 15 characters.
  void set_id_string(const std::string& id) override;
  unsigned char* library_index_field() override;

  // One field each, then the modified flag.
  virtual void set_material_attr(const Archi_attribute& a);
  virtual void set_fill_attr(const Archi_attribute& a);
  virtual void set_composite_attr(const Archi_attribute& a);
  virtual void set_line_type_attr(const Archi_attribute& a);
  virtual void set_pen_attr(const Archi_attribute& a);
  virtual void set_pen2_attr(const Archi_attribute& a);
  virtual void set_pen3_attr(const Archi_attribute& a);
  virtual void set_pen4_attr(const Archi_attribute& a);

  // ---- Placement
  // (x, y, level).
  Archi_point get_position() const;
  void set_position(const Archi_point& position);
  double angle() const { return record_.get<host::object::angle>(); }
  void set_angle(double angle);
  bool is_mirrored() const { return record_.get<host::object::mirrored>() != 0; }
  void set_mirrored(bool mirrored);
  part_record get_record() const { return record_; }
  // The record and its header; the modified flag stays.
  void take_record(const part_record& record);
  // The level, with the level of the header's story added when asked.
  double absolute_level(bool with_story) const;
  // No definition, one of no object kind, or one whose details flag is set.
  bool has_absolute_size() const;
  // x ratio x (1.0 for a part of absolute size, else default A).
  double a_length() const;
  Archi_point a_end_point() const;
  Archi_segment a_side_segment() const;
  // The length parameter "zzyzx" at (0, 0), not grown; false when there is none.
  bool set_height(double height);

  // ---- Attributes
  // The layer of the byte at 125 from the project's cache (which owns it), or null.
  Archi_attribute* get_layer() const;
  void put_layer(const Archi_attribute* layer);
  // The layer of that name, created in the host when it has none; the caller owns it.
  static Archi_layer* find_or_create_layer(const std::string& name);

  // ---- Memo and writing
  // The memo the object fills, else the host's; zero when neither. The caller releases it.
  void get_memo(host::element_memo_record& memo);
  // The list's parameters in place of the loaded ones; the list stays the caller's.
  void take_parameters(HostHandle list);
  bool write_record(const host::element_record* source, host::element_memo_record* memo);
  bool create_record(Archi_drawing* drawing);
  bool change_full(Archi_drawing* drawing);
  bool store_as_tool_defaults(Archi_drawing* drawing);
  // The parameters become the library part's defaults, with the tool's defaults when asked.
  bool store_as_part_defaults(bool tool_defaults_too);
  // The other part's parameters and gables, when it places the same library part.
  bool copy_memo_from(Archi_lib_part& other);

  // ---- Hotspots, moving and interactive placement (object_placement.cpp)
  // Hotspot n (from 1) of the placed object in plan, as the host reports it; false, out
  // unchanged, when the host has none of that number.
  bool get_hotspot(int32_t n, Archi_dimension_point& out);
  // The extreme hotspot by a first key and, on an exactly equal first key, a second; limit 0
  // considers every hotspot, another value hotspots 1 to limit. False, out unchanged, when no
  // hotspot was read.
  bool hotspot_left_bottom(Archi_dimension_point& out, int32_t limit);
  bool hotspot_left_top(Archi_dimension_point& out, int32_t limit);
  bool hotspot_right_bottom(Archi_dimension_point& out, int32_t limit);
  bool hotspot_right_top(Archi_dimension_point& out, int32_t limit);
  bool hotspot_top_left(Archi_dimension_point& out, int32_t limit);
  bool hotspot_top_right(Archi_dimension_point& out, int32_t limit);
  bool hotspot_bottom_left(Archi_dimension_point& out, int32_t limit);
  bool hotspot_bottom_right(Archi_dimension_point& out, int32_t limit);
  // Nearest in plan (the earlier on a tie); by x then y distance, or y then x, at 5 digits.
  bool hotspot_nearest(const Archi_point& p, Archi_dimension_point& out, int32_t limit);
  bool hotspot_nearest_x(const Archi_point& p, Archi_dimension_point& out, int32_t limit);
  bool hotspot_nearest_y(const Archi_point& p, Archi_dimension_point& out, int32_t limit);
  // The box of hotspots 1 to count (the default box when none was read), and its centre at z 0.
  Archi_rect hotspot_bounds(int32_t count);
  Archi_point hotspot_centre(int32_t count);
  // Drags the placed object to the target in the host; the position follows when it moved.
  bool move_to(const Archi_point& target);

  // The host's object settings dialog, preset from the object io points to: with check, the
  // layer chosen is checked and the user asked about a missing, hidden, locked or
  // out-of-workspace one; with keep, the tool's defaults are put back afterwards. A new object
  // of the accepted settings, owned by the caller, with io replaced by a copy of it; null when
  // cancelled, refused or when the part chosen places no object.
  static Archi_object* edit_settings(Archi_object*& io, bool keep, uint32_t variation, bool check);
  // The alert of a layer of kind 0 missing, 1 hidden, 2 locked, 4 not in the workspace: true
  // for its third button; "Cancel" sets the code to 0x81060003.
  static bool layer_alert(int32_t& code, int32_t kind, const std::string& layer_name);
  // The object tool's defaults (variation 0) into the record and memo; the memo is the caller's
  // to release either way.
  static bool save_tool_defaults(host::element_record& record, host::element_memo_record& memo);
  static void restore_tool_defaults(const host::element_record& record,
                                    const host::element_memo_record& memo);

 private:
  // The memo a write takes when it is given none: filled, else the host's.
  bool write_memo(host::element_memo_record& memo);
  // Runs the write with the full record and such a memo, releases the memo, and with copy_back
  // takes the record's leading bytes back.
  template <class F>
  bool with_write_memo(bool copy_back, F write_op);
  host::element_record full_record() const;
  void take_back(const host::element_record& full);

  part_record record_;
};

}  // namespace Archi_frame
