// Finding the host of an old accessory object: the old parts kept their host's geometry in "ac_"
// parameters and their placement, never a link. The geometry is rebuilt in plan coordinates and
// put into an element filter; the first element of the host type that passes is the host. A
// name filter of the same kind finds the old objects themselves. Numbers compare within 1e-6.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Src/upgrade/host_index.h"
#include "framework/elements/screen_elem.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/segment.h"
#include "host/record.h"

namespace Archi_frame {
class Archi_drawing;
class Archi_element;
class Archi_object;
class Archi_wall;
}  // namespace Archi_frame

namespace upgrade {

// A placed library part of exactly that name (case counts), not grouped.
class name_match_filter : public Archi_frame::Screen_elem {
 public:
  explicit name_match_filter(std::string name) : library_part_name(std::move(name)) {}
  bool accept(Archi_frame::Archi_element& element) override;
  std::string library_part_name;
};

class wall_match_filter : public Archi_frame::Screen_elem {
 public:
  bool accept(Archi_frame::Archi_element& element) override;
  // The tests after the wall's outline is had: an outer edge parallel to the wall's reference
  // line overlaps the reference edge; height, both thicknesses and the signed radius agree.
  bool matches(Archi_frame::Archi_wall& wall, const Archi_frame::Archi_polygon& outline) const;
  Archi_frame::Archi_arc_edge reference_edge;
  double wall_height = 0, wall_thickness_1 = 0, wall_thickness_2 = 0, wall_radius = 0;
};

class slab_match_filter : public Archi_frame::Screen_elem {
 public:
  bool accept(Archi_frame::Archi_element& element) override;
  Archi_frame::Archi_polygon slab_outline;
  double slab_thickness = 0;
};

class roof_match_filter : public Archi_frame::Screen_elem {
 public:
  bool accept(Archi_frame::Archi_element& element) override;
  Archi_frame::Archi_segment roof_pivot;
  Archi_frame::Archi_polygon roof_outline;
  double roof_pitch = 0, roof_thickness = 0;
};

// Every outer vertex of a (cyclically, as many as a has vertices in all contours) equals a
// vertex of b at 4 digits or lies on an edge of b, holes included. One-sided; an empty a
// matches.
bool same_polygon(Archi_frame::Archi_polygon a, Archi_frame::Archi_polygon b);

// The old "ac_coords" layout: rows of (marker, x, y); a marker above 0.03 ends a contour, the
// first contour is the outline and each later one a hole; points after the last marker are
// dropped. A missing or mistyped parameter throws the parameter exception.
Archi_frame::Archi_polygon read_coords(Archi_frame::Archi_object& old);

// The host finding of one upgrade run. During a run no wall, slab or roof changes, so each
// type's hosts are read once, in walk order with what the filters use, and every later question
// is answered from that index exactly as the database's filtered walk would answer it: the same
// candidates in the same order, the same report lines and marker lines. With the index off each
// question walks the database through the filter.
class host_finder {
 public:
  explicit host_finder(Archi_frame::Archi_drawing& plan, bool use_index = true);
  ~host_finder();
  host_finder(const host_finder&) = delete;
  host_finder& operator=(const host_finder&) = delete;

  // A new wrapper of the first host that matches, owned by the caller; null when none. A
  // missing or mistyped parameter of the old object throws the parameter exception.
  std::unique_ptr<Archi_frame::Archi_element> find_wall_host(Archi_frame::Archi_object& old);
  std::unique_ptr<Archi_frame::Archi_element> find_slab_host(Archi_frame::Archi_object& old);
  std::unique_ptr<Archi_frame::Archi_element> find_roof_host(Archi_frame::Archi_object& old);

 private:
  struct candidate;
  struct type_index;
  // The GUIDs of every element of the type that passes the filter, in walk order.
  std::vector<host::guid> walk(uint32_t type, std::unique_ptr<Archi_frame::Screen_elem> filter);
  type_index& index_of(uint32_t type);
  std::unique_ptr<Archi_frame::Archi_element> first_of(const std::vector<host::guid>& found,
                                                       uint32_t type);

  Archi_frame::Archi_drawing& plan_;
  bool use_index_;
  std::vector<std::unique_ptr<type_index>> indices_;
};

}  // namespace upgrade
