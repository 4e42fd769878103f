/*
 * Writes a computed wall face and the wall's attributes into a covering's parameter list.
 * wall_write_parameters drives it: scalars first, then the arrays for openings, junctions, mitres
 * and outline runs, taken from the module's shared working tables. It changes those tables on the
 * way, sorting the junctions and correcting outline markers. The sort has to come before the
 * junction rows and the mitres, because both number their rows by the sorted order.
 */
#include "Src/coverings/wall/wall_params.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Src/coverings/engine/param_list.h"

namespace coverings {
namespace {

constexpr double degrees = std::numbers::pi / 180.0;

// A mitre angle in degrees as the part takes it: kept within 1..179, in radians.
double mitre(double a) { return std::min(std::max(a, 1.0), 179.0) * degrees; }

// A curved face is measured along its arc, so radius 4 with sweep 0.5 gives 2. When either value
// is within 1e-6 of zero or negative, the plan distance between the face's two end points stands
// in.
double face_length(double r1, double sweep, const junction_record& face) {
  if (r1 > 1e-6 && sweep > 1e-6) return r1 * sweep;
  return plan_distance({face.first_x, face.first_y, 0}, {face.second_x, face.second_y, 0});
}

// Results of the single writes are ignored, so one failing name does not stop the rest. BEGA and
// ENDA are converted to radians without the limits of mitre(): a begin angle of 0.5 degrees goes
// out as 0.5 degrees here, but as 1 degree in "ac_angles".
void write_scalars(double r1, double sweep, double segments, uint8_t side, const wall_attributes& w,
                   const junction_record& face, HostHandle list) {
  set_real_param(list, "ac_accessory_debug", 0);
  set_real_param(list, "ac_wall_radius", r1);
  set_real_param(list, "ac_refside", side != 0 ? 1 : 0);
  set_real_param(list, "ac_wall_resol", segments);
  set_real_param(list, "BEGA", face.begin_angle * degrees);
  set_real_param(list, "ENDA", face.end_angle * degrees);
  set_real_param(list, "ac_wall_height", face.top - face.bottom);
  set_real_param(list, "ac_wall_thk1", w.begin_thickness);
  set_real_param(list, "ac_wall_thk2", w.end_thickness);
  set_real_param(list, "ac_left_mat", w.left_material);
  set_real_param(list, "ac_right_mat", w.right_material);
  set_real_param(list, "ac_edge_mat", w.edge_material);
  set_real_param(list, "ac_wall_pen", w.wall_pen);
  set_real_param(list, "ac_cont_pen", w.contour_pen);
  set_real_param(list, "ac_back_pen", w.background_pen);
  set_real_param(list, "ac_fill_pen", w.fill_pen);
  set_real_param(list, "ac_fill_type", w.fill_type);
  set_real_param(list, "ac_line_type", w.line_type);
  set_real_param(list, "ac_wall_length", face_length(r1, sweep, face));
}

// "ac_wd_poly": one row per opening polygon. False at the first row that fails.
bool write_openings(double offset, const opening_table& openings, HostHandle list) {
  int32_t cache = -1;
  plan_point points[opening_polygon_points];
  for (int32_t k = 1; k <= openings.count; ++k) {
    const opening_polygon* o = openings.at(k);
    if (!o) return false;
    // The cap keeps n within the local buffer whatever count the record holds. Record points are
    // numbered from 1 and the buffer from 0, hence the shift by one.
    const int32_t n = std::min(o->count, opening_polygon_points);
    for (int32_t i = 0; i < n; ++i) points[i] = {o->points[i + 1].s, o->points[i + 1].z, 0};
    if (set_polygon_row(list, cache, "ac_wd_poly", k - 1, offset, n, points) != 0) return false;
  }
  return true;
}

// "ac_side_poly": one row per junction, in the sorted order, against the face's bottom.
void write_junction_rows(double offset, const junction_record& face,
                         const junction_table& junctions, HostHandle list) {
  int32_t cache = -1;
  for (int32_t k = 1; k <= junctions.count; ++k) {
    const junction_record* j = junctions.at(k);
    if (!j) return;
    // Heights become relative to the face and positions relative to its begin: with offset 0.5 and
    // bottom 1, a junction from 2 to 2.3 with heights 1 to 3 gives the row 1.5, 1.8, 0, 2.
    const double b0 = face.bottom;
    if (set_array_row4(list, cache, "ac_side_poly", k - 1, j->first_x - offset,
                       j->second_x - offset, j->bottom - b0, j->top - b0) != 0)
      return;
  }
}

// "ac_angles": the two mitres of each stretch of the face, before the first junction and after
// each. The result of the last row written.
int32_t write_angles(const junction_record& face, const junction_table& junctions,
                     HostHandle list) {
  int32_t cache = -1;
  int32_t result = 0;
  // There is one row more than there are junctions. Two junctions give (face begin, first begin),
  // (first end, second begin), (second end, face end); without junctions the single row holds the
  // face's own begin and end angles.
  for (int32_t k = 0; k <= junctions.count && result == 0; ++k) {
    const junction_record* j = k == 0 ? &face : junctions.at(k);
    const junction_record* next = k < junctions.count ? junctions.at(k + 1) : &face;
    if (!j || !next) return own_failure;
    const double first = k == 0 ? j->begin_angle : j->end_angle;
    const double second = k < junctions.count ? next->begin_angle : face.end_angle;
    result = set_array_row2(list, cache, "ac_angles", k, mitre(first), mitre(second));
  }
  return result;
}

// "ac_bot_poly" along the bottom run, then "ac_top_poly" along the top run from the near end.
int32_t write_outline_runs(const face_outline& outline, HostHandle list) {
  int32_t cache = -1;
  for (int32_t i = 1; i <= outline.bottom_end; ++i) {
    const face_point* p = outline.at(i);
    if (!p) return own_failure;
    const int32_t r = set_array_row2(list, cache, "ac_bot_poly", i - 1, p->s, p->z);
    if (r != 0) return r;
  }
  // The cache serves one array name, so it starts again at -1 before the name changes.
  cache = -1;
  // Runs backwards through the outline: top_start 6 and right_end 4 write points 6, 5, 4 as rows
  // 0, 1, 2. The test against 1 keeps point 0 out when right_end is 0.
  for (int32_t i = outline.top_start; i >= outline.right_end && i >= 1; --i) {
    const face_point* p = outline.at(i);
    if (!p) return own_failure;
    const int32_t r = set_array_row2(list, cache, "ac_top_poly", outline.top_start - i, p->s, p->z);
    if (r != 0) return r;
  }
  return 0;
}

}  // namespace

int32_t compare_junctions(const junction_record* a, const junction_record* b) {
  if (a == b || a->state == 0 || b->state == 0) return 0;
  // The tolerance makes equality intransitive: positions 0, 0.8e-6 and 1.6e-6 are equal pair by
  // pair, yet the first orders before the last. An ordinary library sort may not be given such an
  // order.
  if (a->first_x - b->first_x > 1e-6) return 1;
  if (b->first_x - a->first_x > 1e-6) return -1;
  return 0;
}

void sort_junctions(junction_table& table) {
  const int64_t n = table.count;
  // With fewer than two records, or when the table cannot reach its last record, the order is left
  // as it is.
  if (n < 2 || !table.at(n)) return;
  junction_record* first = table.at(1);
  std::vector<junction_record> from(first, first + n);
  std::vector<junction_record> to(static_cast<std::size_t>(n));
  // Bottom-up merge: a record of the right run goes first only when it orders strictly before
  // the left one, so equal records keep their order and every index stays within its run.
  for (int64_t width = 1; width < n; width *= 2) {
    // With 5 records the widths are 1, 2 and 4. At width 4 the runs are 0..3 and 4; at width 1 the
    // last record has no partner, so mid and hi are both 5 and it is copied through.
    for (int64_t lo = 0; lo < n; lo += 2 * width) {
      const int64_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      int64_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi)
        to[std::size_t(k++)] = compare_junctions(&from[std::size_t(j)], &from[std::size_t(i)]) < 0
                                   ? from[std::size_t(j++)]
                                   : from[std::size_t(i++)];
      while (i < mid) to[std::size_t(k++)] = from[std::size_t(i++)];
      while (j < hi) to[std::size_t(k++)] = from[std::size_t(j++)];
    }
    // After the swap the merged pass is in `from`, which is therefore what goes back to the table
    // at the end.
    from.swap(to);
  }
  std::copy(from.begin(), from.end(), first);
}

