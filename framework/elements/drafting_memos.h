// The memo mixins of the drafting and view elements: the cut line of section and elevation
// markers, the text of texts and labels, the path of polylines, the points of linear dimensions,
// and the spline's and group's mixins, which hold nothing. Each offers the test, reader and
// writer its element class combines through the memo protocol.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/elements/dimension_point.h"
#include "framework/elements/memo.h"
#include "framework/geometry/path.h"
#include "host/outline_records.h"

namespace Archi_frame {

// The plan line of a section or elevation marker: open, its points at z 0.
class Archi_cutplane_memo : public virtual Archi_memo {
 public:
  Archi_cutplane_memo();
  Archi_cutplane_memo(const Archi_cutplane_memo& other);
  Archi_cutplane_memo& operator=(const Archi_cutplane_memo& other);
  ~Archi_cutplane_memo() override;

  bool has_path() const { return path_.point_count() > 0; }
  // The cut line after memo_load; null when that fails. The memo keeps it.
  Archi_path* get_path();
  // A copy of a path with a point, after memo_load; an empty path changes nothing.
  void set_path(const Archi_path& path);
  // Empties the cut line and clears the loaded flag: the next access reads the host again.
  void clear_path();
  const Archi_path& held_path() const { return path_; }

  // `count` points from the block the memo's cut-line pointer gives. False, with the line
  // kept, for a count below 1, no block or a block smaller than the count needs.
  bool read_path(uint16_t count, const host::element_memo_record& memo);
  // The count and a new handle of the points from element 0 in the memo's coordinate part;
  // false without a point or when the host gives no storage.
  bool write_path(uint16_t& count, host::element_memo_record& memo);

 private:
  Archi_path path_;
};

// The narrow text of a text block or label.
class Archi_text_memo : public virtual Archi_memo {
 public:
  Archi_text_memo();
  Archi_text_memo(const Archi_text_memo& other);
  Archi_text_memo& operator=(const Archi_text_memo&) = delete;
  ~Archi_text_memo() override;

  bool has_text() const { return !text_.empty(); }
  // The text after memo_load; null when that fails.
  std::string* get_text();
  // A text that is not empty, after memo_load; an empty one changes nothing.
  void set_text(const std::string& text);
  const std::string& held_text() const { return text_; }

  // The text handle's bytes up to its first zero (its whole size without one; empty without a
  // handle); then the memo is released, so its owner's own release frees nothing more.
  bool read_text(host::element_memo_record& memo);
  // Zeroes the whole memo, then a new handle of the text and its zero.
  bool write_text(host::element_memo_record& memo);

 private:
  std::string text_;
};

// A spline's memo data is never held: its element class always writes the host's own memo.
class Archi_spline_memo : public virtual Archi_memo {
 public:
  bool has_spline() const { return false; }
  bool read_spline(const host::element_memo_record&) { return false; }
  bool write_spline(host::element_memo_record&) { return false; }
};

// The vertices of a polyline with their edge sweeps and its closed flag.
class Archi_polyline_memo : public virtual Archi_memo {
 public:
  Archi_polyline_memo();
  Archi_polyline_memo(const Archi_polyline_memo& other);
  Archi_polyline_memo& operator=(const Archi_polyline_memo& other);
  ~Archi_polyline_memo() override;

  bool has_path() const { return path_.point_count() > 0; }
  Archi_path* get_path();
  void set_path(const Archi_path& path);
  const Archi_path& held_path() const { return path_; }

  // The path from the memo's arrays as the counts describe them; repeated end coordinates are
  // dropped and the shortened count written back into the counts. False, with the path kept,
  // when the counts describe none or a part is smaller than they need.
  bool read_path(host::polygon_counts_record& counts, const host::element_memo_record& memo);
  // One contour (a closed path repeats its first point) into the counts and new handles.
  bool write_path(host::polygon_counts_record& counts, host::element_memo_record& memo,
                  bool with_ids, bool with_z);

 private:
  Archi_path path_;
};

// A group never holds memo data: its element class always writes the host's own memo.
class Archi_group_memo : public virtual Archi_memo {
 public:
  bool has_group() const { return false; }
  bool read_group(const host::element_memo_record&) { return false; }
  bool write_group(host::element_memo_record&) { return true; }
};

// The points of a linear dimension, each a whole host dimension-point record.
class Archi_dimension_memo : public virtual Archi_memo {
 public:
  Archi_dimension_memo();
  Archi_dimension_memo(const Archi_dimension_memo& other);
  Archi_dimension_memo& operator=(const Archi_dimension_memo&) = delete;
  ~Archi_dimension_memo() override;

  bool has_points() const { return !points_.empty(); }
  int32_t point_count() const { return int32_t(points_.size()); }
  // Loads first when not loaded, appends a copy and counts as loaded whatever the load said.
  bool add_point(const Archi_dimension_point& point);
  bool remove_point(int32_t index);
  // The point after memo_load; one shared empty point when that fails or past either end.
  Archi_dimension_point& point(int32_t index);
  void clear_points() { points_.clear(); }

  // `count` whole records of the memo's dimension-point part (all it holds for 0); true.
  bool read_points(const host::element_memo_record& memo, uint32_t count);
  // After memo_load: the count and a new handle of the points' records.
  bool write_points(host::element_memo_record& memo, uint32_t& count);

 private:
  std::vector<Archi_dimension_point> points_;
};

}  // namespace Archi_frame
