// Outlines of a wall cut from its 3D model: the section along the reference line, merged or
// through the centre line, the perimeter of a temporary copy, and the centre plane laid flat,
// taken from a temporary wall whose one face lies on it.
#include <memory>
#include <optional>

#include "framework/base/exception.h"
#include "framework/construction/temporary_wall.h"
#include "framework/construction/wall.h"
#include "framework/elements/slice.h"
#include "framework/library/attribute.h"
#include "framework/library/project.h"
#include "framework/library/specification.h"
#include "framework/library/story_list.h"
#include "host/element_records.h"

namespace Archi_frame {
namespace {

constexpr int16_t temporary_layer = temporary_wall_layer;

const char* const no_fill =
    "This process requires HostCAD to contain at least one fill attribute.  Error reported by "
    "Archi_wall::centre_plan.";
const char* const too_few_materials =
    "This process requires HostCAD to contain at least two material attributes.  Error reported "
    "by Archi_wall::centre_plan.";

// The section plane of a wall through two plan points.
Archi_plane section_plane(const Archi_point& p, const Archi_point& q) { return {p, q, 2}; }

// The index of the specification's current attribute; null when the cursor stands on none.
std::optional<int16_t> current_index(Archi_specification& spec) {
  const std::unique_ptr<Archi_attribute> a(spec.current());
  if (!a) return std::nullopt;
  return a->index();
}

}  // namespace

// Without a loaded model the answer is false and the caller's collection is left as it was; the
// same holds for the two sections below.
bool Archi_wall::get_outline(Archi_poly_collection& outline) {
  const Archi_plane plane = section_plane(start_point(), end_point());
  const Archi_3d_description& model = get_3d_description();
  if (!model.is_loaded()) return false;
  return model.add_section_polygons(plane, outline, 0);
}

// Unlike get_outline(), the plane is laid through the reference line at z 0 and the section
// polygons are merged.
bool Archi_wall::cut_outline(Archi_poly_collection& outline) {
  const Archi_segment line = reference_segment();
  const Archi_plane plane = section_plane(line.start(), line.end());
  const Archi_3d_description& model = get_3d_description();
  if (!model.is_loaded()) return false;
  return model.merge_section_polygons(plane, outline, 0);
}

// The centre line is settled first, so a wall without one fails before its model is asked for.
bool Archi_wall::centre_section(Archi_poly_collection& outline, bool core) {
  Archi_segment line;
  if (!centre_line(line, core)) return false;
  const Archi_plane plane = section_plane(line.start(), line.end());
  const Archi_3d_description& model = get_3d_description();
  if (!model.is_loaded()) return false;
  return model.add_section_polygons(plane, outline, 0);
}

bool Archi_wall::perimeter(Archi_polygon& out) {
  temporary_wall t(duplicate(true));
  if (!t) return false;
  // Both flags go off before the store, so the section is taken from a wall without openings.
  t->set_has_doors(false);
  t->set_has_windows(false);
  t->put_layer_index(temporary_layer);
  t->store(nullptr, nullptr);
  Archi_poly_collection section;
  const bool found = t->get_outline(section) && section.count() > 0;
  // Only the first section polygon is used, and it is copied out before the temporary wall is
  // erased.
  if (found) out = *section[0];
  t.erase();
  return found;
}

// The temporary wall is sized so that one face falls on the centre plane, and that face is then
// picked out of its model by material. The result holds at most one flat polygon for each body,
// and is empty when the wall cannot be duplicated.
Archi_poly_collection Archi_wall::centre_plan(bool core, bool clear_openings) {
  temporary_wall t(duplicate(false));
  const Archi_point cv = centre_vector(core);
  const Archi_point bv = side_normal().unit();
  if (!t) return {};

  Archi_specification& spec = project_of(*this).get_specification();
  if (!spec.set_type(4)) throw Archi_exception("", no_fill);
  const std::optional<int16_t> fill = current_index(spec);
  if (!fill) throw Archi_exception("", no_fill);
  t->put_fill_index(*fill);
  if (!spec.set_type(6)) throw Archi_exception("", too_few_materials);
  const std::optional<int16_t> m1 = current_index(spec);
  // The two materials have to be different ones, because the material is all that tells the wanted
  // face from the others. The cursor therefore moves on before the second is read.
  if (!m1 || !spec.next()) throw Archi_exception("", too_few_materials);
  const std::optional<int16_t> m2 = current_index(spec);
  if (!m2) throw Archi_exception("", too_few_materials);

  // One face of the temporary wall on the centre plane, and only that face of material m1.
  const double thickness_now = thickness(), offset_now = Archi_wall::get_offset();
  const double along = cv.length(), across = cv.length_2d();
  const int32_t code = ref_line_location();
  const bool centred = code == 1 || code == 3;
  double width = 0.001, offset = 0;
  bool keep_offset = false, m1_second = false;
  // The temporary body runs from -offset to width - offset along side_normal(), as in body_span().
  // Each case below picks width and offset so that one of these two limits equals the signed
  // distance of the centre.
  if (cv == Archi_point()) {
    // A sliver whose first face lies on the reference line, which is the centre plane.
  } else if (cv.unit() == bv) {
    // The second face is drawn in to the centre plane. With thickness 0.3 and offset 0.1 the
    // centre lies at 0.05, so width 0.15 gives a body from -0.1 to 0.05.
    width = centred ? 2 * along : offset_now + along;
    keep_offset = true;
    m1_second = true;
  } else if (centred) {
    // The centre lies on the other side, and twice its distance puts the first face on it while
    // the reference line stays in the middle.
    width = 2 * along;
    keep_offset = true;
  } else {
    // The first face moves to the centre plane and the second stays. With thickness 0.3 and offset
    // 0.2 the centre lies at -0.05, so width 0.15 and offset 0.05 give a body from -0.05 to 0.1.
    width = thickness_now - offset_now + across;
    offset = across;
  }
  t->put_thickness(width);
  // Both ends get the same width, so the marked face stays parallel to the reference line.
  t->put_end_thickness(width);
  if (!keep_offset) t->put_offset(offset);
  t->put_material_1(m1_second ? *m2 : *m1);
  t->put_material_2(m1_second ? *m1 : *m2);
  t->put_material_3(*m2);

  t->set_start_point(start_point());
  t->set_end_point(end_point());
  if (clear_openings) {
    t->set_has_doors(false);
    t->set_has_windows(false);
  }
  t->put_layer_index(temporary_layer);
  t->store(nullptr, nullptr);
  const Archi_3d_description& model = t->get_3d_description();
  t.erase();

  Archi_poly_collection result;
  const uint16_t wanted = uint16_t(*m1);
  for (const Archi_3d_body& body : model.bodies()) {
    // The wanted faces of one body are joined into a single polygon; bodies are never joined with
    // each other.
    std::optional<Archi_3d_polygon> gathered;
    for (const auto& face : body.polygons()) {
      if (face->material_value() != wanted) continue;
      if (!gathered) {
        gathered.emplace(*face);
        continue;
      }
      // The merge writes to a separate polygon, so a face that cannot be joined is left out and
      // what was gathered stays intact.
      Archi_3d_polygon joined;
      if (gathered->merge(*face, joined)) *gathered = joined;
    }
    Archi_story_list stories;
    Archi_point origin = start_point();
    // The base level counts from the story, so the story's level is added: 0.5 on a story at 3.0
    // gives 3.5.
    origin.z() += stories.story(record_.get<host::element_header::story>()).level();
    if (!gathered) continue;
    Archi_polygon flat(false, 5);
    // A body whose face cannot be projected adds nothing, and the remaining bodies are still
    // handled.
    if (gathered->project_outline(flat, origin)) {
      flat.remove_collinear();
      result.add(flat);
    }
  }
  return result;
}

}  // namespace Archi_frame
