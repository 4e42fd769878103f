// The wall covering's parameter set: the scalars from the face and the wall, the openings, the
// junction steps and the mitre angles in the sorted order, the outline runs, the markers pulled
// back, the arrays whose failure is the answer, and the junction order and its sort.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/wall/face_outline.h"
#include "Src/coverings/wall/wall_params.h"
#include "host/library_records.h"
#include "hostsim/library/parameters.h"
#include "kit/hostsim_fixture.h"

namespace {

namespace hp = host::parameter;
using coverings::junction_record;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Pointwise;
constexpr double pi = std::numbers::pi;
// Angles are put into the tables in degrees and read back from the parameters in radians, so
// expected values are multiplied by this.
constexpr double deg = pi / 180;

// Both lists must name every parameter the tests look up, because make_list builds records from
// these names alone and a lookup of any other name gives the fallback value.
const char* const scalar_names[] = {"ac_accessory_debug", "ac_wall_radius", "ac_refside",
                                    "ac_wall_resol",      "BEGA",           "ENDA",
                                    "ac_wall_height",     "ac_wall_thk1",   "ac_wall_thk2",
                                    "ac_left_mat",        "ac_right_mat",   "ac_edge_mat",
                                    "ac_wall_pen",        "ac_cont_pen",    "ac_back_pen",
                                    "ac_fill_pen",        "ac_fill_type",   "ac_line_type",
                                    "ac_wall_length"};
const char* const array_names[] = {"ac_wd_poly", "ac_side_poly", "ac_angles", "ac_bot_poly",
                                   "ac_top_poly"};

// Record 0 of the junction table holds the wall face and the junctions follow from record 1. The
// helpers fill the same global tables that wall_write_parameters reads, so a test sets up the
// tables first and then calls write.
class wall_params : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    connect_forwarders();
    ASSERT_TRUE(coverings::open_wall_tables());
    // Room for the records must exist before face() assigns record 0. The default face runs from
    // (0, 0) to (4, 0), so it is 4 long, with both end angles at 90 degrees and heights 0.5 to
    // 3.5.
    tables().junctions.grow_to(6);
    face({0, 0, 4, 0, 90, 90, 0.5, 3.5, 0});
  }
  // The list and the tables are released before the base fixture is torn down, the reverse of the
  // order in SetUp.
  void TearDown() override {
    coverings::release_parameter_list(list_);
    coverings::close_wall_tables();
    hostsim_fixture::TearDown();
  }
  static coverings::wall_working_tables& tables() { return coverings::wall_tables(); }

  static void face(const junction_record& r) { *tables().junctions.at(0) = r; }
  // The angles come before the heights here so that the heights can be defaulted; add_junction
  // takes them the other way round. A failed assertion leaves only this helper, and the test goes
  // on.
  static void junction(double s0, double s1, double a0, double a1, double bottom = 0,
                       double top = 3) {
    ASSERT_EQ(coverings::add_junction(s0, s1, bottom, top, a0, a1, coverings::junction_state), 0);
  }
  static void opening(std::vector<coverings::face_point> points) {
    coverings::opening_table& t = tables().openings;
    // Openings are counted from 1, so the new one sits at count + 1 and the table needs count + 2
    // records: with none yet, records 0 and 1.
    t.grow_to(t.count + 2);
    coverings::opening_polygon* o = t.at(++t.count);
    *o = {};
    o->count = int32_t(points.size());
    // Points inside an opening are also numbered from 1, hence the shift against the vector's
    // index.
    for (std::size_t i = 0; i < points.size(); ++i) o->points[i + 1] = points[i];
  }
  // A rectangle 0..4 x 0..3 traced from the near bottom corner: bottom run 1..2, far end 2..3,
  // top run 3..4, near end 4..5.
  static void rectangle_outline() {
    // The points are appended to whatever the outline already holds, while the markers are fixed
    // point numbers, so the outline must be empty on entry. The fifth point repeats the first and
    // closes the rectangle.
    coverings::face_outline& o = tables().outline;
    for (auto [s, z] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}, {0.0, 3.0}, {0.0, 0.0}})
      ASSERT_EQ(coverings::append_outline_point(o, s, z), 0);
    o.bottom_end = 2;
    o.right_end = 3;
    o.top_start = 4;
  }

  // The covering's list, every parameter at a value the writer must replace; arrays 1 x 1.
  void make_list(const std::vector<std::string>& missing = {}) {
    std::vector<std::pair<std::string, bool>> names;
    for (const char* n : scalar_names) names.push_back({n, false});
    for (const char* n : array_names) names.push_back({n, true});
    // Dropping the names before the block is sized leaves no gap: the list is simply shorter, as
    // for a library part that lacks the parameter.
    std::erase_if(names, [&](const auto& n) {
      return std::find(missing.begin(), missing.end(), n.first) != missing.end();
    });
    list_ = BMAllocateHandle(int32_t(hp::size * names.size()), 2, 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
      char* r = *list_ + i * hp::size;
      host::write<hp::type_code>(r, 4);
      std::memcpy(r + hp::name_offset, names[i].first.data(), names[i].first.size());
      host::write<hp::number>(r, -7.0);
      // A scalar is complete here. An array also needs the modifier, its dimensions and a handle
      // of its own, whose 8 bytes hold the single double of a 1 x 1 array.
      if (!names[i].second) continue;
      host::write<hp::type_modifier>(r, hp::array_modifier);
      host::write<hp::rows>(r, 1);
      host::write<hp::columns>(r, 1);
      HostHandle values = BMAllocateHandle(8, 2, 0);
      **reinterpret_cast<double**>(values) = -7.0;
      host::write<hp::array>(r, values);
    }
  }
  // The list is built only on the first call, so a test that wants a parameter missing calls
  // make_list beforehand, and a second write goes over the results of the first. The fixed 8 is
  // the value expected back in "ac_wall_resol".
  int32_t write(double r1 = 0, double sweep = 0, double offset = 0, uint8_t side = 0) {
    if (!list_) make_list();
    return coverings::wall_write_parameters(r1, sweep, 8, offset, side, attributes_, list_);
  }
  double value(const char* name) const {
    const auto l = hostsim::copy_parameter_list(list_);
    const hostsim::stored_parameter* p = hostsim::find_parameter(l, name);
    // -999 marks a parameter that is not in the list, distinct from the -7 of one that is there
    // but was never written.
    return p ? p->number() : -999;
  }
  std::vector<double> cells(const char* name) const {
    const auto l = hostsim::copy_parameter_list(list_);
    const hostsim::stored_parameter* p = hostsim::find_parameter(l, name);
    return p ? p->numbers() : std::vector<double>{};
  }
  std::pair<int32_t, int32_t> shape(const char* name) const {
    const auto l = hostsim::copy_parameter_list(list_);
    const hostsim::stored_parameter* p = hostsim::find_parameter(l, name);
    // No real array has negative dimensions, so a missing parameter cannot match an expected
    // shape.
    if (!p) return {-1, -1};
    return {p->record.get<hp::rows>(), p->record.get<hp::columns>()};
  }

  // No two values are equal, so a parameter filled from the wrong field shows up in the scalar
  // test.
  coverings::wall_attributes attributes_{0.3, 0.25, 11, 12, 13, 21, 22, 23, 24, 25, 26};
  HostHandle list_ = nullptr;
};

