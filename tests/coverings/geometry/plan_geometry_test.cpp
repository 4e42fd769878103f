// The plan geometry of the older covering code: the rules with their tolerances, and the host
// polygon of a memo read and rewritten within its handles.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "Src/coverings/geometry/plan_geometry.h"
#include "host/covering_records.h"
#include "host/element_records.h"
#include "kit/element_fixture.h"

namespace {

using namespace coverings;
constexpr double pi = std::numbers::pi;

TEST(plan_geometry, arc_segment_count_follows_its_rule) {
  struct row {
    double radius;
    double sides;
  };
  // A quarter circle of radius 1 is drawn with 62 sides: 2 pi / acos (1 / 1.005), truncated.
  const row rows[] = {{0, 36}, {1e-7, 36}, {0.5, 44}, {1, 62}, {1000, 1440}, {0.01, 36}};
  for (const row& r : rows) EXPECT_EQ(arc_segment_count(r.radius), r.sides) << r.radius;
}

TEST(plan_geometry, arc_centre_of_half_circles_and_straight_edges) {
  plan_point c{5, 5};
  EXPECT_TRUE(arc_centre({0, 0}, {2, 0}, pi, c));
  EXPECT_DOUBLE_EQ(c.x, 1);
  EXPECT_DOUBLE_EQ(c.y, 0);
  EXPECT_TRUE(arc_centre({0, 0}, {2, 0}, -pi + 5e-6, c));
  EXPECT_DOUBLE_EQ(c.x, 1);
  c = {5, 5};
  EXPECT_FALSE(arc_centre({0, 0}, {2, 0}, 1e-6, c));
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 0);
  // A quarter turn counter-clockwise from (1, 0) to (0, 1) turns about the origin.
  EXPECT_TRUE(arc_centre({1, 0}, {0, 1}, pi / 2, c));
  EXPECT_NEAR(c.x, 0, 1e-12);
  EXPECT_NEAR(c.y, 0, 1e-12);
  EXPECT_TRUE(arc_centre({1, 0}, {0, 1}, -pi / 2, c));
  EXPECT_NEAR(c.x, 1, 1e-12);
  EXPECT_NEAR(c.y, 1, 1e-12);
}

TEST(plan_geometry, angles_and_vectors) {
  EXPECT_EQ(safe_atan2(9e-6, -9e-6), 0);
  EXPECT_DOUBLE_EQ(safe_atan2(1, 0), pi / 2);
  plan_point u{3, 4, 0};
  EXPECT_DOUBLE_EQ(normalise({3, 4, 0}, u), 5);
  EXPECT_DOUBLE_EQ(u.x, 0.6);
  plan_point kept{7, 7, 7};
  EXPECT_EQ(normalise({1e-11, 0, 0}, kept), 0);
  EXPECT_EQ(kept.x, 7);
  EXPECT_DOUBLE_EQ(angle_between({1, 0}, {0, 2}), pi / 2);
  EXPECT_EQ(angle_between({1, 0}, {2, 0}), 0);
  EXPECT_EQ(angle_between({1, 0}, {-2, 0}), pi);
  EXPECT_DOUBLE_EQ(signed_angle({1, 0}, {0, -1}), -pi / 2);
  EXPECT_DOUBLE_EQ(signed_angle({1, 0}, {0, 1}), pi / 2);
  // A clockwise turn beyond pi - sweep / 2 counts as the positive turn.
  EXPECT_DOUBLE_EQ(sweep_angle({1, 0}, {0, -1}, 1.5 * pi), 3 * pi / 2);
  EXPECT_DOUBLE_EQ(sweep_angle({1, 0}, {0, -1}, pi), -pi / 2);
  double first = 0, second = 0;
  EXPECT_EQ(junction_angles({1, 0}, {1, 0}, {0, 1}, {0, 1}, first, second), 0);
  EXPECT_DOUBLE_EQ(first, 135);
  EXPECT_DOUBLE_EQ(second, 45);
  plan_point v;
  vector_between(v, {1, 2, 3}, {4, 6, 8});
  EXPECT_EQ(dot_product(v, {1, 1, 1}), 12);
  EXPECT_EQ(plan_distance({0, 0, 9}, {3, 4, -9}), 5);
  EXPECT_EQ(plan_length(6, 8), 10);
}

