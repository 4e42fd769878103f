// The wall's geometry from its record: points, angle, normals, radius, measures and bounds as
// one table; the point test, the centre vector, line and arc; the host's plan outline through
// 'POLY' with its refusals and the answers that disagree with the record; the opposite side.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "construction/wall_fixture.h"
#include "framework/base/errors.h"
#include "framework/base/exception.h"
#include "geometry/geometry_test_util.h"
#include "hostsim/project/attributes.h"
#include "hostsim/core/faults.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using namespace wall_test;
using geom_test::near_point;
using geom_test::pi;
using testkit::contour_list;
using testkit::contours_of;
using testkit::outline_arrays;

// Builds the base class directly from the record, with no plan and nothing stored in the simulated
// host. It suits answers that come from the record alone; tests that need the host's outline seed
// the record and use wrap() instead.
Archi_wall wall_of(const host::element_record& r) { return Archi_wall(r, nullptr, nullptr); }

// The record is taken by value, so the caller's own stays as it was. Leaving the offset out writes
// 0 over the offset the record had.
host::element_record with_code(host::element_record r, int32_t code, double offset = 0) {
  r.set<wl::ref_line_location>(code);
  r.set<wl::offset>(offset);
  return r;
}

// The reference normal is the wall's direction turned a quarter clockwise, (dx, dy) to (dy, -dx):
// north (0, 1) gives (1, 0) and west (-1, 0) gives (0, 1). The south-east case expects 7 * pi / 4
// and not -pi / 4, so its angle is counted upwards from 0.
TEST(wall_geometry, points_angle_normal_length_and_position) {
  const struct {
    const char* name;
    wall_line line;
    double angle;
    Archi_point normal;
    double length;
  } cases[] = {
      {"north at base 0.3", {0, 0, 0, 5, 0.3}, pi / 2, {1, 0, 0}, 5},
      {"west", {3, 0, 0, 0}, pi, {0, 1, 0}, 3},
      {"south-east",
       {0, 0, 1, -1},
       7 * pi / 4,
       {-std::sqrt(0.5), -std::sqrt(0.5), 0},
       std::sqrt(2)},
      {"east, curved: the chord", {0, 0, 2, 0, 0, -pi / 2}, 0, {0, -1, 0}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Archi_wall w = wall_of(wall_record(c.line));
    // Both end points take the base level as z, so the north wall runs from (0, 0, 0.3) to (0, 5,
    // 0.3), while its reference segment below stays at z 0.
    EXPECT_EQ(w.start_point(), Archi_point(c.line.x1, c.line.y1, c.line.base));
    EXPECT_EQ(w.end_point(), Archi_point(c.line.x2, c.line.y2, c.line.base));
    EXPECT_NEAR(w.angle(), c.angle, 1e-12);
    EXPECT_TRUE(near_point(w.reference_normal(), c.normal));
    EXPECT_EQ(w.reference_segment().start().z(), 0) << "the reference line lies at z 0";
    // The measures are called on a copy that is not const; the accessors above work on the const
    // wall.
    Archi_wall mutable_w = w;
    double length = -1;
    ASSERT_TRUE(mutable_w.get_length(length));
    EXPECT_NEAR(length, c.length, 1e-12);
    // The sevens show which coordinates get written: x and y become the middle of the reference
    // line and z is kept. The north wall gives (0, 2.5, 7).
    Archi_point at(7, 7, 7);
    ASSERT_TRUE(mutable_w.get_position(at));
    EXPECT_EQ(at, Archi_point((c.line.x1 + c.line.x2) / 2, (c.line.y1 + c.line.y2) / 2, 7))
        << "z stays";
  }
}

// Begin and end coincide, so there is no direction to take an angle from, and the call throws
// instead of answering 0.
TEST(wall_geometry, a_wall_without_length_has_no_angle) {
  const Archi_wall w = wall_of(wall_record({1, 1, 1, 1}));
  EXPECT_THROW(w.angle(), Bad_line);
}

TEST(wall_geometry, side_normal_and_faces_per_location_code) {
  // Reference normal of a wall towards +x: (0, -1, 0).
  const struct {
    int32_t code;
    double offset;
    Archi_point side, first_face;
  } cases[] = {
      {0, 0, {0, 1, 0}, {0, 1, 0}},
      {1, 0, {0, -1, 0}, {0, 1, 0}},
      {2, 0, {0, -1, 0}, {0, -1, 0}},
      {3, 0, {0, 1, 0}, {0, 1, 0}},
      {0, 0.2, {0, 1, 0}, {0, -1, 0}},
      {0, 0.12, {0, 1, 0}, {0, 1, 0}},
      {2, 0.2, {0, -1, 0}, {0, 1, 0}},
      // Exactly half the thickness (0.3): the first face takes the reference normal for code 0
      // and the second face for code 2.
      {0, 0.15, {0, 1, 0}, {0, -1, 0}},
      {2, 0.15, {0, -1, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " offset " << c.offset);
    const Archi_wall w = wall_of(with_code(wall_record({0, 0, 4, 0}), c.code, c.offset));
    EXPECT_TRUE(near_point(w.side_normal(), c.side));
    EXPECT_TRUE(near_point(w.first_face_normal(), c.first_face));
    // The second face is the exact opposite of the first in each row, so the table needs no column
    // for it.
    EXPECT_TRUE(near_point(w.second_face_normal(), c.first_face * -1.0));
  }
}

// The radius is half the chord over the sine of half the arc angle: chord 2 and a quarter turn
// give 1 / sin(pi / 4) = sqrt 2. The sign follows the arc angle. At a whole turn that sine is
// practically 0 and the quotient would be huge, so the expected answer is 0, as for a straight
// wall.
TEST(wall_geometry, radius_signed_and_absolute) {
  const struct {
    const char* name;
    double arc, signed_radius, absolute;
  } cases[] = {
      {"clockwise quarter", -pi / 2, -std::sqrt(2), std::sqrt(2)},
      {"counter-clockwise quarter", pi / 2, std::sqrt(2), std::sqrt(2)},
      {"straight", 0, 0, 0},
      {"a whole turn is straight", 2 * pi, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Archi_wall w = wall_of(wall_record({0, 0, 2, 0, 0, c.arc}));
    EXPECT_NEAR(w.radius(false), c.signed_radius, 1e-9);
    EXPECT_NEAR(w.radius(true), c.absolute, 1e-9);
  }
}

// The offset of 0.2, not the thickness of 0.3, sets the extent across the wall. It lies on the
// reference normal's side for code 0, on the other side for code 2 and on both sides for code 1.
// The height gives z 3.
TEST(wall_geometry, bounds_per_location_code) {
  const struct {
    int32_t code;
    Archi_point min, max;
  } cases[] = {
      {0, {0, -0.2, 0}, {4, 0, 3}},
      {1, {0, -0.2, 0}, {4, 0.2, 3}},
      {2, {0, 0, 0}, {4, 0.2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Archi_wall w = wall_of(with_code(wall_record({0, 0, 4, 0}), c.code, 0.2));
    Archi_rect box;
    ASSERT_TRUE(w.get_bounds(box));
    EXPECT_EQ(box.min_corner(), c.min);
    EXPECT_EQ(box.max_corner(), c.max);
  }
}

// The end offset of 0.5 is larger than the begin offset of 0.2, so the box must reach out to 0.5.
// The trapezoid class is built here directly, because wall_of() would give the base class.
TEST(wall_geometry, the_trapezoid_takes_its_end_offset_into_the_bounds) {
  host::element_record r = with_code(wall_record({0, 0, 4, 0}, wl::trapezoid), 2, 0.2);
  r.set<wl::end_offset>(0.5);
  Archi_trapezoid_wall w(r, nullptr, nullptr);
  Archi_rect box;
  ASSERT_TRUE(w.get_bounds(box));
  EXPECT_EQ(box.max_corner(), Archi_point(4, 0.5, 3));
}

// The test ignores z: the first point lies at z 9 and the wall's base at 2. The wall runs along
// (0.8, 0.6), so (5.08, 4.06) is 0.1 beyond the end, (0.92, 0.94) is 0.1 before the start, and (3,
// 2.51) is 0.008 beside the chord.
TEST(wall_geometry, contains_point_on_the_chord_only_without_margins) {
  const Archi_wall w = wall_of(wall_record({1, 1, 5, 4, 2}));  // a 3-4-5 wall at base 2
  const struct {
    Archi_point p;
    bool inside;
  } cases[] = {
      {{1, 1, 9}, true},     {{5, 4, 0}, true},        {{3, 2.5, 0}, true},
      {{3, 2.51, 0}, false}, {{5.08, 4.06, 0}, false}, {{0.92, 0.94, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x() << ", " << c.p.y());
    EXPECT_EQ(w.contains_point(c.p, 0, 0), c.inside);
  }
  // The first margin works along the wall and the second across it: 0.1 beyond the end fits into
  // 0.2, and 0.008 beside the chord fits into 0.05.
  EXPECT_TRUE(w.contains_point({5.08, 4.06, 0}, 0.2, 0)) << "within dx beyond the end";
  EXPECT_TRUE(w.contains_point({3, 2.51, 0}, 0, 0.05)) << "within dy beside it";
}

// ---------------------------------------------------------------- centre lines

class wall_geometry_centre : public wall_fixture {
 protected:
  void SetUp() override {
    wall_fixture::SetUp();
    // Skins 0.1 outer, 0.2 core, 0.05 inner.
    composite_ = host()
                     .attributes()
                     .add_composite("three skins", {{0.1, false}, {0.2, true}, {0.05, false}})
                     .index();
  }
  // The index the host gave the composite. A wall names a composite by storing the negated index
  // in its structure field, which is why the tests write -composite_.
  int32_t composite_ = 0;
};

// The vector leads from the reference line to the middle of the body, or of the core if asked.
// With code 2 and offset 0.1, half the thickness less the offset is 0.15 - 0.1 = 0.05, taken along
// the side normal (0, -1).
TEST_F(wall_geometry_centre, centre_vector_of_the_body_and_of_the_core) {
  host::element_record r = with_code(wall_record({0, 0, 4, 0}), 1);
  EXPECT_TRUE(near_point(wall_of(r).centre_vector(false), {0, 0, 0})) << "centred, plain fill";
  r = with_code(wall_record({0, 0, 4, 0}), 2, 0.1);
  EXPECT_TRUE(near_point(wall_of(r).centre_vector(true), {0, -0.05, 0}))
      << "a fill: the core is the body";
  r.set<wl::structure>(int16_t(-composite_));
  // a = -0.1 + 0.1, b = a + 0.2: the core's middle 0.1 along the side normal (0, -1).
  EXPECT_TRUE(near_point(wall_of(r).centre_vector(true), {0, -0.1, 0}));
  // No composite has this index. Asking for the core's vector then throws, whereas centre_line and
  // centre_arc below answer false for the same wall.
  r.set<wl::structure>(-99);
  try {
    wall_of(r).centre_vector(true);
    FAIL() << "no exception";
  } catch (const Archi_missing_attribute& e) {
    EXPECT_THAT(e.details(), testing::HasSubstr("Archi_wall::centre_vector"));
  }
  Archi_segment line;
  Archi_arc_edge arc;
  Archi_wall missing = wall_of(r);
  EXPECT_FALSE(missing.centre_line(line, true));
  EXPECT_FALSE(missing.centre_arc(arc, true));
}

// The walls are stored and wrapped because the code 0 case depends on the host's outline. That
// outline spans y 0 to 0.3, so the centre line runs at 0.15.
TEST_F(wall_geometry_centre, centre_line_of_a_straight_wall) {
  // Code 1: the reference line itself; code 0: halfway across the host's outline.
  auto one = wrap(seed_wall(with_code(wall_record({0, 0, 4, 0}), 1)));
  Archi_segment line;
  ASSERT_TRUE(one->centre_line(line, false));
  EXPECT_EQ(line.start(), Archi_point(0, 0, 0));
  EXPECT_EQ(line.end(), Archi_point(4, 0, 0));

  auto zero = wrap(seed_wall(with_code(wall_record({0, 0, 4, 0}), 0)));
  ASSERT_TRUE(zero->centre_line(line, false));
  EXPECT_EQ(line.start(), Archi_point(0, 0.15, 0));
  EXPECT_EQ(line.end(), Archi_point(4, 0.15, 0));

  // The same composite case as in the vector test: the core's middle lies 0.1 along (0, -1), which
  // moves the whole line to y -0.1.
  host::element_record r = with_code(wall_record({0, 0, 4, 0}), 2, 0.1);
  r.set<wl::structure>(int16_t(-composite_));
  auto core = wrap(seed_wall(r));
  ASSERT_TRUE(core->centre_line(line, true));
  EXPECT_EQ(line.start(), Archi_point(0, -0.1, 0));
  EXPECT_EQ(line.end(), Archi_point(4, -0.1, 0));
}

// These walls are never stored, so the arc has to come from the record alone, for the straight
// wall with code 0 too.
TEST_F(wall_geometry_centre, centre_arc_of_a_straight_and_a_curved_wall) {
  Archi_arc_edge arc;
  Archi_wall straight = wall_of(with_code(wall_record({0, 0, 4, 0}), 0));
  ASSERT_TRUE(straight.centre_arc(arc, false));
  EXPECT_EQ(arc.start(), Archi_point(0, 0.15, 0));
  EXPECT_EQ(arc.end(), Archi_point(4, 0.15, 0));

  // Chord (0, 0)-(2, 0), clockwise quarter: centre (1, -1), radius sqrt 2; the middle of the
  // body lies 0.15 towards the centre (code 0), 0.15 away from it with code 2.
  for (int32_t code : {0, 2}) {
    SCOPED_TRACE(code);
    Archi_wall curved = wall_of(with_code(wall_record({0, 0, 2, 0, 0, -pi / 2}), code));
    ASSERT_TRUE(curved.centre_arc(arc, false));
    // k scales the reference arc about its centre (1, -1). For code 0 it is about 0.894, which
    // moves the start from (0, 0) to about (0.106, -0.106); for code 2 it is about 1.106, giving
    // about (-0.106, 0.106).
    const double k = (std::sqrt(2) + (code == 2 ? 0.15 : -0.15)) / std::sqrt(2);
    EXPECT_TRUE(near_point(arc.start(), Archi_point(1 - k, -1 + k, 0)));
    EXPECT_TRUE(near_point(arc.end(), Archi_point(1 + k, -1 + k, 0)));
    EXPECT_EQ(arc.angle(), -pi / 2) << "the sweep stays";
  }
}

// ---------------------------------------------------------------- the host's outline

class wall_geometry_outline : public wall_fixture {
 protected:
  // A polygon wall whose memo answers these arrays to 'POLY' as they stand.
  std::unique_ptr<Archi_wall> polygon_wall(const outline_arrays& a) {
    // The record's line stays (0, 0)-(4, 0) whatever the arrays hold, so an outline that differs
    // from it can only have come from the memo.
    return wrap(seed_wall(wall_record({0, 0, 4, 0}, wl::polygon), testkit::to_parts(a)));
  }
  // A null polygon becomes an empty list, so a refusal and an outline without vertices look alike
  // here. Tests that must see null call plan_polygon() themselves.
  static contour_list outline_of(const Archi_wall& w) {
    const std::unique_ptr<Archi_polygon> p = w.plan_polygon();
    if (!p) return {};
    EXPECT_EQ(p->hole_count(), 0);
    return contours_of(*p);
  }
};

TEST_F(wall_geometry_outline, a_straight_wall_gives_its_four_corners_without_the_closing_one) {
  auto w = wrap(seed_wall(wall_record({0, 0, 4, 0})));
  EXPECT_EQ(outline_of(*w), (contour_list{{{0, 0}, {4, 0}, {4, 0.3}, {0, 0.3}}}));
  // Curved edges come back straight.
  auto curved = wrap(seed_wall(wall_record({0, 0, 2, 0, 0, -pi / 2})));
  // Only the count and the angles are checked: four vertices with angle 0 mean that neither long
  // side kept its arc.
  const contour_list c = outline_of(*curved);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].size(), 4u);
  for (const auto& v : c[0]) EXPECT_EQ(v.angle, 0);
}

// Away from the origin an outline read from element 0 of the coordinates, which is no vertex,
// would gain a corner at (0, 0).
TEST_F(wall_geometry_outline, an_outline_away_from_the_origin_gives_its_own_corners_only) {
  auto w = wrap(seed_wall(wall_record({3, 2, 7, 2})));
  EXPECT_EQ(outline_of(*w), (contour_list{{{3, 2}, {7, 2}, {7, 2.3}, {3, 2.3}}}));
  auto p = polygon_wall(outline_arrays().contour({{5, 5}, {8, 5}, {8, 7}}));
  EXPECT_EQ(outline_of(*p), (contour_list{{{5, 5}, {8, 5}, {8, 7}}}));
}

// The second contour's vertices are appended to the first's, and those already there are skipped:
// (2, 0) and (2, 2) are shared, so only (4, 0) is added. The result is one contour of five
// vertices and no hole.
TEST_F(wall_geometry_outline, two_contours_give_one_with_a_shared_vertex_once) {
  auto w = polygon_wall(
      outline_arrays().contour({{0, 0}, {2, 0}, {2, 2}, {0, 2}}).contour({{2, 0}, {4, 0}, {2, 2}}));
  EXPECT_EQ(outline_of(*w), (contour_list{{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {4, 0}}}));
}

TEST_F(wall_geometry_outline, a_refusal_or_a_count_of_zero_gives_null) {
  auto w = wrap(seed_wall(wall_record({0, 0, 4, 0})));
  host().inject({"database_call", host::fourcc('POLY'), 0, host::err_bad_parameter});
  EXPECT_EQ(w->plan_polygon(), nullptr);
  // The fault has to go before the next step, or the null expected there could come from the
  // refusal instead of the count of zero.
  host().clear_faults();
  w->record().set<wl::contour_count>(0);
  EXPECT_EQ(w->plan_polygon(), nullptr) << "whatever the host returned";
  // A record whose key names no wall.
  auto stray = wrap(seed_wall(wall_record({0, 0, 4, 0})));
  stray->record().set<host::field<int32_t, 296>>(999);
  EXPECT_EQ(stray->plan_polygon(), nullptr);
}

// The record's count bounds the contours read, the handles what is read of them.
TEST_F(wall_geometry_outline, answers_that_disagree_with_the_record_are_read_within_their_handles) {
  // Entry 0 of the coordinates is no vertex and the closing corner is stored too, so the square
  // has six entries and its contour ends are {0, 5}. The rows below spoil these values: cutting
  // the coordinates to three entries leaves entry 0, (0, 0) and (4, 0), hence two vertices.
  const outline_arrays square = outline_arrays().contour({{0, 0}, {4, 0}, {4, 1}, {0, 1}});
  const contour_list corners = {{{0, 0}, {4, 0}, {4, 1}, {0, 1}}};
  const struct {
    const char* name;
    std::function<void(outline_arrays&)> spoil;
    int32_t record_count;  // the contour count the record says; -1 the host's
    contour_list expected;
  } cases[] = {
      {"the record counts more contours than come", nullptr, 5, corners},
      {"a contour end past the coordinates",
       [](outline_arrays& a) {
         a.ends = {0, 40};
       },
       -1, corners},
      {"contour ends that fall",
       [](outline_arrays& a) {
         a.ends = {0, 5, 2};
       },
       2, corners},
      {"no contour end beyond the first", [](outline_arrays& a) { a.ends = {0}; }, 1, {}},
      {"fewer coordinates than the contour ends say",
       [](outline_arrays& a) {
         a.ends = {0, 5};
         a.coords.resize(3);
       },
       1,
       {{{0, 0}, {4, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    outline_arrays a = square;
    // The first row has no spoil function, and calling an empty std::function would throw.
    if (c.spoil) c.spoil(a);
    auto w = polygon_wall(a);
    // Set after the wall is seeded, because seeding stores the counts that match the memo and
    // would replace this one.
    if (c.record_count >= 0) w->record().set<wl::contour_count>(c.record_count);
    EXPECT_EQ(outline_of(*w), c.expected);
  }
  // A coordinate handle cut short inside an entry by the host.
  auto w = polygon_wall(square);
  host().short_answer("POLY", 8);
  EXPECT_EQ(outline_of(*w), contour_list{}) << "the contour ends are cut to nothing too";
  store().clear_short_answers();
}

// The side is found as the two outline vertices off the reference line, here (4, 0.1) and then (0,
// 0.3). Taking the second as the start makes the side run the same way as the reference line.
TEST_F(wall_geometry_outline, the_opposite_side_of_a_trapezoid_wall) {
  host::element_record r = wall_record({0, 0, 4, 0}, wl::trapezoid);
  r.set<wl::end_thickness>(0.1);
  auto w = wrap(seed_wall(r));
  Archi_segment side;
  ASSERT_TRUE(w->opposite_side(side));
  EXPECT_EQ(side.start(), Archi_point(0, 0.3, 0)) << "from the second vertex found to the first";
  EXPECT_EQ(side.end(), Archi_point(4, 0.1, 0));

  // An outline with more than two vertices off the reference line: the side stays.
  auto odd = polygon_wall(outline_arrays().contour({{0, 0}, {4, 0}, {4, 1}, {2, 2}, {0, 1}}));
  const Archi_segment before = side;
  EXPECT_FALSE(odd->opposite_side(side));
  EXPECT_EQ(side.start(), before.start());
}

}  // namespace
