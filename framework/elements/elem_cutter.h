// A cutter that splits one element into pieces on either side of a cutting line: an element
// whose shape can be cut hands one out. Side codes: 1 and 2 the two sides, 0 on the line. The
// cutting line tells sides, finds where it meets the contours to be cut and continues a piece
// along itself; the cutter owns what it computes, never the line.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/point.h"

namespace Archi_frame {

class Archi_element;
class Archi_path_point;
class Archi_polygon;

// A place on a contour or on the cutting line. On a contour: the source polygon, its edge (from
// vertex edge to vertex edge + 1, cyclic), an ordering number and the offset along the edge
// (-1.0 before its start). On the line only the ordinal and offset mean anything to the cutter.
struct Archi_cut_position {
  uint32_t polygon = 0;
  uint32_t edge = 0;
  int32_t ordinal = 0;
  double offset = 0.0;
};

// One place where the cutting line meets a source contour; made by the line, owned by the
// cutter. A crossing whose kind is the opposite of the side being built takes no part in it.
struct Archi_cut_crossing {
  Archi_cut_position contour;
  Archi_cut_position line;
  Archi_point point;
  int32_t kind = 0;
  bool used = false;
};

class Archi_cutting_line {
 public:
  virtual ~Archi_cutting_line() = default;
  // 0 on the line, otherwise 1 or 2.
  virtual int32_t side_of_point(const Archi_path_point& point) = 0;
  // Appends one new crossing for every place where the line meets a source's contour.
  virtual void find_crossings(const std::vector<std::unique_ptr<Archi_polygon>>& sources,
                              std::vector<std::unique_ptr<Archi_cut_crossing>>& crossings) = 0;
  // Continues the piece's outer contour along the line from one line position towards the
  // other, for the side; the crossing points themselves are the cutter's to add.
  virtual void trace(Archi_polygon& piece, const Archi_cut_position& from,
                     const Archi_cut_position& to, int32_t side) = 0;
};

class Archi_elem_cutter {
 public:
  Archi_elem_cutter() = default;
  Archi_elem_cutter(const Archi_elem_cutter&) = delete;
  Archi_elem_cutter& operator=(const Archi_elem_cutter&) = delete;
  virtual ~Archi_elem_cutter() = default;

  // Not owned.
  virtual void set_cutting_element(Archi_cutting_line* line) { line_ = line; }
  virtual bool set_source(Archi_element* element) = 0;
  // A new element the caller owns, or null.
  virtual Archi_element* get_piece(int32_t side, uint32_t j) = 0;
  virtual uint32_t piece_count(int32_t side) = 0;
  virtual void reset() = 0;

  Archi_cutting_line* cutting_line() const { return line_; }
  bool is_computed() const { return computed_; }

 protected:
  void set_computed(bool computed) { computed_ = computed; }

 private:
  Archi_cutting_line* line_ = nullptr;
  bool computed_ = false;
};

}  // namespace Archi_frame