TEST(plan_geometry, point_tests_use_their_tolerances) {
  EXPECT_TRUE(point_on_line({0, 0}, {1, 0}, {7, 5e-7}));
  EXPECT_FALSE(point_on_line({0, 0}, {1, 0}, {7, 2e-6}));
  // The test is not scaled by the segment's length.
  EXPECT_FALSE(point_on_line({0, 0}, {10, 0}, {7, 5e-7}));
  EXPECT_TRUE(point_in_box({1 + 5e-7, 0}, 0, 1, 0, 1));
  EXPECT_FALSE(point_in_box({1 + 2e-6, 0}, 0, 1, 0, 1));
  EXPECT_TRUE(points_equal_3d({0, 0, 0}, {5e-7, -5e-7, 5e-7}));
  EXPECT_FALSE(points_equal_3d({0, 0, 0}, {0, 0, 2e-6}));
  // Repeats of the previous point, always; points on the neighbours' line only with the test.
  EXPECT_TRUE(is_redundant_point({1, 1}, {1 + 5e-7, 1}, {5, 9}, false));
  EXPECT_FALSE(is_redundant_point({0, 0}, {1, 1.0001}, {2, 2}, false));
  EXPECT_TRUE(is_redundant_point({0, 0}, {1, 1.0001}, {2, 2}, true));
  EXPECT_FALSE(is_redundant_point({0, 0}, {1, 1.001}, {2, 2}, true));
  // Off the origin, along a shallow line and a steep one.
  EXPECT_TRUE(is_redundant_point({1, 3}, {3, 4.0001}, {5, 5}, true));
  EXPECT_FALSE(is_redundant_point({1, 3}, {3, 4.001}, {5, 5}, true));
  EXPECT_TRUE(is_redundant_point({3, 1}, {4.0001, 3}, {5, 5}, true));
  EXPECT_FALSE(is_redundant_point({3, 1}, {4.001, 3}, {5, 5}, true));
  EXPECT_TRUE(is_redundant_point({0, 0}, {0, 3}, {0, 5}, true));
  EXPECT_TRUE(is_redundant_point({0, 0}, {0.0001, 3}, {0, 5}, true));
}

TEST(plan_geometry, segment_intersections) {
  plan_point at{9, 9};
  EXPECT_TRUE(segment_intersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, at));
  EXPECT_NEAR(at.x, 1, 1e-12);
  EXPECT_NEAR(at.y, 1, 1e-12);
  at = {9, 9};
  // Collinear segments are parallel: no crossing, the output at the origin.
  EXPECT_FALSE(segment_intersection({0, 0}, {2, 0}, {1, 0}, {3, 0}, at));
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  EXPECT_FALSE(segment_intersection({0, 0}, {1, 1}, {3, 0}, {2, 1}, at));
  EXPECT_FALSE(segment_intersection({0, 0}, {1e-7, 0}, {0, 1}, {0, -1}, at));
  // A crossing at the end of a segment counts.
  EXPECT_TRUE(segment_intersection({0, 0}, {1, 0}, {1, -1}, {1, 1}, at));

  // The upper half of the unit circle, counter-clockwise from (1, 0) to (-1, 0).
  EXPECT_TRUE(arc_segment_intersection({1, 0}, {-1, 0}, pi, {0, 0}, {0, 2}, at));
  EXPECT_NEAR(at.y, 1, 1e-12);
  EXPECT_FALSE(arc_segment_intersection({1, 0}, {-1, 0}, pi, {0, 0}, {0, -2}, at));
  EXPECT_FALSE(arc_segment_intersection({1, 0}, {-1, 0}, pi, {2, 0}, {2, 2}, at));
  // The lower half, clockwise from (1, 0) to (-1, 0).
  EXPECT_TRUE(arc_segment_intersection({1, 0}, {-1, 0}, -pi, {0, 0}, {0, -2}, at));
  EXPECT_NEAR(at.y, -1, 1e-12);
  // A crossing at the segment's own end is not taken.
  EXPECT_FALSE(arc_segment_intersection({1, 0}, {-1, 0}, pi, {0, -1}, {0, 1}, at));
}

