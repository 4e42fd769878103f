/*
 * Takes opening rectangles that reach the face's edge out of the face outline, so that the outline
 * runs straight across them. run works on copies of the outline and of the flagged rectangles: the
 * bottom and top passes merge first and clear the flags of what they merged, and the crossing pass
 * handles rectangles still flagged. A notch of more than four points becomes the opening's new
 * polygon through rebuild. Emptied records are removed only at the end, because flags_ and boxes_
 * are indexed by record number until then.
 */
#include "Src/coverings/wall/notches.h"

#include <cmath>
#include <vector>

#include "Src/coverings/geometry/plan_geometry.h"
#include "Src/coverings/wall/end_steps.h"
#include "Src/coverings/wall/wall_tables.h"

namespace coverings {
namespace {

// The outline as the pass works on it: points 1 to count (entry 0 unused), the three markers.
struct outline_work {
  std::vector<face_point> p;
  // The points run round the face: the bottom from 1 to bottom_end, the right end up to right_end,
  // the top back to top_start, then the left end to count and round to 1.
  int32_t bottom_end = 0, right_end = 0, top_start = 0;
  int32_t count() const { return int32_t(p.size()) - 1; }
  // Removes points from .. to (inclusive); the markers after them move down.
  int32_t erase(int32_t from, int32_t to) {
    if (from > to || from < 1 || to > count()) return 0;
    const int32_t r = to - from + 1;
    p.erase(p.begin() + from, p.begin() + to + 1);
    // Erasing 3 to 5 takes a marker at 8 down to 5; a marker inside the removed range keeps its
    // number.
    for (int32_t* m : {&bottom_end, &right_end, &top_start})
      if (*m > to) *m -= r;
    return r;
  }
};

struct box {
  double left, right, bottom, top;
};

bool flagged(const opening_polygon* q) {
  return q && q->rectangle && q->count >= 3 && q->count <= opening_polygon_points;
}
// Points 1 and 3 are read as opposite corners. With an offset of 100, an opening from s 300 to
// 1200 becomes 200 to 1100 on the outline.
box rect_of(const opening_polygon& q, double offset) {
  return {q.points[1].s - offset, q.points[3].s - offset, q.points[1].z, q.points[3].z};
}
bool on_left(const face_point& p, const box& b) {
  return std::fabs(p.s - b.left) < 1e-6 && b.bottom - 1e-6 < p.z && p.z < b.top + 1e-6;
}
bool on_right(const face_point& p, const box& b) {
  return std::fabs(p.s - b.right) < 1e-6 && b.bottom - 1e-6 < p.z && p.z < b.top + 1e-6;
}
bool outside(const face_point& p, const box& b) {
  return p.s < b.left - 1e-6 || p.s > b.right + 1e-6 || p.z < b.bottom - 1e-6 || p.z > b.top + 1e-6;
}
plan_point as_plan(const face_point& p) { return {p.s, p.z, 0}; }

// The corner closing a polygon rebuilt from outline points, by the bottom or the top rule.
bool closing_corner(const opening_polygon& q, bool bottom_rule, face_point& corner) {
  if (q.count < 1) return false;
  const face_point &first = q.points[1], &last = q.points[q.count];
  if (std::fabs(first.z - last.z) <= 1e-6) return false;
  const bool first_higher = first.z > last.z;
  // The corner takes the lower of the two heights by the bottom rule and the higher by the top
  // rule: first (0, 200) and last (900, 0) give (0, 0) or (900, 200). Equal heights need no
  // corner, as the closing edge is already level.
  const bool to_first = bottom_rule ? first_higher : last.z > first.z;
  corner = to_first ? face_point{first.s, last.z} : face_point{last.s, first.z};
  return true;
}

class notch_pass {
 public:
  notch_pass(bool curved, double offset)
      : curved_(curved), offset_(offset), table_(wall_tables().openings) {}

  void run();