TEST_F(wall_params, scalars_come_from_the_face_and_each_from_its_own_wall_field) {
  // The steps of 3 and 4 between the end points give a length of 5, and the heights 0.5 and 3.5
  // give a wall height of 3.
  face({1, 1, 4, 5, 30, 120, 0.5, 3.5, 0});
  EXPECT_EQ(write(0, 0, 0, 1), 0);
  const std::pair<const char*, double> expected[] = {
      {"ac_accessory_debug", 0}, {"ac_wall_radius", 0}, {"ac_refside", 1},
      {"ac_wall_resol", 8},      {"BEGA", 30 * deg},    {"ENDA", 120 * deg},
      {"ac_wall_height", 3},     {"ac_wall_thk1", 0.3}, {"ac_wall_thk2", 0.25},
      {"ac_left_mat", 11},       {"ac_right_mat", 12},  {"ac_edge_mat", 13},
      {"ac_wall_pen", 21},       {"ac_cont_pen", 22},   {"ac_back_pen", 23},
      {"ac_fill_pen", 24},       {"ac_fill_type", 25},  {"ac_line_type", 26},
      {"ac_wall_length", 5}};
  for (auto [name, v] : expected) EXPECT_NEAR(value(name), v, 1e-12) << name;
  // The second write reuses the list, so the side has to be overwritten from 1 back to 0.
  EXPECT_EQ(write(0, 0, 0, 0), 0);
  EXPECT_EQ(value("ac_refside"), 0);
}

