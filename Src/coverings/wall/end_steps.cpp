/*
 * Finds the recesses at the two vertical ends of the wall face outline and stores each as a
 * flagged polygon in the opening table shared through wall_tables(). cut_end_steps picks the
 * stretch of outline for each end and walk_end collects the points between leaving the end line
 * and rejoining it. Each accepted step is appended as the last record, cleaned, used to drop
 * earlier records it hides, and then split at its concave corners. That order matters, because the
 * later stages look only at the table's last record.
 */
#include "Src/coverings/wall/end_steps.h"

#include <cmath>

#include "Src/coverings/geometry/plan_geometry.h"

namespace coverings {
namespace {

plan_point as_plan(const face_point& p) { return {p.s, p.z, 0}; }

// Room for the record after the table's last: at the capacity the table grows by seven.
bool reserve_opening_record(opening_table& table) {
  // Records are addressed from 1 and the new one goes to count + 1, so that index must stay below
  // the capacity.
  if (table.count + 1 < table.capacity) return true;
  return table.grow_to(table.count + 7);
}

// Whether a point lies beyond the polygon's slanted or upright segments towards the side.
enum class beyond { yes, no, unknown };
// The first segment that is not horizontal and whose height range holds q decides, by comparing
// q.s with the segment's s at q's height. On a segment from (10, 0) to (20, 100), a q at height 50
// is compared with s = 15: for side 1, s = 16 is beyond and s = 14 is not. A height that no such
// segment covers gives unknown.
beyond lies_beyond(const opening_polygon& l, const face_point& q, int side) {
  for (int32_t p = 2; p <= l.count; ++p) {
    const face_point &a = l.points[p - 1], &b = l.points[p];
    if (!(std::fabs(a.z - b.z) > 1e-6)) continue;
    const double lo = std::min(a.z, b.z), hi = std::max(a.z, b.z);
    if (!(lo - 1e-6 <= q.z && q.z <= hi + 1e-6)) continue;
    const double s = a.s + (b.s - a.s) * (q.z - a.z) / (b.z - a.z);
    const bool past = side == 1 ? q.s > s - 1e-6 : q.s < s + 1e-6;
    return past ? beyond::yes : beyond::no;
  }
  return beyond::unknown;
}

// Records the last one hides: each whose points all lie beyond it.
void drop_shadowed_polygons(opening_table& table, int side) {
  const opening_polygon* last = table.at(table.count);
  if (!last || last->count < 4 || table.count < 2) return;
  // A copy, because removing a record moves the later ones up and would change what the pointer
  // shows.
  const opening_polygon l = *last;
  // r advances only when nothing is removed, since a removal brings the next record to the same
  // index. The last record is never tested against itself.
  for (int32_t r = 1; r < table.count;) {
    const opening_polygon* q = table.at(r);
    bool drop = !q || q->count <= 0;
    if (!drop) {
      drop = true;
      const int32_t n = std::min(q->count, opening_polygon_points);
      // One point that is not clearly beyond keeps the record; unknown counts as not beyond.
      for (int32_t i = 1; i <= n && drop; ++i)
        drop = lies_beyond(l, q->points[i], side) == beyond::yes;
    }
    if (drop)
      remove_opening_record(table, r);
    else
      ++r;
  }
}

// A piece of the source polygon, points from + 1 .. to + 1, closed against the end line.
void add_step_polygon(opening_table& table, const opening_polygon& source, int32_t from, int32_t to,
                      double s_line) {
  if (!reserve_opening_record(table)) return;
  opening_polygon* out = table.at(table.count + 1);
  if (!out) return;
  opening_polygon piece;
  for (int32_t i = from + 1; i <= to + 1 && i <= source.count; ++i) {
    if (piece.count >= opening_polygon_points) break;
    piece.points[++piece.count] = source.points[i];
  }
  if (piece.count < 1) return;
  // If the piece does not end on the line, it is led there at its last height. A horizontal last
  // segment loses its end point first, so the new point extends that segment instead of adding a
  // redundant corner.
  if (std::fabs(piece.points[piece.count].s - s_line) > 1e-6) {
    if (piece.count > 1 &&
        std::fabs(piece.points[piece.count].z - piece.points[piece.count - 1].z) <= 1e-6)
      --piece.count;
    if (piece.count < opening_polygon_points)
      piece.points[piece.count + 1] = {s_line, piece.points[piece.count].z}, ++piece.count;
  }
  // The start is closed the same way: a horizontal first segment has its first point moved onto
  // the line, otherwise a point at the first height is appended to close the polygon.
  if (piece.count > 1 && std::fabs(piece.points[1].z - piece.points[2].z) <= 1e-6)
    piece.points[1].s = s_line;
  else if (piece.count < opening_polygon_points)
    piece.points[piece.count + 1] = {s_line, piece.points[1].z}, ++piece.count;
  piece.rectangle = 1;
  *out = piece;
  ++table.count;
}

// Cuts the last record at its concave corners into pieces closed against the end line.
void split_last_polygon(opening_table& table, double s_line) {
  const opening_polygon* last = table.at(table.count);
  if (!last || last->count < 4 || last->count > opening_polygon_points) return;
  // The pieces are cut from this copy, as adding records may grow the table while the source is
  // still needed.
  const opening_polygon l = *last;
  const int32_t at = table.count;
  int32_t start = 0;
  bool cut = false;
  for (int32_t i = 1; i + 2 <= l.count; ++i) {
    const face_point &p1 = l.points[i], &p2 = l.points[i + 1], &p3 = l.points[i + 2];
    // With the line at 100, the outline (100,0) (60,0) (60,30) (30,30) (30,50) (100,50) gives -900
    // at (60,30) and is cut there. The corner belongs to both pieces, which become the rectangles
    // 60 to 100 by 0 to 30 and 30 to 100 by 30 to 50.
    if ((p2.z - p1.z) * (p3.s - p2.s) - (p2.s - p1.s) * (p3.z - p2.z) < -1e-6) {
      add_step_polygon(table, l, start, i, s_line);
      start = i;
      cut = true;
    }
  }
  if (!cut) return;
  add_step_polygon(table, l, start, l.count - 1, s_line);
  // The uncut record goes only after its pieces are added behind it; they then move up by one.
  remove_opening_record(table, at);
}

// Walks one end of the outline (points from .. to) against the line at s0, adding a polygon
// for each step the checks accept. False when the table cannot grow.
bool walk_end(face_outline& outline, opening_table& table, bool curved, double offset, int32_t from,
              int32_t to, double s0, int side) {
  if (!reserve_opening_record(table)) return false;
  opening_polygon candidate;
  bool on_line = true;
  for (int32_t j = from; j <= to; ++j) {
    const face_point* q = outline.at(j);
    if (!q) break;
    // Stored points are shifted by offset, while the test against s0 uses the outline's own
    // unshifted s.
    const face_point p{q->s + offset, q->z};
    const bool on = std::fabs(q->s - s0) < 1e-6;
    // While the walk runs along the line, the candidate is restarted at each point, so a step
    // begins at the last point before the outline leaves the line.
    if (on && on_line) {
      candidate.count = 1;
      candidate.points[1] = p;
      continue;
    }
    if (!on) {
      if (candidate.count < opening_polygon_points) candidate.points[++candidate.count] = p;
      on_line = false;
      continue;
    }
    if (candidate.count < opening_polygon_points) candidate.points[++candidate.count] = p;
    candidate.rectangle = 1;
    const int32_t n = candidate.count;
    bool accepted = n >= 2;
    if (accepted) {
      const double rise_first = candidate.points[2].z - candidate.points[1].z;
      const double rise_last = candidate.points[n].z - candidate.points[n - 1].z;
      // Far end steps must not descend in their first and last segments, near end steps must not
      // climb, matching the direction in which each end is walked.
      accepted = side == 1 ? (rise_first >= -1e-6 && rise_last >= -1e-6)
                           : (rise_first < 1e-6 && rise_last < 1e-6);
    }
    if (accepted) {
      opening_polygon* slot = table.at(table.count + 1);
      if (!slot) return false;
      *slot = candidate;
      ++table.count;
      clean_polygon(*table.at(table.count), curved);
      drop_shadowed_polygons(table, side);
      split_last_polygon(table, s0 + offset);
      // Room for the next step is made now, because the slot at count + 1 is written without a
      // further check of the capacity.
      if (!reserve_opening_record(table)) return false;
    }
    // The point that closed the step starts the next one.
    on_line = true;
    candidate = opening_polygon{};
    candidate.count = 1;
    candidate.points[1] = p;
  }
  return true;
}

}  // namespace

void clean_polygon(opening_polygon& p, bool curved) {
  int32_t m = p.count;
  if (m < 1 || m > opening_polygon_points) return;
  if (m > 1 && std::fabs(p.points[m].s - p.points[1].s) < 1e-6 &&
      std::fabs(p.points[m].z - p.points[1].z) < 1e-6)
    --m;
  opening_polygon kept;
  kept.rectangle = p.rectangle;
  // The polygon is treated as closed, so the first point is judged against the last one. After
  // that prev is the last point kept, not the last one seen, so a run of redundant points is
  // measured from a point that remains.
  face_point prev = p.points[m];
  for (int32_t i = 1; i <= m; ++i) {
    const face_point& q = p.points[i];
    const face_point& next = p.points[i == m ? 1 : i + 1];
    if (is_redundant_point(as_plan(prev), as_plan(q), as_plan(next), curved)) continue;
    kept.points[++kept.count] = q;
    prev = q;
  }
  if (!curved && kept.count >= 3 &&
      point_on_line(as_plan(kept.points[kept.count - 1]), as_plan(kept.points[kept.count]),
                    as_plan(kept.points[1])))
    --kept.count;
  p = kept;
}

void remove_opening_record(opening_table& table, int32_t r) {
  for (int32_t k = r; k < table.count; ++k) {
    opening_polygon* to = table.at(k);
    const opening_polygon* from = table.at(k + 1);
    if (to && from) *to = *from;
  }
  // An index outside 1 .. count leaves the count alone.
  if (r >= 1 && r <= table.count) --table.count;
}

void cut_end_steps(bool curved, double offset) {
  wall_working_tables& t = wall_tables();
  face_outline& o = t.outline;
  opening_table& table = t.openings;
  if (!table.exists()) return;
  auto s_at = [&](int32_t i, double& s) {
    const face_point* q = o.at(i);
    if (!q || i < 1 || i > o.count) return false;
    s = q->s;
    return true;
  };
  double a = 0, b = 0;
  // The end qualifies only if at least one point lies between its two limits and both limits share
  // the same s. s_at fills a and b and fails on an index outside the outline, so the comparison
  // runs only on values that were read.
  if (o.right_end - o.bottom_end > 1 && s_at(o.bottom_end, a) && s_at(o.right_end, b) &&
      std::fabs(a - b) < 1e-6) {
    if (!walk_end(o, table, curved, offset, o.bottom_end, o.right_end, a, 1)) return;
  }
  if (o.count - o.top_start >= 2 && s_at(o.top_start, a) && s_at(1, b) && std::fabs(a - b) < 1e-6)
    walk_end(o, table, curved, offset, o.top_start, o.count, a, 0);
}

}  // namespace coverings