 private:
  opening_polygon* polygon(int32_t r) { return table_.at(r); }
  // The first flagged rectangle with the point on its left side: its record, or 0.
  int32_t rectangle_left_of(const face_point& p) {
    for (std::size_t r = 1; r < flags_.size(); ++r)
      if (flags_[r] && on_left(p, boxes_[r])) return int32_t(r);
    return 0;
  }
  // Clears record r's rectangle flag, in the table and in the pass's copy.
  void clear_flag(int32_t r) {
    if (opening_polygon* q = polygon(r)) q->rectangle = 0;
    if (r >= 1 && std::size_t(r) < flags_.size()) flags_[std::size_t(r)] = 0;
  }
  // Points taken from the outline, walked by the index sequence, as the polygon's new points;
  // false (the polygon left out of the covering) when they and the closing corner pass its
  // capacity.
  template <class Next>
  bool rebuild(int32_t r, int32_t first, int32_t n, Next next_of, int32_t prev_index,
               bool bottom_rule, bool top_rule);
  bool merge_bottom(face_point& point, int32_t start, int32_t e, int32_t& out);
  bool merge_top(face_point& point, int32_t start, int32_t e, int32_t& out);
  void bottom_pass();
  void top_pass();
  void crossing_pass();
  bool exit(int32_t start, int step, const box& b, int32_t& index, face_point& point,
            bool& clipped);
  bool close_gap(int32_t i, int32_t j, bool bottom, bool top);
  int32_t next(int32_t i) const { return i >= o_.count() ? 1 : i + 1; }
  int32_t prev(int32_t i) const { return i <= 1 ? o_.count() : i - 1; }