TEST(plan_geometry, clip_segment_to_a_box) {
  struct row {
    const char* label;
    plan_point p0, p1;
    bool kept;
    plan_point q0, q1;
  };
  const row rows[] = {
      {"along_the_top_edge", {-1, 2}, {5, 2}, false, {}, {}},
      {"along_the_left_edge", {0, -1}, {0, 3}, false, {}, {}},
      {"outside", {-1, 3}, {5, 3}, false, {}, {}},
      {"across", {-1, 1}, {5, 1}, true, {0, 1}, {4, 1}},
      {"diagonal", {-2, -1}, {6, 3}, true, {0, 0}, {4, 2}},
      {"inside", {1, 1}, {2, 1.5}, true, {1, 1}, {2, 1.5}},
      {"steep_through_bottom_and_top", {1, -1}, {3, 3}, true, {1.5, 0}, {2.5, 2}},
      {"steep_from_above", {3, 3}, {1, -1}, true, {2.5, 2}, {1.5, 0}},
  };
  for (const row& r : rows) {
    plan_point p0 = r.p0, p1 = r.p1;
    EXPECT_EQ(clip_segment(p0, p1, 0, 4, 0, 2), r.kept) << r.label;
    if (!r.kept) continue;
    EXPECT_NEAR(p0.x, r.q0.x, 1e-12) << r.label;
    EXPECT_NEAR(p0.y, r.q0.y, 1e-12) << r.label;
    EXPECT_NEAR(p1.x, r.q1.x, 1e-12) << r.label;
    EXPECT_NEAR(p1.y, r.q1.y, 1e-12) << r.label;
  }
}

TEST(plan_geometry, arc_bounds_by_quadrants) {
  plan_box box;
  // A quarter from 0 to 90 degrees about the origin passes no axis beyond its ends.
  arc_bounds({1, 0.0}, {0, 1}, {0, 0}, box);
  EXPECT_EQ(box.xmax, 1);
  EXPECT_EQ(box.ymax, 1);
  EXPECT_EQ(box.xmin, 0);
  // From 45 to 135 degrees the top of the circle is passed.
  const double h = std::sqrt(0.5);
  arc_bounds({h, h}, {-h, h}, {0, 0}, box);
  EXPECT_DOUBLE_EQ(box.ymax, 1);
  EXPECT_DOUBLE_EQ(box.ymin, h);
  // From 80 to 10 degrees, counter-clockwise, the arc goes almost all the way round.
  arc_bounds({std::cos(1.4), std::sin(1.4)}, {std::cos(0.2), std::sin(0.2)}, {0, 0}, box);
  EXPECT_DOUBLE_EQ(box.xmin, -1);
  EXPECT_DOUBLE_EQ(box.ymin, -1);
  EXPECT_DOUBLE_EQ(box.xmax, 1);
  EXPECT_DOUBLE_EQ(box.ymax, 1);
}

TEST(plan_geometry, arc_points_of_a_quarter_circle) {
  std::vector<plan_point> buffer(arc_points_capacity);
  int32_t count = 0;
  arc_points(count, buffer.data(), {1, 0}, {0, 1}, pi / 2);
  // The start and the corners of the 62-gon that lie in the quarter.
  ASSERT_GE(count, 2);
  EXPECT_EQ(buffer[0].x, 1);
  EXPECT_EQ(buffer[0].y, 0);
  const double delta = 2 * pi / 62, corner = 1 / std::cos(delta / 2);
  EXPECT_EQ(count, 1 + 15);
  for (int32_t i = 1; i < count; ++i) {
    EXPECT_NEAR(std::hypot(buffer[i].x, buffer[i].y), corner, 1e-12) << i;
    EXPECT_GT(std::atan2(buffer[i].y, buffer[i].x), 0) << i;
    EXPECT_LT(std::atan2(buffer[i].y, buffer[i].x), pi / 2) << i;
  }
  // Clockwise back: the same corners in the other order.
  std::vector<plan_point> back(arc_points_capacity);
  int32_t back_count = 0;
  arc_points(back_count, back.data(), {0, 1}, {1, 0}, -pi / 2);
  ASSERT_EQ(back_count, count);
  for (int32_t i = 1; i < count; ++i) {
    EXPECT_NEAR(back[i].x, buffer[count - i].x, 1e-12) << i;
    EXPECT_NEAR(back[i].y, buffer[count - i].y, 1e-12) << i;
  }
}

TEST(plan_geometry, arc_points_stay_within_the_buffer) {
  std::vector<plan_point> buffer(arc_points_capacity);
  int32_t count = 0;
  // A radius far beyond the largest side count, swept almost all the way round: start and end
  // fall into one step of the polygon, and every corner lies between them.
  arc_points(count, buffer.data(), {5000, 0}, {5000 * std::cos(-0.001), 5000 * std::sin(-0.001)},
             2 * pi - 0.001);
  EXPECT_LE(count, arc_points_capacity);
  EXPECT_GT(count, 1400);
}

// ---------------------------------------------------------------- the memo's polygon

