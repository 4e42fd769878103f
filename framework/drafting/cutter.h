// The polygon work of every element cutter whose element is a polygon with holes: the sources
// (one contour each), the crossings with the cutting line in the crossing order, and the pieces
// of each side, all computed on demand and kept until the sources or the line change. A
// subclass for one element kind gives the sources and turns pieces back into elements.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/elements/elem_cutter.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rect.h"
#include "framework/geometry/rounded_point_index.h"

namespace Archi_frame {

// Offsets on the cutting line closer than this count as one place.
constexpr double cut_offset_band = 1e-6;

// Sorts crossings by line ordinal and offset; within one ordinal a run of neighbours whose
// offsets differ by less than the band is ordered by contour ordinal, then the greater kind,
// then offset. A strict order whatever the offsets (NaN included).
void sort_cut_crossings(std::vector<std::unique_ptr<Archi_cut_crossing>>& crossings);

class Archi_poly_cutter : public Archi_elem_cutter {
 public:
  using polygon_list = std::vector<std::unique_ptr<Archi_polygon>>;
  using crossing_list = std::vector<std::unique_ptr<Archi_cut_crossing>>;

  Archi_poly_cutter() = default;
  ~Archi_poly_cutter() override;

  // Drops the crossings and pieces, then takes the line.
  void set_cutting_element(Archi_cutting_line* line) override;
  // Drops the sources too.
  void reset() override;

  // One source per contour of the polygon: the outer contour without its holes, then each hole.
  void add_source(const Archi_polygon& polygon);
  // The list of side 1 or 2; null for any other code.
  polygon_list* pieces(int32_t side);
  // Computing the side first when its list is empty; 0 for a code other than 1 or 2.
  uint32_t count(int32_t side);
  // Kept by the cutter until the next clear or reset; null past the count or for a bad code.
  Archi_polygon* piece(int32_t side, uint32_t j);
  // Drops the crossings and pieces; the sources stay.
  void clear();
  // Builds the pieces of one side into the list; true when it holds one.
  bool cut(int32_t side, polygon_list& list);

  const polygon_list& sources() const { return sources_; }
  const crossing_list& crossings() const { return crossings_; }

 protected:
  // The steps of cut.
  void find_crossings();
  void sort_crossings() { sort_cut_crossings(crossings_); }
  // The next crossing after `from` in the side's scan that is unused and not of the skip kind;
  // -1 at the end of the list.
  int32_t next_crossing(int32_t from, int32_t side, int32_t skip_kind) const;
  void add_crossing(Archi_polygon& piece, Archi_cut_crossing& crossing);
  int32_t side_of(const Archi_polygon& polygon) const;
  // Walks the source contour forward from the position to the next unused crossing on it,
  // adding the vertices passed; -1 after one lap.
  int32_t follow_contour(Archi_polygon& piece, Archi_cut_position position, int32_t side);
  // The unused crossing on the position's edge nearest beyond its offset (first in the side's
  // scan among equals); -1 for none.
  virtual int32_t next_on_edge(const Archi_cut_position& position, int32_t side) const;
  // Whether any crossing names the source.
  virtual bool source_crossed(uint32_t source) const;
  // The last piece of the list holding every vertex of the hole, or null.
  virtual Archi_polygon* piece_holding(const polygon_list& list, const Archi_polygon& hole) const;

  static void delete_polygons(polygon_list& list) { list.clear(); }

 private:
  // One crossing in the by-edge index: ordered by source, edge, contour offset, list index.
  struct edge_entry {
    uint32_t polygon;
    uint32_t edge;
    double offset;
    int32_t index;
  };
  // Drops what a wrong line gave: no crossing, or a source or edge out of range.
  void drop_unusable_crossings();
  void build_indexes();
  // Appends the point unless one equal to it is on the piece's outer contour. The piece cut is
  // building has its points in an index, which takes in what the line appended meanwhile; any
  // other polygon is scanned.
  void add_unique(Archi_polygon& piece, const Archi_path_point& point);

  crossing_list crossings_;
  polygon_list sources_;
  polygon_list side_1_;
  polygon_list side_2_;
  std::vector<edge_entry> by_edge_;
  std::vector<char> crossed_;  // per source
  const Archi_polygon* indexed_piece_ = nullptr;
  int32_t indexed_count_ = 0;
  rounded_point_index piece_points_;
  // The boxes of the pieces the hole search looks through, in list order, while it runs.
  mutable std::vector<Archi_rect> boxes_;
};

}  // namespace Archi_frame