  bool curved_;
  double offset_;
  opening_table& table_;
  outline_work o_;
  // The flagged rectangles as the pass found them, kept in step with the flags it clears: the
  // pass asks them for every outline point without reading the table again.
  std::vector<char> flags_;
  std::vector<box> boxes_;
};

template <class Next>
bool notch_pass::rebuild(int32_t r, int32_t first, int32_t n, Next next_of, int32_t prev_index,
                         bool bottom_rule, bool top_rule) {
  opening_polygon* q = polygon(r);
  if (!q) return false;
  opening_polygon built;
  // The points are treated as a closed ring: the last one stands before the first and the first
  // follows the last, so redundant points are found at the seam too.
  face_point kept = o_.p[std::size_t(prev_index)];
  int32_t i = first;
  bool room = true;
  for (int32_t k = 0; k < n; ++k, i = next_of(i)) {
    const face_point& pt = o_.p[std::size_t(i)];
    const face_point& following = o_.p[std::size_t(k + 1 < n ? next_of(i) : first)];
    if (is_redundant_point(as_plan(kept), as_plan(pt), as_plan(following), curved_)) continue;
    kept = pt;
    if (built.count >= opening_polygon_points) {
      room = false;
      break;
    }
    built.points[++built.count] = {pt.s + offset_, pt.z};
  }
  face_point corner;
  if (room && (bottom_rule || top_rule) && closing_corner(built, bottom_rule, corner)) {
    if (built.count >= opening_polygon_points)
      room = false;
    else
      built.points[++built.count] = corner;
  }
  if (!room) {
    // Left out of the covering; the outline keeps its notch.
    q->count = 0;
    clear_flag(r);
    return false;
  }
  built.rectangle = 0;
  *q = built;
  clear_flag(r);
  return true;
}

// Finds how far the notch that starts at point reaches: to the last outline point on the
// rectangle's right side or, failing that, to the edge that crosses this side. On success out is
// the last outline point up to there, and point is the place on the right side from which the
// caller looks for an abutting rectangle.
bool notch_pass::merge_bottom(face_point& point, int32_t start, int32_t e, int32_t& out) {
  out = start;
  const int32_t r = rectangle_left_of(point);
  if (r == 0) return false;
  const box b = boxes_[std::size_t(r)];
  int32_t j = 0;
  for (int32_t t = start + 1; t <= e && j == 0; ++t)
    if (on_right(o_.p[std::size_t(t)], b)) j = t;
  if (j != 0) {
    int32_t k = j + 1;
    while (k <= e && on_right(o_.p[std::size_t(k)], b)) ++k;
    // The outline must leave the rectangle right after its right side; if it turns back inside or
    // ends there, nothing is merged.
    if (k > o_.count() || !outside(o_.p[std::size_t(k)], b)) return false;
    bool all_in = true;
    for (int32_t t = start; t < k && all_in; ++t) all_in = !outside(o_.p[std::size_t(t)], b);
    // A plain notch has four points, two on each side, and the opening's rectangle already
    // describes it; from five points on, the notch's own shape is copied.
    if (k - start > 4 && all_in) {
      auto next_of = [](int32_t t) { return t + 1; };
      if (!rebuild(r, start, k - start, next_of, k - 1, true, false)) return false;
    }
    clear_flag(r);
    out = k - 1;
    point = o_.p[std::size_t(out)];
    return true;
  }
  for (int32_t t = start + 1; t <= e; ++t) {
    const face_point &a = o_.p[std::size_t(t - 1)], &c = o_.p[std::size_t(t)];
    if (!(a.s < b.right && c.s > b.right)) continue;
    // From (0, 0) to (200, 50) with the right side at 100, h is 25. The strict test above keeps
    // the divisor positive.
    const double h = a.z + (c.z - a.z) * (b.right - a.s) / (c.s - a.s);
    if (b.bottom - 1e-6 <= h && h <= b.top + 1e-6) {
      point = {b.right, h};
      clear_flag(r);
      out = t - 1;
      return true;
    }
  }
  return false;
}

// The mirror of merge_bottom: the top run is stored from right to left, so going from left to
// right means counting indices down, and out ends below start.
bool notch_pass::merge_top(face_point& point, int32_t start, int32_t e, int32_t& out) {
  out = start;
  const int32_t r = rectangle_left_of(point);
  if (r == 0) return false;
  const box b = boxes_[std::size_t(r)];
  int32_t j = 0;
  for (int32_t t = start - 1; t >= e && t >= 1 && j == 0; --t)
    if (on_right(o_.p[std::size_t(t)], b)) j = t;
  if (j != 0) {
    int32_t k = j - 1;
    while (k >= e && k >= 1 && on_right(o_.p[std::size_t(k)], b)) --k;
    if (k < 1 || !outside(o_.p[std::size_t(k)], b)) return false;
    bool all_in = true;
    for (int32_t t = start; t > k && all_in; --t) all_in = !outside(o_.p[std::size_t(t)], b);
    if (start - k > 4 && all_in) {
      auto next_of = [](int32_t t) { return t - 1; };
      if (!rebuild(r, start, start - k, next_of, k + 1, false, true)) return false;
    }
    clear_flag(r);
    out = k + 1;
    point = o_.p[std::size_t(out)];
    return true;
  }
  for (int32_t t = start - 1; t >= e && t >= 1; --t) {
    const face_point &a = o_.p[std::size_t(t + 1)], &c = o_.p[std::size_t(t)];
    if (!(a.s < b.right && c.s > b.right)) continue;
    const double h = a.z + (c.z - a.z) * (b.right - a.s) / (c.s - a.s);
    if (b.bottom - 1e-6 <= h && h <= b.top + 1e-6) {
      point = {b.right, h};
      clear_flag(r);
      out = t + 1;
      return true;
    }
  }
  return false;
}

void notch_pass::bottom_pass() {
  for (int32_t i = 1; i <= o_.bottom_end; ++i) {
    if (rectangle_left_of(o_.p[std::size_t(i)]) == 0) continue;
    face_point point = o_.p[std::size_t(i)];
    int32_t at = i, e = i;
    // Every merge clears a rectangle's flag: the rounds end.
    for (int32_t round = 0; round <= table_.count; ++round) {
      int32_t out = at;
      if (!merge_bottom(point, at, o_.bottom_end, out)) break;
      e = at = out;
    }
    if (e <= i) continue;
    const bool run_end = e == o_.bottom_end;
    // With i = 3 and e = 7, points 4 to 6 go and the old point 7 becomes 4. Whether e ended the
    // bottom run is noted before this, because the removal moves bottom_end.
    o_.erase(i + 1, e - 1);
    const int32_t e_now = i + 1 <= e - 1 ? i + 1 : e;
    face_point &pi = o_.p[std::size_t(i)], &pe = o_.p[std::size_t(e_now)];
    // Where the notch takes in an end of the bottom run, that end is lowered to the other side's
    // height if it is the higher one: 0 and 2100 both become 0. The top pass raises its ends in
    // the same way.
    if (run_end && pe.z > pi.z) pe.z = pi.z;
    if (i == 1 && pi.z > pe.z) pi.z = pe.z;
  }
}

void notch_pass::top_pass() {
  for (int32_t j = o_.top_start; j >= o_.right_end && j >= 1; --j) {
    if (rectangle_left_of(o_.p[std::size_t(j)]) == 0) continue;
    face_point point = o_.p[std::size_t(j)];
    int32_t at = j, e = j;
    for (int32_t round = 0; round <= table_.count; ++round) {
      int32_t out = at;
      if (!merge_top(point, at, o_.right_end, out)) break;
      e = at = out;
    }
    if (e >= j) continue;
    const bool was_top_start = j == o_.top_start;
    // The removed points lie below j, so j moves down while e stays: with e = 4 and j = 9, points
    // 5 to 8 go and j becomes 5. The loop then goes on from e.
    const int32_t removed = o_.erase(e + 1, j - 1);
    const int32_t j_now = j - removed;
    face_point &pj = o_.p[std::size_t(j_now)], &pe = o_.p[std::size_t(e)];
    if (e == o_.right_end && pj.z > pe.z) pe.z = pj.z;
    if (was_top_start && pe.z > pj.z) pj.z = pe.z;
    j = j_now;
  }
}

// Walks round the outline from a point inside the box to the first point outside, which becomes
// index; point is where the outline meets the border. At most count steps are made, so an outline
// wholly inside the box answers false. clipped is set but not reset here, so one flag serves both
// directions.
bool notch_pass::exit(int32_t start, int step, const box& b, int32_t& index, face_point& point,
                      bool& clipped) {
  const int32_t n = o_.count();
  int32_t last_in = start, at = start;
  index = 0;
  bool found = false;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t to = step > 0 ? next(at) : prev(at);
    const plan_point q = as_plan(o_.p[std::size_t(to)]);
    if (!point_in_box(q, b.left, b.right, b.bottom, b.top)) {
      found = true;
      index = to;
      break;
    }
    last_in = at = to;
  }
  if (!found) return false;
  const face_point &in = o_.p[std::size_t(last_in)], &out = o_.p[std::size_t(index)];
  const bool strictly = in.s > b.left + 1e-6 && in.s < b.right - 1e-6 && in.z > b.bottom + 1e-6 &&
                        in.z < b.top - 1e-6;
  if (!strictly) {
    point = in;
    return true;
  }
  if (std::fabs(in.z - out.z) <= 1e-6) {
    point = {out.s > b.right ? b.right : b.left, out.z};
  } else if (std::fabs(in.s - out.s) <= 1e-6) {
    point = {out.s, out.z > b.top ? b.top : b.bottom};
  } else {
    plan_point p0 = as_plan(out), p1 = as_plan(in);
    if (!clip_segment(p0, p1, b.left, b.right, b.bottom, b.top)) {
      index = 0;
      return false;
    }
    point = {p0.x, p0.y};
    clipped = true;
  }
  return true;
}

// Squares the line between two points of different height by overwriting point i + 1, so that
// point must lie between them and be free to lose. The bottom takes the lower height, the top the
// higher: (0, 0) and (900, 2100) give (900, 0) or (0, 2100).
bool notch_pass::close_gap(int32_t i, int32_t j, bool bottom, bool top) {
  const face_point pi = o_.p[std::size_t(i)], pj = o_.p[std::size_t(j)];
  if (!(std::fabs(pi.z - pj.z) > 1e-6) || !(bottom || top)) return false;
  face_point& corner = o_.p[std::size_t(i + 1)];
  const bool low_first = bottom ? pi.z <= pj.z : pj.z <= pi.z;
  corner = low_first ? face_point{pj.s, pi.z} : face_point{pi.s, pj.z};
  return true;
}

void notch_pass::crossing_pass() {
  for (int32_t r = 1; r <= table_.count; ++r) {
    if (std::size_t(r) >= flags_.size() || !flags_[std::size_t(r)]) continue;
    const box b = boxes_[std::size_t(r)];
    const int32_t n_points = o_.count();
    int32_t a = 0, bi = 0;
    face_point A, B;
    bool clipped = false;
    for (int32_t j = 1; j <= n_points; ++j) {
      if (!point_in_box(as_plan(o_.p[std::size_t(j)]), b.left, b.right, b.bottom, b.top)) continue;
      bool c = false;
      int32_t ia = 0, ib = 0;
      face_point pa, pb;
      if (exit(j, -1, b, ia, pa, c) && ia != 0 && exit(j, 1, b, ib, pb, c) && ib != 0) {
        a = ia;
        bi = ib;
        A = pa;
        B = pb;
        clipped = c;
        break;
      }
    }
    if (a == 0) continue;
    const int32_t be = o_.bottom_end, re = o_.right_end, ts = o_.top_start;
    // The run of the edge that leaves a, and below it the run of the edge that arrives at bi: 1
    // bottom, 2 right, 3 top, 4 left. On a face of four points with the markers at 2, 3 and 4, a =
    // 4 and bi = 1 are both on the left.
    const int run_a = a < be ? 1 : (re <= a && a < ts) ? 3 : (a >= ts && a >= re) ? 4 : 2;
    const int run_b = bi < 2 ? 4 : bi <= be ? 1 : bi <= re ? 2 : bi <= ts ? 3 : 4;
    int kind = run_a;
    if (run_a != run_b) {
      // Kinds 5 to 8 pass one corner of the face, from one run into the next, with 4 leading back
      // to 1; a notch that spans more is left alone.
      if (run_b != run_a % 4 + 1) continue;
      kind = 4 + run_a;
    }
    bool bottom = kind == 1 || kind == 5 || kind == 8;
    bool top = kind == 3 || kind == 6 || kind == 7;
    if (clipped) bottom = top = false;
    int32_t n = bi - a - 1;
    // The count may go past the start of the ring: of 12 points, a = 10 and bi = 3 give -8 and
    // then 4, for points 11, 12, 1 and 2.
    if (n < 0) n += n_points;
    if (n > 4) {
      const int32_t first = next(a), before_b = prev(bi);
      auto next_of = [this](int32_t t) { return next(t); };
      if (!rebuild(r, first, n, next_of, before_b, bottom, top)) continue;
    }
    if (n < 3) continue;
    // Indices before any removal; A and B replace the exits' neighbours.
    auto cut = [&](int32_t ia, int32_t ib) -> int32_t {
      if (ib <= ia) return 0;
      o_.p[std::size_t(ia)] = A;
      o_.p[std::size_t(ib)] = B;
      const bool corner = ia + 1 < ib && close_gap(ia, ib, bottom, top);
      return corner ? 1 : 0;
    };
    switch (kind) {
      case 1:
      case 3: {
        if (!(a < bi)) break;
        // With a = 2, bi = 7 and A and B level, A goes to 3, B to 6, and points 4 and 5 are
        // removed; a corner would take place 4, and only 5 would go.
        const int32_t kept = a + 1 + cut(a + 1, bi - 1);
        o_.erase(kept + 1, bi - 2);
        break;
      }
      case 5: {
        const int32_t ib = be;
        if (!(a + 1 < ib)) break;
        const int32_t corner = cut(a + 1, ib);
        o_.erase(a + 1 + corner + 1, ib - 1);
        // Stepped back, the end of the bottom run lies on the corner.
        if (corner) o_.bottom_end -= 1;
        break;
      }
      case 6: {
        const int32_t ia = re, ib = bi - 1;
        if (!(ia < ib)) break;
        const int32_t corner = cut(ia, ib);
        if (corner) o_.right_end = ia + 1;
        o_.erase(ia + corner + 1, ib - 1);
        break;
      }
      case 7: {
        const int32_t ia = a + 1, ib = ts;
        if (!(ia < ib)) break;
        const int32_t corner = cut(ia, ib);
        if (corner) {
          // cut puts the corner beside A, but top_start has to mark it next to B. With ia = 5 and
          // ib = 9 it is copied from 6 to 8, points 6 and 7 go, and erase brings top_start down to
          // 6.
          o_.p[std::size_t(ib - 1)] = o_.p[std::size_t(ia + 1)];
          o_.top_start = ib - 1;
        }
        o_.erase(ia + 1, o_.top_start - 1);
        break;
      }
      case 8: {
        const int32_t ib = bi - 1;
        if (!(1 < ib)) break;
        const int32_t corner = cut(1, ib);
        if (corner) o_.p[1] = o_.p[2];
        o_.erase(2, ib - 1);
        break;
      }
      // Kinds 2 and 4 stay within one end of the face: the outline is not cut here, though the
      // polygon may have been rebuilt above.
      default:
        break;
    }
  }
}

void notch_pass::run() {
  face_outline& outline = wall_tables().outline;
  const int32_t count = outline.count;
  if (count < 1) return;
  o_.p.assign(std::size_t(count) + 1, face_point{});
  for (int32_t i = 1; i <= count; ++i)
    if (const face_point* q = outline.at(i)) o_.p[std::size_t(i)] = *q;
  o_.bottom_end = outline.bottom_end;
  o_.right_end = outline.right_end;
  o_.top_start = outline.top_start;
  if (o_.bottom_end > count || o_.right_end > count || o_.top_start > count)
    o_.bottom_end = o_.right_end = o_.top_start = count;
  flags_.assign(std::size_t(table_.count) + 1, 0);
  boxes_.assign(std::size_t(table_.count) + 1, box{});
  for (int32_t r = 1; r <= table_.count; ++r)
    if (const opening_polygon* q = polygon(r); flagged(q)) {
      flags_[std::size_t(r)] = 1;
      boxes_[std::size_t(r)] = rect_of(*q, offset_);
    }
  bottom_pass();
  top_pass();
  crossing_pass();
  for (int32_t i = 1; i <= o_.count(); ++i)
    if (face_point* q = outline.at(i)) *q = o_.p[std::size_t(i)];
  // The passes overwrite or remove points but add none, so the result fits in the entries it was
  // read from.
  outline.count = o_.count();
  outline.bottom_end = o_.bottom_end;
  outline.right_end = o_.right_end;
  outline.top_start = o_.top_start;
  // Notches left out of the covering.
  for (int32_t r = 1; r <= table_.count;) {
    const opening_polygon* q = polygon(r);
    // r does not advance after a removal, so the record that takes the freed number is looked at
    // too.
    if (q && q->count == 0) {
      remove_opening_record(table_, r);
    } else {
      ++r;
    }
  }
}

}  // namespace

int32_t merge_openings_into_outline(bool curved, double offset) {
  notch_pass(curved, offset).run();
  cut_end_steps(curved, offset);
  return 0;
}

}  // namespace coverings
