/*
 * Finds the wall, slab or roof an old object belonged to by rebuilding that host's geometry from
 * the object's parameters and placement. Each find method fills a filter with the rebuilt values
 * and gets the GUIDs of the matching elements, either from an index read once per type or from a
 * filtered walk of the plan. Several matches are reported, and the first in walk order is opened
 * for the caller. The two ways must agree, so a change to a filter's tests has to be carried over
 * to what index_of leaves out and to the boxes it builds.
 */
#include "Src/upgrade/host_match.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Src/kinds/covering_kinds.h"
#include "framework/base/text_helpers.h"
#include "framework/construction/line.h"
#include "framework/construction/roof.h"
#include "framework/construction/slab.h"
#include "framework/construction/wall.h"
#include "framework/elements/drawing.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/library/object.h"
#include "host/drafting_records.h"
#include "host/slab_roof_fields.h"
#include "host/wall_records.h"

using namespace Archi_frame;

namespace upgrade {

namespace {

constexpr double tolerance = 1e-6;
// What the index's boxes are grown by: far above the digits the edge and vertex tests use.
constexpr double box_margin = 0.01;
constexpr uint32_t wall_type = kind_facts(covering_kind::wall).host_type;
constexpr uint32_t slab_type = kind_facts(covering_kind::slab).host_type;
constexpr uint32_t roof_type = kind_facts(covering_kind::roof).host_type;

bool near(double a, double b) { return std::fabs(a - b) <= tolerance; }

plan_box box_of_edge(const Archi_arc_edge& e) {
  plan_box b;
  b.include(e.start().x(), e.start().y());
  b.include(e.end().x(), e.end().y());
  const Archi_rect r = e.bounding_box();
  b.include(r.min(0), r.min(1));
  b.include(r.max(0), r.max(1));
  return b;
}

// Every edge, holes included, with its arc's bulge.
plan_box box_of_polygon(const Archi_polygon& p) {
  plan_box b;
  // The empty box tells the slab and roof searches that the outline has no place, and they then
  // ask every candidate.
  if (p.vertex_count(Archi_polygon::all_contours) == 0) return b;
  const int32_t edges = p.edge_count(true);
  for (int32_t i = 0; i < edges; ++i) b.include(box_of_edge(p.get_edge(i, true)));
  for (int32_t i = 0; i < p.vertex_count(0); ++i)
    b.include(p.get_vertex(i).x(), p.get_vertex(i).y());
  return b;
}

std::string g14(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.14g", v);
  return text;
}

class guid_collector : public element_visitor {
 public:
  explicit guid_collector(std::vector<host::guid>& out) : out_(out) {}
  bool visit(Archi_element* element, int32_t) override {
    out_.push_back(element->get_guid());
    return false;
  }

 private:
  std::vector<host::guid>& out_;
};

// Takes ownership of each visited element and returns true, whereas guid_collector only copies the
// GUID and returns false.
class keeper : public element_visitor {
 public:
  explicit keeper(std::vector<std::unique_ptr<Archi_element>>& out) : out_(out) {}
  bool visit(Archi_element* element, int32_t) override {
    out_.emplace_back(element);
    return true;
  }

