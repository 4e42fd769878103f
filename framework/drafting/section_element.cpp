#include "framework/drafting/section_element.h"

#include "framework/elements/plan.h"
#include "framework/geometry/path.h"
#include "framework/geometry/plane.h"
#include "framework/library/project.h"
#include "host/env_records.h"

namespace Archi_frame {
namespace {

namespace se = host::section_element;
namespace di = host::database_info;

Archi_plan& floor_plan(const Archi_element& section) { return project_of(section).get_plan(0); }

}  // namespace

Archi_section_element::Archi_section_element() : drafting_element(se::type, type_defaults::read) {}

Archi_section_element::Archi_section_element(const host::element_record& record,
                                             Archi_drawing* drawing, const host::neig_record* neig)
    : drafting_element(record, drawing, neig) {}

Archi_section_element::Archi_section_element(const Archi_section_element& other)
    : drafting_element(other) {}

Archi_section_element::~Archi_section_element() = default;

// The switch to the floor plan saves the current database into a record of its own: when the
// host refuses to read it nothing is switched, so no stale or empty record is made current.
template <class Cut>
bool Archi_section_element::cut_parent(Cut cut) {
  Archi_plan& plan = floor_plan(*this);
  const std::unique_ptr<Archi_path> line = plan.get_section_line();
  if (!line) return false;
  host::database_info_record saved;
  if (!plan.get_database_info(saved)) return false;
  plan.set_database_by_id(di::floor_plan, {});
  bool ok = false;
  std::unique_ptr<Archi_element> parent =
      plan.get_element(record_.get<se::parent_guid>(), record_.get<se::parent_type>());
  if (parent && parent->get_3d_description().is_loaded() && line->point_count() >= 2) {
    // Only the first edge counts; one without length in plan gives no plane.
    const Archi_point s = line->point(0);
    const Archi_point e = line->point(1);
    if (s.x() != e.x() || s.y() != e.y()) {
      const Archi_plane plane(s, e, 2);
      const double shift = (s * plane.local_rotation()).x();
      ok = cut(parent->get_3d_description(), plane, shift);
    }
  }
  plan.set_database(saved);
  return ok;
}

bool Archi_section_element::get_position(Archi_point& position) {
  return cut_parent([&](const Archi_3d_description& model, const Archi_plane& plane, double shift) {
    if (model.is_cut_by(plane)) {
      Archi_poly_collection cut;
      if (!model.merge_section_polygons(plane, cut, shift)) return false;
      position = cut.bounding_box().centre();
      return true;
    }
    Archi_rect box;
    if (!model.section_bounds(plane, box, shift)) return false;
    position = box.centre();
    return true;
  });
}

bool Archi_section_element::get_section_outline(Archi_poly_collection& outline) {
  return cut_parent([&](const Archi_3d_description& model, const Archi_plane& plane, double shift) {
    Archi_poly_collection cut;
    if (!model.merge_section_polygons(plane, cut, shift)) return false;
    outline = cut;
    return true;
  });
}

// The saved record is zeroed first (the drawing clears it): a refused read switches nothing.
std::unique_ptr<Archi_element> Archi_section_element::get_parent() {
  Archi_plan& plan = floor_plan(*this);
  host::database_info_record saved;
  if (!plan.get_database_info(saved)) return nullptr;
  plan.set_database_by_id(di::floor_plan, {});
  std::unique_ptr<Archi_element> parent =
      plan.get_element(record_.get<se::parent_guid>(), record_.get<se::parent_type>());
  plan.set_database(saved);
  return parent;
}

}  // namespace Archi_frame