class plan_geometry_memo : public testkit::element_fixture {
 protected:
  void TearDown() override {
    kill(coords_);
    kill(ends_);
    kill(arcs_);
    element_fixture::TearDown();
  }
  static void kill(HostHandle& h) {
    if (h) BMKillHandle(&h);
  }
  // Coordinates numbered from 1, contour ends and arcs.
  void make(const std::vector<plan_point>& points, const std::vector<int32_t>& ends,
            const std::vector<host::polygon_arc_record>& arcs) {
    coords_ = BMAllocateHandle(int32_t(16 * (points.size() + 1)), 2, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
      std::memcpy(*coords_ + 16 * (i + 1), &points[i].x, 8);
      std::memcpy(*coords_ + 16 * (i + 1) + 8, &points[i].y, 8);
    }
    ends_ = BMAllocateHandle(int32_t(4 * ends.size()), 2, 0);
    if (!ends.empty()) std::memcpy(*ends_, ends.data(), 4 * ends.size());
    arcs_ = BMAllocateHandle(int32_t(16 * arcs.size()), 2, 0);
    for (std::size_t i = 0; i < arcs.size(); ++i) std::memcpy(*arcs_ + 16 * i, arcs[i].data(), 16);
    memo_.set<host::element_memo::coords>(coords_);
    memo_.set<host::element_memo::contour_ends>(ends_);
    memo_.set<host::element_memo::arcs>(arcs_);
  }
  static host::polygon_arc_record arc(int32_t b, int32_t e, double sweep) {
    host::polygon_arc_record r;
    r.set<host::polygon_arc::begin>(b);
    r.set<host::polygon_arc::end>(e);
    r.set<host::polygon_arc::sweep>(sweep);
    return r;
  }
  plan_point point(int64_t i) const {
    plan_point p;
    memo_polygon(memo_.data()).coord(i, p);
    return p;
  }

  HostHandle coords_ = nullptr, ends_ = nullptr, arcs_ = nullptr;
  host::element_memo_record memo_;
};

TEST_F(plan_geometry_memo, orient_contours_reverses_clockwise_contours_and_renumbers_arcs) {
  // Contour 0: a clockwise square with an arc on its edge 2 -> 3; contour 1 counter-clockwise.
  make({{0, 0},
        {0, 2},
        {2, 2},
        {2, 0},
        {0, 0},  // 1..5
        {5, 5},
        {6, 5},
        {6, 6},
        {5, 5}},  // 6..9
       {0, 5, 9}, {arc(2, 3, -0.5), arc(6, 7, 0.25)});
  const memo_polygon before(memo_.data());
  EXPECT_FALSE(contour_is_counter_clockwise(0, before, 2, true));
  EXPECT_TRUE(contour_is_counter_clockwise(1, before, 2, true));

  orient_contours(2, 2, memo_.data());
  const memo_polygon after(memo_.data());
  EXPECT_TRUE(contour_is_counter_clockwise(0, after, 2, true));
  const std::vector<std::pair<double, double>> expected = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0},
                                                           {5, 5}, {6, 5}, {6, 6}, {5, 5}};
  for (int64_t i = 1; i <= 9; ++i) {
    EXPECT_EQ(point(i).x, expected[i - 1].first) << i;
    EXPECT_EQ(point(i).y, expected[i - 1].second) << i;
  }
  int32_t b = 0, e = 0;
  double sweep = 0;
  // Edge 2 -> 3 became edge 3 -> 4, its sweep negated; the other contour's arc is untouched.
  ASSERT_TRUE(after.arc(0, b, e, sweep));
  EXPECT_EQ(b, 3);
  EXPECT_EQ(e, 4);
  EXPECT_EQ(sweep, 0.5);
  ASSERT_TRUE(after.arc(1, b, e, sweep));
  EXPECT_EQ(b, 6);
  EXPECT_EQ(e, 7);
  EXPECT_EQ(sweep, 0.25);
}

TEST_F(plan_geometry_memo, arcs_decide_the_sense_of_a_thin_contour) {
  // Two points joined by a straight edge and an arc: the arc's bulge alone gives an area.
  make({{0, 0}, {2, 0}, {0, 0}}, {0, 3}, {arc(2, 3, pi)});
  EXPECT_TRUE(contour_is_counter_clockwise(0, memo_polygon(memo_.data()), 1, true));
  kill(coords_);
  kill(ends_);
  kill(arcs_);
  make({{0, 0}, {2, 0}, {0, 0}}, {0, 3}, {arc(2, 3, -pi)});
  EXPECT_FALSE(contour_is_counter_clockwise(0, memo_polygon(memo_.data()), 1, true));
  kill(coords_);
  kill(ends_);
  kill(arcs_);
  // Without the closed flag the edge back to the first point is counted.
  make({{0, 0}, {2, 0}, {2, 2}}, {0, 3}, {});
  EXPECT_TRUE(contour_is_counter_clockwise(0, memo_polygon(memo_.data()), 0, false));
  kill(coords_);
  kill(ends_);
  kill(arcs_);
  // An arc's bulge counts with its own radius: a slight bulge on a clockwise square far from
  // the origin leaves it clockwise.
  make({{100, 0}, {100, 2}, {102, 2}, {102, 0}, {100, 0}}, {0, 5}, {arc(3, 4, 0.2)});
  EXPECT_FALSE(contour_is_counter_clockwise(0, memo_polygon(memo_.data()), 1, true));
}