TEST_F(wall_params, the_length_is_the_arc_when_radius_and_sweep_are_both_there) {
  struct row {
    double r1, sweep, length;
  };
  // Radius 2 over a sweep of pi / 2 gives an arc of pi. With either one zero the straight length 4
  // stays, and a radius of 1e-7 counts as none for the length although it is still written out
  // unchanged.
  const row rows[] = {{2, pi / 2, pi}, {0, 0, 4}, {2, 0, 4}, {0, pi / 2, 4}, {1e-7, 1, 4}};
  for (const row& r : rows) {
    ASSERT_EQ(write(r.r1, r.sweep), 0);
    EXPECT_NEAR(value("ac_wall_length"), r.length, 1e-12) << r.r1 << " " << r.sweep;
    EXPECT_NEAR(value("ac_wall_radius"), r.r1, 1e-15);
  }
}

// The face alone, then junctions added out of order: rows of "ac_side_poly" and "ac_angles"
// follow s_begin; angles are held within 1..179 degrees, BEGA and ENDA are not.
struct junction_case {
  const char* name;
  double face_begin, face_end;
  std::vector<std::array<double, 4>> junctions;  // s0, s1, a0, a1 in table order
  // Four cells for each junction: begin, bottom, end, top. With the offset 0.5, a junction from
  // 1.0 to 1.3 gives 0.5 and 0.8, and its heights 0 and 3 come out as -0.5 and 2.5. Without
  // junctions a single pair of zeros remains.
  std::vector<double> side_poly;
  // Two cells for each stretch of wall between junctions, its begin angle and its end angle. A
  // face of 45 and 135 with one junction of 120 and 60 gives the rows 45, 120 and 60, 135, so n
  // junctions make n + 1 rows.
  std::vector<double> angles;
};
const junction_case junction_cases[] = {
    {"no junction", 80, 100, {}, {0, 0}, {80 * deg, 100 * deg}},
    {"one junction",
     45,
     135,
     {{1.0, 1.3, 120, 60}},
     {0.5, -0.5, 0.8, 2.5},
     {45 * deg, 120 * deg, 60 * deg, 135 * deg}},
    {"two junctions sorted by their begin",
     45,
     135,
     {{2.5, 2.8, 100, 70}, {1.0, 1.3, 120, 60}},
     {0.5, -0.5, 0.8, 2.5, 2.0, -0.5, 2.3, 2.5},
     {45 * deg, 120 * deg, 60 * deg, 100 * deg, 70 * deg, 135 * deg}},
    {"angles beyond 1..179",
     0,
     180,
     {{1.0, 1.3, 200, -10}},
     {0.5, -0.5, 0.8, 2.5},
     {1 * deg, 179 * deg, 1 * deg, 179 * deg}},
};

class wall_params_junctions : public wall_params,
                              public ::testing::WithParamInterface<junction_case> {};

