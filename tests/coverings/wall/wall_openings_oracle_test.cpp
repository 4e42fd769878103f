// The holes of a straight wall's model as each opening finds them, against the plain walk that
// reads every polygon of the model again for every opening: the indexed search gives the same
// polygons on seeded models with holes, shaped holes, split faces and windows around them.
#include <gmock/gmock.h>

#include <cmath>
#include <random>
#include <vector>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/wall/model_cache.h"
#include "Src/coverings/wall/wall_openings.h"
#include "host/codes.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"
#include "hostsim/model3d/model3d.h"
#include "kit/element_fixture.h"

namespace {

namespace c3 = host::component_3d;
using coverings::opening_polygon;
using coverings::opening_table;
using coverings::opening_window;

// The callers' loops reuse their records, so the record is cleared before the kind and index asked
// for are set; nothing of the last component stays in it.
int32_t read(uint32_t kind, int32_t index, host::component_3d_record& r) {
  r.clear();
  r.set<c3::kind>(kind);
  r.set<c3::index>(index);
  return coverings::read_model_component(r);
}

// Every polygon of every body walked for the one window, as the rebuild's steps state it.
int32_t plain_from_model(const void* info, const coverings::plan_point& face_end,
                         const coverings::plan_point& begin, double bottom_z,
                         const opening_window& w, int32_t& count, opening_table& scratch) {
  using coverings::plan_point;
  // The count is filled in only at the end: a return with an error code leaves it 0, even if
  // scratch already holds polygons.
  count = 0;
  scratch.count = 0;
  // u is the face's direction in plan, with length 1, so the normal test below does not depend on
  // the wall's length.
  plan_point d{face_end.x - begin.x, face_end.y - begin.y, 0}, u;
  coverings::normalise(d, u);
  const int32_t first = host::read<host::info_3d::first_body>(info);
  const int32_t last = host::read<host::info_3d::last_body>(info);
  // The margin of 1e-6 on all four sides lets a hole that exactly fills its window count as
  // inside.
  auto in = [&](double s, double z) {
    return w.bottom - 1e-6 <= z && z <= w.top + 1e-6 && w.left - 1e-6 <= s && s <= w.right + 1e-6;
  };
  for (int32_t b = first; b <= last; ++b) {
    host::component_3d_record body, poly, vec, ref, edge, v1, v2;
    int32_t code = read(c3::body, b, body);
    // A deleted body is a gap in the range and is passed over; any other code ends the walk.
    if (code == host::err_deleted) continue;
    if (code != 0) return code;
    const int32_t edges = body.get<c3::edge_count>();
    for (int32_t p = 1; p <= body.get<c3::polygon_count>(); ++p) {
      if ((code = read(c3::polygon, p, poly)) != 0) return code;
      const int32_t vi = poly.get<c3::polygon_vector>();
      if ((code = read(c3::vector, std::abs(vi), vec)) != 0) return code;
      // A negative vector index means the stored vector reversed, so the index is read without its
      // sign and the sign goes into the normal.
      const double sign = vi < 0 ? -1 : 1;
      const plan_point n{sign * vec.get<c3::x>(), sign * vec.get<c3::y>(), sign * vec.get<c3::z>()};
      // Keeps upright polygons whose normal does not lean along the wall: with u = (1, 0, 0) the
      // normal (0, -1, 0) gives 0 and passes. The other side's (0, 1, 0) passes too and is left to
      // the line test on its points.
      if (coverings::dot_product(n, u) > 1e-6 || std::fabs(n.z) > 1e-6) continue;
      // Pending gathers the polygon's outer contour, while holes are written straight into
      // scratch.
      opening_polygon pending;
      // hole: past the outer contour. due: the current hole has no row yet. outside: the current
      // contour has left the window. started: the current hole has its row.
      bool hole = false, due = false, outside = false, started = false;
      for (int32_t r = poly.get<c3::polygon_first_reference>();
           r <= poly.get<c3::polygon_last_reference>(); ++r) {
        if ((code = read(c3::reference, r, ref)) != 0) return code;
        const int32_t e = ref.get<c3::reference_edge>();
        // A zero reference ends one contour and begins a hole. The outer contour is merged first,
        // so it meets holes of earlier polygons and not its own.
        if (e == 0) {
          if (pending.count > 0 && (code = coverings::merge_polygon_by_edge(pending, scratch)) != 0)
            return code;
          pending.count = 0;
          hole = due = true;
          outside = started = false;
          continue;
        }
        if (std::abs(e) > edges) break;
        if ((code = read(c3::edge, std::abs(e), edge)) != 0) return code;
        if ((code = read(c3::vertex, edge.get<c3::edge_vertex_1>(), v1)) != 0) return code;
        if ((code = read(c3::vertex, edge.get<c3::edge_vertex_2>(), v2)) != 0) return code;
        const plan_point a{v1.get<c3::x>(), v1.get<c3::y>(), v1.get<c3::z>()};
        const plan_point c{v2.get<c3::x>(), v2.get<c3::y>(), v2.get<c3::z>()};
        // One point off the face line ends the reading of this polygon; what pending holds by then
        // still reaches the merge after the loop.
        if (!coverings::point_on_line(begin, face_end, a) ||
            !coverings::point_on_line(begin, face_end, c))
          break;
        const coverings::face_point fa{coverings::plan_distance(begin, a), a.z - bottom_z};
        const coverings::face_point fc{coverings::plan_distance(begin, c), c.z - bottom_z};
        if (!outside && in(fa.s, fa.z) && in(fc.s, fc.z)) {
          if (!hole) {
            // With no hole in the table there is nothing to merge with, so the outer contour is
            // not gathered.
            if (scratch.count > 0) {
              if (pending.count >= coverings::opening_polygon_points)
                return coverings::too_many_points;
              pending.points[++pending.count] = fa;
            }
            continue;
          }
          if (due) {
            opening_polygon* lastp = scratch.at(scratch.count);
            // A hole dropped for leaving the window keeps its row with count 0, and the next hole
            // takes that row instead of adding one.
            if (!(scratch.count > 0 && lastp && lastp->count == 0)) {
              // Rows count from 1. With capacity 4 and 3 rows in use, 3 + 1 >= 4 grows the table
              // to 10 before the fourth row is written.
              if (scratch.count + 1 >= scratch.capacity && !scratch.grow_to(scratch.count + 7))
                return coverings::own_failure;
              *scratch.at(scratch.count + 1) = {};
              ++scratch.count;
            }
            due = false;
            started = true;
          }
          opening_polygon& cur = *scratch.at(scratch.count);
          if (cur.count >= coverings::opening_polygon_points) return coverings::too_many_points;
          // Adds the point where the edge starts as the contour runs: a negative reference walks
          // the edge backwards, so that is its second vertex.
          cur.points[++cur.count] = e > 0 ? fa : fc;
        } else if (!outside) {
          // The first edge out of the window drops the whole contour. A row is emptied only if
          // this hole opened it; otherwise the last row belongs to an earlier hole.
          if (!hole)
            pending.count = 0;
          else if (started)
            scratch.at(scratch.count)->count = 0;
          outside = true;
        }
      }
      // The last contour has no zero reference after it, so a polygon without holes is merged
      // here.
      if (pending.count > 0 && (code = coverings::merge_polygon_by_edge(pending, scratch)) != 0)
        return code;
    }
  }
  // A dropped hole may have left the last row empty; it must not count as a polygon.
  if (scratch.count > 0 && scratch.at(scratch.count)->count == 0) --scratch.count;
  count = scratch.count;
  return count == 0 ? -1 : 0;
}

// Puts the code, the count and each polygon's size ahead of the points, so two results are equal
// only if their rows are divided alike. The points are compared exactly, in order and from the
// same start.
std::vector<double> flat(int32_t code, int32_t count, opening_table& t) {
  std::vector<double> out{double(code), double(count)};
  for (int32_t r = 1; r <= count; ++r) {
    const opening_polygon& p = *t.at(r);
    out.push_back(p.count);
    for (int32_t i = 1; i <= p.count; ++i) {
      out.push_back(p.points[i].s);
      out.push_back(p.points[i].z);
    }
  }
  return out;
}

using wall_openings_oracle = testkit::element_fixture;

TEST_F(wall_openings_oracle, the_indexed_holes_are_the_plain_walks_holes) {
  for (uint32_t run : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(run);
    std::mt19937 rng(run);
    std::uniform_real_distribution<double> unit(0, 1);
    const double length = 20;
    // A face with holes, some shaped; a second face polygon split off at the far end; a
    // polygon of the other side that the line test stops; panes filling some holes.
    hostsim::model3d::mesh_builder b;
    auto v = [&](double s, double z, double y = 0) { return b.add_vertex(s, y, z); };
    // The first loop is the outer contour and the rest are holes. It stops at 18; the holes end at
    // 17.7 at the latest.
    std::vector<std::vector<int32_t>> loops{{v(0, 0), v(length - 2, 0), v(length - 2, 3), v(0, 3)}};
    std::vector<opening_window> windows;
    std::vector<std::vector<int32_t>> panes;
    for (int32_t i = 0; i < 8; ++i) {
      const double lo = 0.5 + 2.2 * i + 0.3 * unit(rng), hi = lo + 0.5 + unit(rng);
      const double bottom = 0.3 + unit(rng), top = bottom + 0.5 + unit(rng);
      std::vector<int32_t> hole{v(lo, bottom), v(hi, bottom), v(hi, top)};
      // Holes 0, 3 and 6 get a fifth point 0.3 above their top, which just fits the first window
      // below but not the second.
      if (i % 3 == 0) hole.push_back(v((lo + hi) / 2, top + 0.3));
      hole.push_back(v(lo, top));
      loops.push_back(hole);
      // Some holes are filled by a pane in the face's plane: the pane's polygon merges away.
      if (i % 4 == 1) panes.push_back({hole.rbegin(), hole.rend()});
      // Its own window, one a little short of it, one around it and its neighbour.
      windows.push_back({lo, hi, bottom, top + 0.3});
      // 0.01 is far more than the 1e-6 margin, so the hole's left corners lie outside and the hole
      // is dropped.
      windows.push_back({lo + 0.01, hi, bottom, top});
      windows.push_back({lo - 1.5, hi + 1.5, bottom - 0.2, top + 0.5});
    }
    b.add_face(loops, {0, -1, 0}, 1);
    for (const auto& pane : panes) b.add_face({pane}, {0, -1, 0}, 3);
    b.add_face({{v(length - 2, 0), v(length, 0), v(length, 3), v(length - 2, 3)}}, {0, -1, 0}, 1);
    b.add_face({{v(0, 0, 0.3), v(0, 3, 0.3), v(length, 3, 0.3), v(length, 0, 0.3)}}, {0, 1, 0}, 2);
    windows.push_back({length - 2.5, length + 0.5, -0.5, 3.5});
    // Takes in the whole face: 8 holes outgrow the 4 rows asked for at first, and the panes over
    // holes 1 and 5 remove two again.
    windows.push_back({-1, length + 1, -1, 4});

    host::element_record r;
    const auto& e = seed(host::wall::type, r);
    hostsim::model3d::seed(e.guid(), {b.take()});
    host::info_3d_record info;
    ASSERT_EQ(host_element_get_3d_info(1, e.index(), info.data()), host::no_error);
    coverings::rebuild_model_cache().clear();
    const coverings::plan_point begin{0, 0, 0}, end{length, 0, 0};
    // One model answers all the windows of a run, so anything a search left behind would show in
    // the next one's result.
    coverings::opening_model model(info.data(), end, begin, {}, 0, 0);
    opening_table a, c;
    ASSERT_TRUE(a.create() && a.grow_to(4) && c.create() && c.grow_to(4));
    int32_t found = 0, none = 0;
    for (const opening_window& w : windows) {
      int32_t na = 0, nc = 0;
      const int32_t ca = plain_from_model(info.data(), end, begin, 0, w, na, a);
      const int32_t cc = model.from_model(w, nc, c);
      EXPECT_EQ(flat(cc, nc, c), flat(ca, na, a)) << w.left << " .. " << w.right;
      (ca == 0 ? found : none) += 1;
    }
    // Two searches that found nothing would agree as well, so both outcomes have to occur in each
    // run.
    EXPECT_GT(found, 0) << "windows with holes";
    EXPECT_GT(none, 0) << "windows without: short of their hole, or their hole filled";
    model.release();
    a.release();
    c.release();
    coverings::rebuild_model_cache().clear();
  }
}

}  // namespace