TEST_F(plan_geometry_memo, counts_beyond_the_handles_are_not_read) {
  make({{0, 0}, {0, 2}, {2, 2}, {0, 0}}, {0, 9}, {arc(2, 30, 0.5)});
  // Contour end 9 lies beyond the 4 coordinates: the contour is left as it is.
  orient_contours(5, 7, memo_.data());
  EXPECT_EQ(point(2).y, 2);
  plan_box box;
  polygon_bounds(40, memo_polygon(memo_.data()), 7, box);
  EXPECT_EQ(box.xmax, 2);
  EXPECT_EQ(box.ymax, 2);
}

TEST_F(plan_geometry_memo, polygon_bounds_take_in_arcs) {
  // A square whose right edge bulges outward by a half circle of radius 1.
  make({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {0, 5}, {arc(2, 3, pi)});
  plan_box box;
  polygon_bounds(5, memo_polygon(memo_.data()), 1, box);
  EXPECT_EQ(box.xmin, 0);
  EXPECT_DOUBLE_EQ(box.xmax, 3);
  EXPECT_EQ(box.ymax, 2);
  // Clockwise, the half circle bulges inward and the box stays the square's.
  kill(arcs_);
  arcs_ = BMAllocateHandle(16, 2, 0);
  std::memcpy(*arcs_, arc(2, 3, -pi).data(), 16);
  memo_.set<host::element_memo::arcs>(arcs_);
  polygon_bounds(5, memo_polygon(memo_.data()), 1, box);
  EXPECT_DOUBLE_EQ(box.xmax, 2);
  // A slight outward bulge adds its height only.
  std::memcpy(*arcs_, arc(2, 3, 0.5).data(), 16);
  polygon_bounds(5, memo_polygon(memo_.data()), 1, box);
  const double r = 1 / std::sin(0.25);
  EXPECT_NEAR(box.xmax, 2 + r * (1 - std::cos(0.25)), 1e-12);
  EXPECT_EQ(box.xmin, 0);
  EXPECT_EQ(box.ymin, 0);
  EXPECT_EQ(box.ymax, 2);
}

TEST_F(plan_geometry_memo, make_polygon_memo_copies_one_contour) {
  make({{1, 1}, {3, 1}, {3, 4}, {1, 1}}, {}, {arc(1, 2, 0.3)});
  host::element_memo_record made;
  ASSERT_TRUE(make_polygon_memo(4, coords_, 1, arcs_, made.data()));
  const memo_polygon p(made.data());
  EXPECT_EQ(p.coord_entries(), 5);
  plan_point q{7, 7};
  p.coord(0, q);
  EXPECT_EQ(q.x, 0);
  p.coord(3, q);
  EXPECT_EQ(q.x, 3);
  EXPECT_EQ(q.y, 4);
  int32_t end = 0;
  ASSERT_TRUE(p.contour_end(1, end));
  EXPECT_EQ(end, 4);
  int32_t b = 0, e = 0;
  double sweep = 0;
  ASSERT_TRUE(p.arc(0, b, e, sweep));
  EXPECT_EQ(sweep, 0.3);
  host_dispose_element_memo(made.data());
}

TEST_F(plan_geometry_memo, make_polygon_memo_refused_leaves_nothing) {
  make({{1, 1}, {3, 1}, {1, 1}}, {}, {});
  for (uint64_t nth = 1; nth <= 3; ++nth) {
    hostsim::memory::fail_allocation(nth);
    host::element_memo_record made;
    made.set<host::element_memo::text>(reinterpret_cast<host::handle>(&made));
    EXPECT_FALSE(make_polygon_memo(3, coords_, 0, arcs_, made.data())) << nth;
    EXPECT_EQ(made, host::element_memo_record()) << nth;
  }
  hostsim::memory::fail_allocation(0);
}

}  // namespace