TEST_P(wall_params_junctions, rows_follow_the_sorted_junctions) {
  const junction_case& c = GetParam();
  face({0, 0, 4, 0, c.face_begin, c.face_end, 0.5, 3.5, 0});
  for (const auto& j : c.junctions) junction(j[0], j[1], j[2], j[3]);
  ASSERT_EQ(write(0, 0, 0.5), 0);
  EXPECT_THAT(cells("ac_side_poly"), Pointwise(DoubleNear(1e-12), c.side_poly));
  EXPECT_THAT(cells("ac_angles"), Pointwise(DoubleNear(1e-12), c.angles));
  EXPECT_EQ(shape("ac_angles"), std::make_pair(int32_t(c.junctions.size() + 1), 2));
  EXPECT_NEAR(value("BEGA"), c.face_begin * deg, 1e-12);
  EXPECT_NEAR(value("ENDA"), c.face_end * deg, 1e-12);
}
INSTANTIATE_TEST_SUITE_P(cases, wall_params_junctions, ::testing::ValuesIn(junction_cases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may hold only letters, digits and underscores, so spaces
                           // and dots are replaced. Two case names must still differ after that.
                           // The cast is needed because isalnum is undefined for negative char
                           // values.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(wall_params, openings_are_rows_of_their_points_less_the_offset) {
  opening({{1, 1}, {2, 1}, {2, 2.5}, {1, 2.5}});
  opening({{3, 0}, {3.5, 0}});  // too few points: no row of its own
  opening({{0.2, 0.5}, {0.6, 0.5}, {0.4, 0.9}});
  ASSERT_EQ(write(0, 0, 0.25), 0);
  // The widest opening sets the columns: one leading cell plus two for each of four points makes
  // 9.
  EXPECT_EQ(shape("ac_wd_poly"), std::make_pair(3, 9));
  const std::vector<double> c = cells("ac_wd_poly");
  // The size is asserted first because the slices below would run past the end of a shorter
  // vector.
  ASSERT_EQ(c.size(), 27u);
  EXPECT_THAT(std::vector<double>(c.begin(), c.begin() + 9),
              Pointwise(DoubleNear(1e-12),
                        std::vector<double>{0.1016, 0.75, 1, 1.75, 1, 1.75, 2.5, 0.75, 2.5}));
  // The two-point opening still takes up its place in the array, as a row of zeros, so later
  // openings keep their row numbers.
  EXPECT_THAT(std::vector<double>(c.begin() + 9, c.begin() + 18), ::testing::Each(0.0));
  // The offset 0.25 is taken from the position along the wall only: 0.2 becomes -0.05 while the
  // height 0.5 stays. The leading cell grows with the points, 0.1016 for four and 0.0762 for
  // three, and the unused last pair is zero.
  EXPECT_THAT(std::vector<double>(c.begin() + 18, c.end()),
              Pointwise(DoubleNear(1e-12),
                        std::vector<double>{0.0762, -0.05, 0.5, 0.35, 0.5, 0.15, 0.9, 0, 0}));
}

TEST_F(wall_params, outline_runs_go_from_the_near_end_to_the_far_end) {
  rectangle_outline();
  ASSERT_EQ(write(), 0);
  EXPECT_THAT(cells("ac_bot_poly"), ElementsAre(0, 0, 4, 0));
  // The outline is traced round the rectangle, so its top run is stored from (4, 3) to (0, 3) and
  // has to be written in reverse.
  EXPECT_THAT(cells("ac_top_poly"), ElementsAre(0, 3, 4, 3));
}

TEST_F(wall_params, markers_beyond_the_outline_are_pulled_back_to_its_count) {
  // An empty outline with markers left from a trace: no row is written, the arrays stay 1 x 2.
  tables().outline.bottom_end = 4;
  tables().outline.right_end = 5;
  tables().outline.top_start = 6;
  ASSERT_EQ(write(), 0);
  EXPECT_EQ(tables().outline.bottom_end, 0);
  EXPECT_EQ(tables().outline.right_end, 0);
  EXPECT_EQ(tables().outline.top_start, 0);
  EXPECT_THAT(cells("ac_bot_poly"), ElementsAre(0, 0));
  EXPECT_THAT(cells("ac_top_poly"), ElementsAre(0, 0));

  // One marker beyond three points: all three become 3.
  for (auto [s, z] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}})
    coverings::append_outline_point(tables().outline, s, z);
  tables().outline.bottom_end = 2;
  tables().outline.right_end = 2;
  // Only this marker exceeds the three points, yet the other two move with it. The bottom run then
  // covers points 1 to 3, and the top run shrinks to point 3 alone.
  tables().outline.top_start = 7;
  ASSERT_EQ(write(), 0);
  EXPECT_EQ(tables().outline.bottom_end, 3);
  EXPECT_THAT(cells("ac_bot_poly"), ElementsAre(0, 0, 4, 0, 4, 3));
  EXPECT_THAT(cells("ac_top_poly"), ElementsAre(4, 3));
}

// A part without one of the arrays: from "ac_angles" on the first failure is the answer and
// stops every later row; "ac_wd_poly" stops itself and "ac_side_poly" only.
struct missing_case {
  // The flags tell which arrays are still filled when this one is absent. The outcomes follow the
  // order of writing: openings, side rows, angles, bottom run, top run.
  const char* missing;
  int32_t answer;
  bool side_rows, bottom_rows, top_rows;
};
const missing_case missing_cases[] = {
    {"ac_wd_poly", 0, false, true, true},      {"ac_side_poly", 0, false, true, true},
    {"ac_angles", -1111, true, false, false},  {"ac_bot_poly", -1111, true, false, false},
    {"ac_top_poly", -1111, true, true, false},
};