 private:
  std::vector<std::unique_ptr<Archi_element>>& out_;
};

// A marker in the floor plan where several walls would take the object.
void mark_line(Archi_drawing& plan, const Archi_arc_edge& edge) {
  Archi_line defaults;
  host::element_record record;
  const auto& line = defaults.record();
  // The default line's settings are copied first and the end points written over them. Only the
  // ends are set, so a curved edge is marked by its chord.
  std::memcpy(record.data(), line.data(), line.size);
  record.set<host::line::begin_x>(edge.start().x());
  record.set<host::line::begin_y>(edge.start().y());
  record.set<host::line::end_x>(edge.end().x());
  record.set<host::line::end_y>(edge.end().y());
  plan.create_element(record, nullptr);
}

}  // namespace

// ---------------------------------------------------------------- filters

bool name_match_filter::accept(Archi_element& element) {
  auto* part = dynamic_cast<Archi_lib_part*>(&element);
  return part && part->name() == library_part_name && !element.is_grouped();
}

// Used by the database walk. The index calls matches directly with its stored outline, so index_of
// has to repeat the grouping and outline tests made here.
bool wall_match_filter::accept(Archi_element& element) {
  Archi_wall* wall = Archi_wall::from_element(&element);
  if (!wall || wall->is_grouped()) return false;
  const std::unique_ptr<Archi_polygon> outline = wall->plan_polygon();
  return outline && matches(*wall, *outline);
}

bool wall_match_filter::matches(Archi_wall& wall, const Archi_polygon& outline) const {
  const Archi_arc_edge reference = wall.reference_line();
  bool along = false;
  const int32_t edges = outline.edge_count(false);
  for (int32_t i = 0; i < edges && !along; ++i) {
    // The wall's outline edges are compared, not its reference line alone. Being parallel to the
    // reference line rules out the end faces of a straight wall, which could also touch the
    // reference edge.
    const Archi_arc_edge e = outline.get_edge(i);
    along = e.is_parallel(reference) && e.overlaps(reference_edge);
  }
  if (!along) return false;
  double height = 0;
  // A wall that yields no height is not rejected for it; the other values decide.
  if (wall.get_height(height) && !near(height, wall_height)) return false;
  if (!near(wall.record().get<host::wall::thickness>(), wall_thickness_1) ||
      !near(wall.record().get<host::wall::end_thickness>(), wall_thickness_2))
    return false;
  return near(wall.radius(false), wall_radius);
}

bool slab_match_filter::accept(Archi_element& element) {
  auto* slab = dynamic_cast<Archi_slab*>(&element);
  if (!slab || slab->is_grouped()) return false;
  const Archi_polygon* polygon = slab->get_polygon();
  if (!polygon || !same_polygon(slab_outline, *polygon)) return false;
  return near(slab->record().get<host::slab_fields::thickness>(), slab_thickness);
}

bool roof_match_filter::accept(Archi_element& element) {
  auto* roof = dynamic_cast<Archi_roof*>(&element);
  if (!roof || roof->is_grouped()) return false;
  const Archi_segment pivot = roof->pivot_line();
  // Each end of the candidate's pivot must equal one of the two rebuilt ends, so a pivot drawn in
  // the opposite direction still matches.
  for (const Archi_point& end : {pivot.start(), pivot.end()})
    if (!(end == roof_pivot.start()) && !(end == roof_pivot.end())) return false;
  const Archi_polygon* polygon = roof->get_polygon();
  if (!polygon || !same_polygon(roof_outline, *polygon)) return false;
  if (!near(roof->record().get<host::roof_fields::thickness>(), roof_thickness)) return false;
  double pitch = 0;
  // The sign of the old pitch is dropped, so a stored -0.5 matches a roof of 0.5. A roof that
  // yields no angle passes this test.
  return !roof->get_angle(pitch) || near(pitch, std::fabs(roof_pitch));
}

bool same_polygon(Archi_polygon a, Archi_polygon b) {
  const int32_t count = a.vertex_count(Archi_polygon::all_contours);
  // With no outline to compare, a slab is chosen by its thickness alone, and a roof by its pivot,
  // thickness and pitch.
  if (a.vertex_count(0) == 0) return true;
  const int32_t b_vertices = b.vertex_count(Archi_polygon::all_contours);
  const int32_t b_outer = b.vertex_count(0);
  const int32_t b_edges = b.edge_count(true);
  // Only a's vertices are looked up in b. The corners (0,0), (10,0), (10,10) match a 10 by 10
  // square at the origin, but the square does not match that triangle, because (0,10) lies on none
  // of its edges. Since a match puts a vertex of a on b, the boxes of both must meet within the
  // margin, which is what lets the grid preselect candidates.
  for (int32_t i = 0; i < count; ++i) {
    const Archi_point p = a.get_vertex(i);
    bool found = false;
    for (int32_t k = 0; k < b_vertices && b_outer > 0 && !found; ++k)
      found = p.equal_2d(b.get_vertex(k), 4);
    for (int32_t k = 0; k < b_edges && !found; ++k)
      found = b.get_edge(k, true).segment_contains(p, true);
    if (!found) return false;
  }
  return true;
}

Archi_polygon read_coords(Archi_object& old) {
  Archi_polygon result;
  Archi_polygon work(false, 5);
  const int32_t rows = old.rows("ac_coords");
  if (rows < 1) {
    old.get_length_param("ac_coords", 0, 0);  // a missing one throws
    return result;
  }
  bool outline = true;
  for (int32_t r = 0; r < rows; ++r) {
    // The marker row only closes the contour; its own x and y are not read. Rows (0, 0, 0), (0, 4,
    // 0), (0, 4, 3), (1, 0, 0) give a triangle of three vertices.
    if (old.get_length_param("ac_coords", r, 0) > 0.03) {
      if (outline) {
        result = work;
        outline = false;
      } else {
        result.add_hole(std::make_unique<Archi_polygon>(work));
      }
      work.clear();
    } else {
      work.add_vertex(
          {old.get_length_param("ac_coords", r, 1), old.get_length_param("ac_coords", r, 2), 0.0},
          -1, true);
    }
  }
  return result;
}

// ---------------------------------------------------------------- the index

struct host_finder::candidate {
  // Owned for the life of the finder, because the filters read thickness, height and pitch from it
  // at each question.
  std::unique_ptr<Archi_element> element;
  std::unique_ptr<Archi_polygon> outline;  // walls: the plan outline
  plan_box box;
};

// Positions in candidates, in all and in the grid are the same numbers, so the three must be
// filled in step.
struct host_finder::type_index {
  uint32_t type = 0;
  std::vector<candidate> candidates;  // walk order; only those a filter can accept
  std::vector<uint32_t> all;          // every position, for a question without a place
  box_grid grid;
};

host_finder::host_finder(Archi_drawing& plan, bool use_index)
    : plan_(plan), use_index_(use_index) {}

// Defined here because destroying indices_ needs the complete type_index, which the header only
// declares.
host_finder::~host_finder() = default;

std::vector<host::guid> host_finder::walk(uint32_t type, std::unique_ptr<Screen_elem> filter) {
  std::vector<host::guid> found;
  plan_.enable_count_cache();
  if (plan_.begin_enumeration(0, type, std::move(filter), 0)) {
    guid_collector collect(found);
    plan_.for_each_element(collect);
  }
  plan_.disable_count_cache();
  // Replaces the finished enumeration by one without type or filter.
  plan_.begin_enumeration(0, 0, nullptr, 0);
  return found;
}

// Builds the index at the first question about a type and returns the stored one afterwards; it is
// never refreshed, so later changes to hosts go unseen. The marker lines drawn during a search do
// no harm, as they are not hosts. The entries are held by pointer, so a returned reference stays
// valid when another type is added.
host_finder::type_index& host_finder::index_of(uint32_t type) {
  for (auto& i : indices_)
    if (i->type == type) return *i;
  auto index = std::make_unique<type_index>();
  index->type = type;
  std::vector<std::unique_ptr<Archi_element>> read;
  plan_.enable_count_cache();
  if (plan_.begin_enumeration(0, type, nullptr, 0)) {
    keeper keep(read);
    plan_.for_each_element(keep);
  }
  plan_.disable_count_cache();
  plan_.begin_enumeration(0, 0, nullptr, 0);
  std::vector<plan_box> boxes;
  for (auto& element : read) {
    candidate c;
    // For walls this is the only grouping test on the index path, since matches does not make one.
    if (element->is_grouped()) continue;
    if (type == wall_type) {
      Archi_wall* wall = Archi_wall::from_element(element.get());
      if (!wall) continue;
      c.outline = wall->plan_polygon();
      if (!c.outline) continue;
      // The outer contour is enough for the box, because matches looks at outer edges only.
      Archi_polygon outer(c.outline->get_contour());
      c.box = box_of_polygon(outer);
    } else if (type == slab_type || type == roof_type) {
      const Archi_polygon* polygon = nullptr;
      if (auto* slab = dynamic_cast<Archi_slab*>(element.get())) polygon = slab->get_polygon();
      if (auto* roof = dynamic_cast<Archi_roof*>(element.get())) polygon = roof->get_polygon();
      if (!polygon) continue;
      c.box = box_of_polygon(*polygon);
    } else {
      continue;
    }
    c.element = std::move(element);
    index->all.push_back(uint32_t(index->candidates.size()));
    // The grown box goes to the grid, so a host that touches the query only within the comparison
    // tolerance is still offered to the filter.
    boxes.push_back(c.box.grown(box_margin));
    index->candidates.push_back(std::move(c));
  }
  index->grid.build(boxes);
  // Stored only once complete, so an exception while reading leaves no partial index behind.
  indices_.push_back(std::move(index));
  return *indices_.back();
}

std::unique_ptr<Archi_element> host_finder::first_of(const std::vector<host::guid>& found,
                                                     uint32_t type) {
  if (found.empty()) return nullptr;
  // The front entry is the earliest in walk order on both paths, because the grid answers in
  // ascending positions.
  return plan_.get_element(found.front(), type);
}

// ---------------------------------------------------------------- finding

std::unique_ptr<Archi_element> host_finder::find_wall_host(Archi_object& old) {
  const Archi_point p = old.get_position();
  const double a = old.angle();
  const double length = old.get_length_param("ac_wall_length", 0, 0);
  const double radius = old.get_length_param("ac_wall_radius", 0, 0);
  auto filter = std::make_unique<wall_match_filter>();
  // The edge starts at the placement point and runs for the wall length at the negated object
  // angle. With angle 0, length 5 and position (2,1) it goes from (2,1) to (7,1); the radius then
  // bends it.
  filter->reference_edge = Archi_arc_edge(Archi_segment(p, p + Archi_polar(length, -a, 0)));
  filter->reference_edge.set_radius(radius);
  filter->wall_height = old.get_length_param("ac_wall_height", 0, 0);
  filter->wall_thickness_1 = old.get_length_param("ac_wall_thk1", 0, 0);
  filter->wall_thickness_2 = old.get_length_param("ac_wall_thk2", 0, 0);
  filter->wall_radius = radius;
  // A copy, because the walk takes the filter away while the report and the marker below still
  // need the edge.
  const Archi_arc_edge edge = filter->reference_edge;

  std::vector<host::guid> found;
  if (use_index_) {
    type_index& index = index_of(wall_type);
    for (uint32_t n : index.grid.near(box_of_edge(edge))) {
      candidate& c = index.candidates[n];
      if (filter->matches(*Archi_wall::from_element(c.element.get()), *c.outline))
        found.push_back(c.element->get_guid());
    }
  } else {
    found = walk(wall_type, std::move(filter));
  }
  if (found.size() > 1) {
    trace_line("More than 1 host Wall found", 0);
    trace_line("More than 1 host Wall found\nRef Line: (" + g14(edge.start().x()) + "," +
                   g14(edge.start().y()) + "),(" + g14(edge.end().x()) + "," + g14(edge.end().y()) +
                   ")",
               0);
    mark_line(plan_, edge);
  }
  return first_of(found, wall_type);
}

std::unique_ptr<Archi_element> host_finder::find_slab_host(Archi_object& old) {
  const Archi_point p = old.get_position();
  const double a = old.angle();
  auto filter = std::make_unique<slab_match_filter>();
  // The stored points are relative to the object, so they are turned about the origin first and
  // moved afterwards. At angle 0 and position (10,5), the point (2,0) becomes (12,5).
  filter->slab_outline = read_coords(old) * Archi_matrix::rotation(-a) + p;
  filter->slab_thickness = old.get_length_param("ac_thickness", 0, 0);

  std::vector<host::guid> found;
  if (use_index_) {
    type_index& index = index_of(slab_type);
    const plan_box query = box_of_polygon(filter->slab_outline);
    // An empty outline matches any slab of the right thickness, but the grid answers an empty box
    // with nothing, so all candidates are asked instead.
    for (uint32_t n : query.empty ? index.all : index.grid.near(query))
      if (filter->accept(*index.candidates[n].element))
        found.push_back(index.candidates[n].element->get_guid());
  } else {
    found = walk(slab_type, std::move(filter));
  }
  if (found.size() > 1) trace_line("More than 1 host Slab found", 0);
  return first_of(found, slab_type);
}

std::unique_ptr<Archi_element> host_finder::find_roof_host(Archi_object& old) {
  const Archi_point p = old.get_position();
  const double a = old.angle();
  const Archi_point first(old.get_length_param("ac_ref_coords", 0, 0),
                          old.get_length_param("ac_ref_coords", 0, 1), 0);
  const Archi_point second(old.get_length_param("ac_ref_coords", 0, 2),
                           old.get_length_param("ac_ref_coords", 0, 3), 0);
  const Archi_matrix mirror(-1, 0, 0, 0, 1, 0, 0, 0, 1);
  Archi_segment pivot(first, second);
  // The pivot is brought to the origin and turned onto the x axis before the placement is applied,
  // so only its length survives from the stored points. Stored ends (1,1) and (1,4) become (0,0)
  // and (3,0), or (-3,0) when mirrored. Mirroring has to come before the turn by the object's
  // angle, or the flip would be about the wrong axis.
  pivot -= first;
  pivot *= Archi_matrix::rotation(-Archi_polar(second - first).angle);
  if (old.is_mirrored()) pivot *= mirror;
  pivot *= Archi_matrix::rotation(-a);
  // The height comes from the parameter; the z of the object's position is not used.
  const Archi_point at(p.x(), p.y(), old.get_length_param("ac_ref_height", 0, 0));
  pivot += at;

  auto filter = std::make_unique<roof_match_filter>();
  filter->roof_pivot = pivot;
  Archi_polygon outline = read_coords(old);
  if (old.is_mirrored()) outline *= mirror;
  // The outline is stored relative to the pivot's start, so it gets the same mirror and turn as
  // the pivot and is then moved to that start.
  filter->roof_outline = outline * Archi_matrix::rotation(-a) + pivot.start();
  filter->roof_pitch = old.get_angle_param("ac_pitch", 0, 0);
  filter->roof_thickness = old.get_length_param("ac_thickness", 0, 0);

  std::vector<host::guid> found;
  if (use_index_) {
    type_index& index = index_of(roof_type);
    const plan_box query = box_of_polygon(filter->roof_outline);
    // As for slabs, an outline without vertices asks every roof, leaving the choice to the other
    // tests.
    for (uint32_t n : query.empty ? index.all : index.grid.near(query))
      if (filter->accept(*index.candidates[n].element))
        found.push_back(index.candidates[n].element->get_guid());
  } else {
    found = walk(roof_type, std::move(filter));
  }
  if (found.size() > 1) trace_line("More than 1 host Roof found", 0);
  return first_of(found, roof_type);
}

}  // namespace upgrade
