/*
 * Answers the heights and directions of a sloped plane from a few record fields: the pivot line,
 * its level, an added height, the pitch and the side flag. The flag and the pitch's sign choose
 * the falling and rising sides. height_at measures from the pivot line on that basis, level_at
 * adds the story's level, and top_level applies level_at to the outline's farthest point. Loading
 * and write-back go through protocol(), which keeps the memo's outline and the record's counts in
 * step.
 */
#include "framework/construction/roof.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/plane.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rect.h"
#include "framework/library/story_list.h"

namespace Archi_frame {

namespace rf = host::roof;

Archi_roof::Archi_roof() : Archi_outline_element(rf::type) {}

Archi_roof::Archi_roof(const host::element_record& record, Archi_drawing* drawing,
                       const host::neig_record* neig)
    : Archi_outline_element(record, drawing, neig) {}

Archi_roof::Archi_roof(const host::element_record& record, const host::element_memo_record& memo,
                       Archi_drawing* drawing)
    : Archi_outline_element(record, drawing, nullptr) {
  // counts() reads record_, which the base constructor has filled by now. A failed read leaves the
  // roof unloaded.
  set_loaded(read_roof(counts(), memo));
}

// Archi_memo is a virtual base, so the most derived class constructs it; left out here, it would
// be default-constructed instead of copied.
Archi_roof::Archi_roof(const Archi_roof& other) : Archi_memo(other), Archi_outline_element(other) {}

Archi_roof& Archi_roof::operator=(const Archi_roof& other) {
  if (this == &other) return *this;
  record_ = other.record_;
  Archi_element::operator=(other);
  Archi_roof_memo::operator=(other);
  return *this;
}

Archi_roof::~Archi_roof() = default;

Archi_element* Archi_roof::creator(const host::element_record& record, Archi_drawing* drawing,
                                   const host::neig_record* neig) {
  return new (std::nothrow) Archi_roof(record, drawing, neig);
}

Archi_roof* Archi_roof::cast(Archi_element* element) { return dynamic_cast<Archi_roof*>(element); }

// The functions capture this, so the returned protocol must not outlive the roof.
memo_protocol Archi_roof::protocol() {
  return {*this, *this, [this] { return has_roof(); },
          [this](const host::element_memo_record& m) { return read_roof(counts(), m); },
          [this](host::element_memo_record& m) {
            host::polygon_counts_record c = counts();
            if (!write_roof(c, m)) return false;
            // Reached only after a successful write, so a failed one leaves the record's counts as
            // they were.
            put_counts(c);
            return true;
          }};
}

bool Archi_roof::get_angle(double& angle) {
  angle = record_.get<rf::pitch>();
  return true;
}

Archi_segment Archi_roof::pivot_line() const {
  const double z = record_.get<rf::pivot_level>();
  return {{record_.get<rf::begin_x>(), record_.get<rf::begin_y>(), z},
          {record_.get<rf::end_x>(), record_.get<rf::end_y>(), z}};
}

void Archi_roof::set_pivot_line(const Archi_segment& line) {
  record_.set<rf::begin_x>(line.start_ref().x());
  record_.set<rf::begin_y>(line.start_ref().y());
  record_.set<rf::end_x>(line.end_ref().x());
  record_.set<rf::end_y>(line.end_ref().y());
  // The record has one level for both ends: z values of 3 and 4 are stored as 3.5, and
  // pivot_line() then gives 3.5 at each end.
  record_.set<rf::pivot_level>((line.start_ref().z() + line.end_ref().z()) / 2);
}

Archi_point Archi_roof::pivot_normal() const {
  return Archi_segment({record_.get<rf::begin_x>(), record_.get<rf::begin_y>(), 0},
                       {record_.get<rf::end_x>(), record_.get<rf::end_y>(), 0})
      .normal_vector();
}

namespace {

Archi_point opposite(const Archi_point& v) { return {-v.x(), -v.y(), 0}; }

}  // namespace

Archi_point Archi_roof::fall_direction() const {
  // A negative pitch swaps the sides. With side 1, a pitch of 0.5 gives the pivot normal and -0.5
  // its opposite; rise_direction tests side 0 and so gives the reverse.
  const bool one = (record_.get<rf::side>() == 1) != (record_.get<rf::pitch>() < 0);
  return one ? pivot_normal() : opposite(pivot_normal());
}

Archi_point Archi_roof::rise_direction() const {
  const bool one = (record_.get<rf::side>() == 0) != (record_.get<rf::pitch>() < 0);
  return one ? pivot_normal() : opposite(pivot_normal());
}

double Archi_roof::height_at(const Archi_point& p) const {
  const Archi_plane plane({record_.get<rf::begin_x>(), record_.get<rf::begin_y>(), 0},
                          fall_direction());
  const double d = ((p + plane.local_offset()) * plane.local_rotation()).y();
  // The pitch's sign has already chosen the direction, so only its size counts here. A point 2
  // from the line on the rising side, at 45 degrees, with level 3 and height 0.5, gives 2 + 3 +
  // 0.5 = 5.5.
  return d * std::tan(std::fabs(record_.get<rf::pitch>())) + record_.get<rf::pivot_level>() +
         record_.get<rf::pivot_height>();
}

double Archi_roof::level_at(const Archi_point& p) const {
  Archi_story_list stories;
  return height_at(p) + stories.story(get_story()).level();
}

double Archi_roof::top_level() {
  const Archi_polygon* outline = get_polygon();
  if (!outline || !outline->not_empty())
    return level_at({record_.get<rf::begin_x>(), record_.get<rf::begin_y>(), 0});
  // In the frame of the rising direction the farthest point on the rising side has the least y.
  const Archi_plane plane({0, 0, 0}, rise_direction() * (std::numbers::pi / 2));
  const Archi_polygon turned = (*outline + plane.local_offset()) * plane.local_rotation();
  // The box corner need not lie on the outline: height depends only on the distance from the pivot
  // line, so the corner's x does not matter. Rotation and offset are undone in reverse order.
  const Archi_point farthest =
      turned.bounding_box().min_corner() * plane.global_rotation() - plane.local_offset();
  return level_at(farthest);
}

}  // namespace Archi_frame