TEST_F(wall_params, a_missing_array_fails_the_covering_only_from_the_angles_on) {
  for (const missing_case& c : missing_cases) {
    SCOPED_TRACE(c.missing);
    // make_list overwrites the handle, so the previous round's list is released first. The counts
    // go back to zero because the helpers append.
    coverings::release_parameter_list(list_);
    tables().junctions.count = 0;
    tables().openings.count = 0;
    tables().outline.count = 0;
    opening({{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    junction(1.0, 1.3, 120, 60);
    rectangle_outline();
    make_list({c.missing});
    EXPECT_EQ(write(), c.answer);
    // A filled side row has four columns, and each filled run has two points, so four cells. An
    // array that is absent or was never reached has some other size, which makes these comparisons
    // false.
    EXPECT_EQ(shape("ac_side_poly").second == 4, c.side_rows);
    EXPECT_EQ(cells("ac_bot_poly").size() == 4, c.bottom_rows);
    EXPECT_EQ(cells("ac_top_poly").size() == 4, c.top_rows);
    EXPECT_NEAR(value("ac_wall_length"), 4, 1e-12);  // scalars go on whatever failed
  }
}

TEST(wall_params_order, compare_junctions_as_defined) {
  const junction_record a{1.0, 0, 2, 0, 0, 0, 0, 0, 2}, b{1.5, 0, 2, 0, 0, 0, 0, 0, 2};
  const junction_record near{1.0 + 5e-7, 0, 2, 0, 0, 0, 0, 0, 2};
  // A record of state 0 compares equal to everything, even to two records that differ from each
  // other. Equality is therefore not transitive, and the function does not give the strict weak
  // ordering that std::sort requires.
  const junction_record dead{0.0, 0, 2, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(coverings::compare_junctions(&a, &b), -1);
  EXPECT_EQ(coverings::compare_junctions(&b, &a), 1);
  EXPECT_EQ(coverings::compare_junctions(&a, &near), 0);
  EXPECT_EQ(coverings::compare_junctions(&near, &a), 0);
  EXPECT_EQ(coverings::compare_junctions(&a, &a), 0);
  EXPECT_EQ(coverings::compare_junctions(&dead, &b), 0);
  EXPECT_EQ(coverings::compare_junctions(&b, &dead), 0);
}

// Records in a block exactly as large as the table: the sort reads none past it whatever the
// order answers (records of state 0, begins within 1e-6), and loses or repeats none.
TEST_F(wall_params, the_sort_keeps_every_record_and_reads_only_the_table) {
  std::mt19937 random(43);
  for (int32_t n : {1, 2, 3, 7, 16, 33}) {
    coverings::junction_table& t = tables().junctions;
    ASSERT_TRUE(t.create());  // a fresh block grows to exactly n + 1 records
    ASSERT_TRUE(t.grow_to(n + 1));
    std::vector<double> ids;
    for (int32_t k = 1; k <= n; ++k) {
      // Begins fall into four groups, and within a group they differ by at most 8e-7, inside the
      // band that compares as equal. About a third of the records get state 0, so both kinds of
      // false equality occur in one table.
      const double s = double(random() % 4) + double(random() % 3) * 4e-7;
      *t.at(k) = {s, 0, s + double(k), 0, 0, 0, 0, 0, uint16_t(random() % 3 == 0 ? 0 : 2)};
      ids.push_back(t.at(k)->second_x);
    }
    // The records were written straight into the block rather than through add_junction, so the
    // count has to be set by hand.
    t.count = n;
    coverings::sort_junctions(t);
    std::vector<double> after;
    for (int32_t k = 1; k <= n; ++k) after.push_back(t.at(k)->second_x);
    EXPECT_THAT(after, ::testing::UnorderedElementsAreArray(ids)) << n;
  }
}

TEST_F(wall_params, records_apart_by_more_than_the_band_are_sorted_by_their_begin) {
  coverings::junction_table& t = tables().junctions;
  std::mt19937 random(7);
  std::vector<double> begins;
  // Steps of 0.01 are far wider than the 1e-6 band, so each pair has a definite order and exactly
  // one result is right.
  for (int32_t k = 0; k < 20; ++k) begins.push_back(double(k) * 0.01);
  std::shuffle(begins.begin(), begins.end(), random);
  for (double s : begins) junction(s, s + 0.3, 90, 90);
  coverings::sort_junctions(t);
  std::vector<double> after;
  for (int32_t k = 1; k <= t.count; ++k) after.push_back(t.at(k)->first_x);
  std::sort(begins.begin(), begins.end());
  EXPECT_THAT(after, ElementsAreArray(begins));
  // The smallest junction also begins at 0, like the face, so the begin could not reveal a swap;
  // the state can, since the face has 0 and junctions do not.
  EXPECT_EQ(t.at(0)->state, 0);  // record 0 stays where it is
}

}  // namespace
