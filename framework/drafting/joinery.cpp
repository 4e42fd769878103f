/*
 * Holds what openings in a wall share, working on the record copy that the subclass supplies
 * through opening(). Getters and setters touch only that copy, so a change reaches the host when
 * the element is stored. get_frame looks up the owner wall through the drawing and works out where
 * the opening stands in it. copy_to_wall turns a clone into a new host element, and hole_polygons
 * uses it to put a copy into a temporary wall, has that wall cut and moves the resulting holes to
 * the opening's own height.
 */
#include "framework/drafting/joinery.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "framework/construction/temporary_wall.h"
#include "framework/construction/wall.h"
#include "framework/elements/drawing.h"
#include "framework/elements/plan.h"
#include "framework/library/project.h"
#include "framework/library/story_list.h"

namespace Archi_frame {
namespace {

namespace jr = host::joinery;

// The temporary wall of hole_polygons: it begins at (100, 100) and reaches this far beyond the
// opening's location and width, this much higher than the opening.
constexpr double hole_wall_begin = 100.0;
constexpr double hole_wall_extra_length = 102.0;
constexpr double hole_wall_extra_height = 2.0;
// The copy's value A in it, and the 1.0 of the vertical move back.
constexpr double hole_copy_value_a = 1.0;
constexpr double hole_lift = 1.0;
constexpr uint32_t hole_orientation = 2;

}  // namespace

Archi_joinery::Archi_joinery() : Archi_lib_part(0, 0) {}

Archi_joinery::Archi_joinery(uint32_t type, int32_t library_index)
    : Archi_lib_part(type, library_index) {}

Archi_joinery::Archi_joinery(const host::element_header_record& header, int32_t library_index,
                             Archi_drawing* drawing, const host::neig_record* neig)
    : Archi_lib_part(header, library_index, drawing, neig) {}

Archi_joinery::Archi_joinery(const Archi_joinery& other) = default;

Archi_joinery& Archi_joinery::operator=(const Archi_joinery& other) {
  Archi_lib_part::operator=(other);
  return *this;
}

Archi_joinery::~Archi_joinery() = default;

unsigned char* Archi_joinery::library_index_field() {
  return opening().data() + jr::library_index::offset;
}

// ---------------------------------------------------------------- fields

host::guid Archi_joinery::get_owner_guid() const { return field<jr::owner>(); }

// The reference points into this object's record copy, so it must not outlive the opening, and
// assigning through it does not mark the element modified.
Archi_joinery::double_ref Archi_joinery::value_a_ref() {
  return double_ref(opening().data() + jr::value_a::offset);
}

double Archi_joinery::get_width() const { return field<jr::width>(); }
double Archi_joinery::get_height() const { return field<jr::height>(); }
double Archi_joinery::get_location() const { return field<jr::location>(); }
unsigned char Archi_joinery::get_flag_b() const { return field<jr::flag_b>(); }
bool Archi_joinery::get_flag_a() const { return field<jr::flag_a>() != 0; }
double Archi_joinery::get_value_a() const { return field<jr::value_a>(); }
double Archi_joinery::get_value_b() const { return field<jr::value_b>(); }

void Archi_joinery::set_flag_b(unsigned char flag) {
  opening().set<jr::flag_b>(flag);
  set_modified();
}

void Archi_joinery::set_flag_a(unsigned char flag) {
  opening().set<jr::flag_a>(flag);
  set_modified();
}

void Archi_joinery::set_location(double location) { opening().set<jr::location>(location); }
void Archi_joinery::set_value_a(double value) { opening().set<jr::value_a>(value); }
void Archi_joinery::set_width(double width) { opening().set<jr::width>(width); }
void Archi_joinery::set_height(double height) { opening().set<jr::height>(height); }

double Archi_joinery::option(double value) const {
  return field<jr::options_on>() != 0 ? value : 0.0;
}
double Archi_joinery::get_option_1() const { return option(field<jr::option_1>()); }
double Archi_joinery::get_option_2() const { return option(field<jr::option_2>()); }
double Archi_joinery::get_option_3() const { return option(field<jr::option_3>()); }
double Archi_joinery::get_option_4() const { return option(field<jr::option_4>()); }

// ---------------------------------------------------------------- in the wall

bool Archi_joinery::get_frame(Archi_point& origin, double& angle, Archi_point& half_size) {
  Archi_drawing* drawing = get_drawing();
  if (!drawing) return false;
  if (!drawing->go_to_guid(get_owner_guid(), host::wall::type)) return false;
  // The wall pointer below is borrowed from this owner, which has to stay alive until the last
  // wall value is read.
  const std::unique_ptr<Archi_element> current = drawing->get_current();
  Archi_wall* wall = Archi_wall::from_element(current.get());
  if (!wall) return false;
  double wall_length = 0.0;
  // A wall of no length has no direction to place the opening along.
  if (!wall->get_length(wall_length) || !(wall_length > 0.0)) return false;

  const double a = wall->angle();
  const double l = get_location(), h = get_height(), w = get_width();
  // Value A is the height of the opening's lower edge above the wall's start point, so adding h /
  // 2 gives the vertical centre.
  Archi_point o =
      wall->start_point() + Archi_point(l * std::cos(a), l * std::sin(a), get_value_a() + h / 2);
  // Thickness and offset are interpolated at the opening's place along the wall. At 2.0 along a
  // wall of 8.0, t is 0.25, and a thickness going from 0.3 to 0.5 gives 0.35.
  const double t = l / wall_length;
  const double thickness = wall->thickness() + (wall->end_thickness() - wall->thickness()) * t;
  // The qualified call bypasses virtual dispatch and gives the base wall's offset, used at the
  // start; the virtual one is used at the end. They are equal unless a subclass overrides it.
  const double o1 = wall->Archi_wall::get_offset(), o2 = wall->get_offset();
  const double offset = o1 + (o2 - o1) * t;
  const int32_t r = wall->ref_line_location();
  // Locations 1 and 3 keep the origin on the reference line. Otherwise it moves across the wall:
  // thickness 0.3 and offset 0.1 give 0.05 to the left of the wall's direction, or to the right
  // for location 2.
  if (r != 1 && r != 3) {
    double d = thickness / 2 - offset;
    if (r == 2) d = -d;
    const double across = a + std::numbers::pi / 2;
    o += Archi_point(d * std::cos(across), d * std::sin(across), 0);
  }
  const unsigned char flag_a = field<jr::flag_a>(), flag_b = field<jr::flag_b>();
  // The signs carry the mirroring. Width 0.9, thickness 0.3 and height 2.1 with both flags 0 give
  // (-0.45, -0.15, -1.05); setting only flag B to 1 gives (0.45, 0.15, -1.05).
  const double s1 = flag_a == flag_b ? -2.0 : 2.0;
  const double s2 = flag_b != 0 ? 2.0 : -2.0;
  origin = o;
  angle = a;
  half_size = Archi_point(w / s1, thickness / s2, -h / 2);
  return true;
}

Archi_joinery* Archi_joinery::copy_to_wall(const host::guid& wall) {
  const std::unique_ptr<Archi_joinery> local(clone());
  // The memo is loaded while the clone still carries the source's identity, which the next step
  // clears.
  if (!local || !local->memo_load()) return nullptr;
  local->clear_identity();
  if (!wall.is_null()) local->opening().set<jr::owner>(wall);
  local->opening().set<jr::second_guid>(host::guid{});
  if (!local->create(nullptr)) {
    // A copy the host made before a later step failed is taken back: null leaves nothing.
    if (local->get_index() != 0) local->erase();
    return nullptr;
  }
  Archi_joinery* out = local->clone();
  // Without a second clone to return, the new host element is erased, so a null result leaves no
  // copy behind.
  if (!out) local->erase();
  return out;
}

Archi_poly_collection Archi_joinery::hole_polygons() {
  Archi_plan& plan = project_of(*this).get_plan();
  auto* made = new (std::nothrow) Archi_wall();
  if (!made) return {};
  std::unique_ptr<Archi_wall> fresh(made);
  const double l = get_location(), w = get_width();
  fresh->set_start_point(Archi_point(hole_wall_begin, hole_wall_begin, 0));
  fresh->set_end_point(Archi_point(l + hole_wall_extra_length + w, hole_wall_begin, 0));
  fresh->set_height(get_height() + hole_wall_extra_height);
  fresh->put_layer_index(temporary_wall_layer);
  if (!fresh->create(&plan)) return {};
  temporary_wall t(fresh.release());

  const std::unique_ptr<Archi_element> element(copy_to_wall(t->get_guid()));
  Archi_joinery* copy = from_element(element.get());
  if (!copy) {
    t.erase();
    return {};
  }
  // With its lower edge at 1.0 in a wall 2.0 higher than itself, the opening has 1.0 of wall above
  // and below, so it cuts a closed hole and not a notch in the edge.
  copy->set_value_a(hole_copy_value_a);
  // set_value_a changed only the record copy; the host must have the new height before the wall is
  // cut.
  copy->store(nullptr, nullptr);

  Archi_poly_collection result;
  Archi_poly_collection cut;
  if (t->cut_outline(cut) && cut.count() > 0) {
    Archi_polygon moved = *cut[0];
    Archi_story_list stories;
    const double level = stories.current().level();
    // Takes the temporary height out and puts the real one in. With base level 0, story level 3.0
    // and value A 0.9 the move is -3.1, so a hole bottom at y = 4.0 lands at 0.9.
    moved += Archi_point(0, get_value_a() - (t->base_level() + level + hole_lift), 0);
    // Holes are numbered from 1, unlike the polygons of the collection, which start at 0.
    for (int32_t i = 1; i <= moved.hole_count(); ++i) {
      Archi_polygon hole = moved.get_hole(i);
      hole.set_orientation(hole_orientation);
      result.add(hole);
    }
  }
  // Runs whether or not the cut gave an outline, since the wall was really created in the plan.
  t.erase();
  return result;
}

}  // namespace Archi_frame