int32_t wall_write_parameters(double r1, double sweep, double segments, double offset, uint8_t side,
                              const wall_attributes& wall, HostHandle list) {
  wall_working_tables& t = wall_tables();
  const junction_record* at0 = t.junctions.at(0);
  if (!at0) return own_failure;
  const junction_record face = *at0;  // the block may move or be unreadable later
  const parameter_names names(list);
  write_scalars(r1, sweep, segments, side, wall, face, list);
  for (const char* name : {"ac_wd_poly", "ac_side_poly", "ac_angles", "ac_bot_poly", "ac_top_poly"})
    resize_array_param(list, name, 1, 2);

  sort_junctions(t.junctions);
  // A failed opening row skips the junction rows but leaves the result alone; mitres and outline
  // runs are still written.
  if (write_openings(offset, t.openings, list))
    write_junction_rows(offset, face, t.junctions, list);
  int32_t result = write_angles(face, t.junctions, list);

  face_outline& o = t.outline;
  // One marker beyond the count resets all three. With count 4 and markers 2, 3 and 6, the bottom
  // run then writes points 1 to 4 and the top run just point 4.
  if (o.bottom_end > o.count || o.right_end > o.count || o.top_start > o.count)
    o.bottom_end = o.right_end = o.top_start = o.count;
  if (result == 0) result = write_outline_runs(o, list);
  return result;
}

}  // namespace coverings
