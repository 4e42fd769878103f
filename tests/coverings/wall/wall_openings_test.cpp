// The windows and doors of a wall as outlines in the covered face: holes read from the wall's
// model, the flagged rectangle standing in where the model shows none, the frame widths, curved
// walls' arc widths and traced chains, outlines too long for a record, and the host's reads
// growing with the openings one by one.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Src/coverings/engine/param_list.h"
#include "Src/coverings/wall/model_cache.h"
#include "Src/coverings/wall/wall_openings.h"
#include "Src/coverings/wall/wall_tables.h"
#include "host/model3d_records.h"
#include "host/wall_records.h"
#include "hostsim/core/faults.h"
#include "hostsim/core/memory.h"
#include "hostsim/model3d/model3d.h"
#include "hostsim/elements/opening_shapes.h"
#include "hostsim/elements/walls.h"
#include "kit/face_bodies.h"
#include "notch_kit.h"

namespace {

namespace eh = host::element_header;
namespace wl = host::wall;
namespace op = host::opening;
namespace m3 = hostsim::model3d;
using testkit::polygon_read;
using testkit::sz;

struct opening_spec {
  uint32_t type;
  double location, width, sill, height;
  uint32_t variation = 0;
  std::optional<hostsim::opening_shapes::frame> frame = std::nullopt;
};

class wall_openings_test : public testkit::wall_tables_fixture {
 protected:
  void TearDown() override {
    coverings::rebuild_model_cache().clear();
    coverings::model_cache::set_enabled(true);
    wall_tables_fixture::TearDown();
  }

  // A straight wall from (0, 0) to (length, 0), 0.3 thick on its left, 3 high.
  const hostsim::stored_element& wall(double length = 5) {
    host::element_record w;
    w.set<eh::type>(wl::type);
    w.set<wl::end_x>(length);
    w.set<wl::height>(3.0);
    w.set<wl::thickness>(0.3);
    w.set<wl::end_thickness>(0.3);
    auto& e = store().add(w, {});
    hostsim::wall_stored(store(), e);
    return e;
  }
  host::guid opening(const hostsim::stored_element& w, const opening_spec& s) {
    host::element_record o;
    o.set<eh::type>(s.type);
    o.set<eh::variation>(s.variation);
    o.set<op::owner>(w.guid());
    o.set<op::location>(s.location);
    o.set<op::width>(s.width);
    o.set<op::sill>(s.sill);
    o.set<op::height>(s.height);
    const host::guid g = store().add(o, {}).guid();
    if (s.frame) hostsim::opening_shapes::set_frame(g, *s.frame);
    return g;
  }

  // The openings of the wall's face at y = 0 (side flag set), as the rebuild collects them.
  int32_t collect(const hostsim::stored_element& w) {
    coverings::rebuild_model_cache().clear();
    const host::element_record r = w.record.full();
    const coverings::side_line sl = coverings::covering_side_line(true, r);
    host::info_3d_record info;
    EXPECT_EQ(host_element_get_3d_info(1, w.index(), info.data()), host::no_error);
    const int32_t code = coverings::collect_openings(r, true, sl.side, sl.end, sl.begin, sl.centre,
                                                     sl.r1, 1.0, 0.0, info.data());
    coverings::rebuild_model_cache().clear();
    return code;
  }
};

// The polygon's points from its lowest-left one on: holes come round in either direction.
std::vector<sz> from_lowest(std::vector<sz> p) {
  if (p.empty()) return p;
  auto low = std::min_element(p.begin(), p.end(), [](const sz& a, const sz& b) {
    return a.z < b.z - 1e-9 || (std::fabs(a.z - b.z) <= 1e-9 && a.s < b.s);
  });
  std::rotate(p.begin(), low, p.end());
  if (p.size() > 2 && p[1].s < p.back().s - 1e-9) std::reverse(p.begin() + 1, p.end());
  return p;
}

struct collect_case {
  const char* name;
  std::vector<opening_spec> openings;
  std::vector<polygon_read> expected;  // points from the lowest-left one, the face's way round
};

using fr = hostsim::opening_shapes::frame;
const collect_case collect_cases[] = {
    {"a window mid-wall is the hole of the face: four corners, not flagged",
     {{op::window_type, 2.5, 1.2, 0.9, 1.5}},
     {{{{1.9, 0.9}, {3.1, 0.9}, {3.1, 2.4}, {1.9, 2.4}}, 0}}},
    {"a window of the variation WAEN adds nothing",
     {{op::window_type, 2.5, 1.2, 0.9, 1.5, 'WAEN'}},
     {}},
    {"a door without a frame is its own flagged rectangle",
     {{op::door_type, 2.5, 1.0, 0, 2.1}},
     {{{{2.0, 0}, {3.0, 0}, {3.0, 2.1}, {2.0, 2.1}}, 1}}},
    {"a door's frame widens it, its sides exchanged by equal orientation flags",
     {{op::door_type, 2.5, 1.0, 0, 2.1, 0, fr{0.1, 0.05, 0.2, 0.15}}},
     {{{{1.8, -0.05}, {3.1, -0.05}, {3.1, 2.25}, {1.8, 2.25}}, 1}}},
    {"a window the model has no hole for is its flagged rectangle",
     {{op::window_type, 2.5, 1.2, 0.9, 1.5}, {op::window_type, 3.0, 0.4, 1.0, 0.5}},
     {{{{1.9, 0.9}, {3.1, 0.9}, {3.1, 2.4}, {1.9, 2.4}}, 0},
      {{{2.8, 1.0}, {3.2, 1.0}, {3.2, 1.5}, {2.8, 1.5}}, 1}}},
    {"windows first, then doors",
     {{op::door_type, 1.0, 0.9, 0, 2.1}, {op::window_type, 3.5, 1.0, 1.0, 1.0}},
     {{{{3.0, 1.0}, {4.0, 1.0}, {4.0, 2.0}, {3.0, 2.0}}, 0},
      {{{0.55, 0}, {1.45, 0}, {1.45, 2.1}, {0.55, 2.1}}, 1}}},
};

class wall_openings_collect : public wall_openings_test,
                              public ::testing::WithParamInterface<collect_case> {};

TEST_P(wall_openings_collect, each_opening_gives_its_outline) {
  const collect_case& c = GetParam();
  const auto& w = wall();
  for (const opening_spec& s : c.openings) opening(w, s);
  ASSERT_EQ(collect(w), 0);
  std::vector<polygon_read> got = openings();
  for (polygon_read& p : got) p.points = from_lowest(p.points);
  EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(cases, wall_openings_collect, ::testing::ValuesIn(collect_cases),
                         [](const auto& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// On a curved wall the half width is carried onto the face as an arc: asin(half / r) * r1, r
// the radius of the opening's side less the reveal depth; without a traced outline the window
// is its flagged rectangle.
TEST_F(wall_openings_test, a_curved_wall_measures_the_width_along_its_arc) {
  struct arc_case {
    uint8_t side_value;
    bool inset;
    double r;
  };
  for (const arc_case& c :
       {arc_case{0, false, 5.0}, arc_case{1, false, 4.7}, arc_case{1, true, 4.6}}) {
    SCOPED_TRACE(c.r);
    host::element_record o;
    o.set<eh::type>(op::window_type);
    o.set<op::width>(1.2);
    o.set<op::location>(1.0);
    o.set<op::sill>(0.5);
    o.set<op::height>(1.0);
    o.set<op::inset_flag>(c.inset ? 1 : 0);
    o.set<op::reveal_depth>(0.1);
    host::info_3d_record info;  // no bodies
    info.set<host::info_3d::first_body>(1);
    info.set<host::info_3d::last_body>(0);
    coverings::opening_model model(info.data(), {5, 0, 0}, {0, 5, 0}, {0, 0, 0}, 5.0, 0.0);
    coverings::opening_table scratch;
    ASSERT_TRUE(scratch.create() && scratch.grow_to(4));
    coverings::opening_window win;
    bool rectangle = false;
    int32_t count = 0;
    EXPECT_EQ(coverings::opening_outline(o, true, c.side_value, 5.0, 1.25, 0.3, win, rectangle,
                                         count, scratch, model),
              0);
    const double half = std::asin(0.6 / c.r) * 5.0;
    EXPECT_NEAR(win.left, 1.25 - half, 1e-12);
    EXPECT_NEAR(win.right, 1.25 + half, 1e-12);
    EXPECT_TRUE(rectangle);
    EXPECT_EQ(count, 1);
    model.release();
    scratch.release();
  }
}

// On a straight wall without a traced outline, a reveal inset on the other side than the one
// covered draws the window's rectangle in by the insets; the two side insets swap with the
// opening's orientation.
TEST_F(wall_openings_test, a_reveal_on_the_far_side_draws_the_rectangle_in) {
  struct inset_case {
    const char* name;
    bool inset;
    uint8_t inset_side;
    uint8_t orientation_2;
    double left, right, bottom, top;
  };
  // The window spans 1.5 to 2.5 along the wall and 1 to 2 up it; side insets 0.1 and 0.2,
  // bottom 0.05, top 0.15.
  for (const inset_case& c : {
           inset_case{"no inset", false, 1, 0, 1.5, 2.5, 1.0, 2.0},
           inset_case{"inset on the covered side", true, 0, 0, 1.5, 2.5, 1.0, 2.0},
           inset_case{"inset on the far side", true, 1, 0, 1.6, 2.3, 1.05, 1.85},
           inset_case{"far side, the other orientation", true, 1, 1, 1.7, 2.4, 1.05, 1.85},
       }) {
    SCOPED_TRACE(c.name);
    host::element_record o;
    o.set<eh::type>(op::window_type);
    o.set<op::width>(1.0);
    o.set<op::location>(2.0);
    o.set<op::sill>(1.0);
    o.set<op::height>(1.0);
    o.set<op::inset_flag>(c.inset ? 1 : 0);
    o.set<op::inset_side>(c.inset_side);
    o.set<op::orientation_2>(c.orientation_2);
    o.set<op::side_inset_1>(0.1);
    o.set<op::side_inset_2>(0.2);
    o.set<op::bottom_inset>(0.05);
    o.set<op::top_inset>(0.15);
    host::info_3d_record info;  // no bodies
    info.set<host::info_3d::first_body>(1);
    info.set<host::info_3d::last_body>(0);
    coverings::opening_model model(info.data(), {5, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.0, 0.0);
    coverings::opening_table scratch;
    ASSERT_TRUE(scratch.create() && scratch.grow_to(4));
    coverings::opening_window win;
    bool rectangle = false;
    int32_t count = 0;
    EXPECT_EQ(coverings::opening_outline(o, false, 0, 0.0, 1.0, 0.3, win, rectangle, count, scratch,
                                         model),
              0);
    ASSERT_TRUE(rectangle);
    ASSERT_EQ(count, 1);
    const coverings::opening_polygon& p = *scratch.at(1);
    ASSERT_EQ(p.count, 4);
    EXPECT_NEAR(p.points[1].s, c.left, 1e-12);
    EXPECT_NEAR(p.points[1].z, c.bottom, 1e-12);
    EXPECT_NEAR(p.points[3].s, c.right, 1e-12);
    EXPECT_NEAR(p.points[3].z, c.top, 1e-12);
    model.release();
    scratch.release();
  }
}

// A window on a curved face traced from the face edges in its window: the chains close into
// its outline, which is not flagged, the same on a wall standing higher up. An edge block the
// host will not give fails the trace whole: the window's rectangle stands in, not an outline
// traced from the bodies read after it.
TEST_F(wall_openings_test, a_curved_wall_traces_the_window_from_its_face_edges) {
  constexpr double radius = 5;
  const auto& w = wall();
  for (const double base : {0.0, 2.0}) {
    SCOPED_TRACE(base);
    // The wall's face, then the window's own slab standing in it, as a separate body.
    std::vector<testkit::outline_corner> face;
    for (int32_t i = 0; i <= 12; ++i) face.push_back({0.25 * i, base});
    for (int32_t i = 12; i >= 0; --i) face.push_back({0.25 * i, base + 3});
    const std::vector<testkit::outline_corner> pane{{1.0, base + 1}, {1.5, base + 1},
                                                    {2.0, base + 1}, {2.0, base + 2},
                                                    {1.5, base + 2}, {1.0, base + 2}};
    m3::seed(w.guid(), {testkit::extruded_face(face, testkit::curved_place(radius)),
                        testkit::extruded_face(pane, testkit::curved_place(radius))});
    host::element_record o;
    o.set<eh::type>(op::window_type);
    o.set<op::width>(2 * radius * std::sin(0.5 / radius));
    o.set<op::location>(1.5);
    o.set<op::sill>(1.0);
    o.set<op::height>(1.0);
    host::info_3d_record info;
    ASSERT_EQ(host_element_get_3d_info(1, w.index(), info.data()), host::no_error);
    const double sweep = 0.6;
    for (const bool edges_refused : {false, true}) {
      SCOPED_TRACE(edges_refused ? "the edge block refused" : "the edges held");
      coverings::opening_model model(info.data(),
                                     {radius * std::cos(sweep), radius * std::sin(sweep), 0},
                                     {radius, 0, 0}, {0, 0, 0}, radius, base);
      coverings::opening_table scratch;
      ASSERT_TRUE(scratch.create() && scratch.grow_to(4));
      coverings::opening_window win;
      bool rectangle = true;
      int32_t count = 0;
      if (edges_refused)
        hostsim::faults::arm(
            {"BMAllocateHandle", std::nullopt, 1, 0, hostsim::fault_answer::out_of_memory});
      const int32_t answer = coverings::opening_outline(o, true, 0, radius, 1.0, 0.3, win,
                                                        rectangle, count, scratch, model);
      hostsim::faults::disarm();
      EXPECT_EQ(answer, 0);
      EXPECT_EQ(rectangle, edges_refused);
      ASSERT_EQ(count, 1);
      const coverings::opening_polygon& p = *scratch.at(1);
      std::vector<sz> got;
      for (int32_t i = 1; i <= p.count; ++i) got.push_back({p.points[i].s, p.points[i].z});
      if (edges_refused) {
        EXPECT_THAT(got, ::testing::ElementsAre(sz{win.left, 1}, sz{win.right, 1}, sz{win.right, 2},
                                                sz{win.left, 2}));
      } else {
        EXPECT_EQ(got.size(), 6u);
        for (const sz& q : got) {
          EXPECT_TRUE(q.s > 1.0 - 1e-6 && q.s < 2.0 + 1e-6 && q.z > 1.0 - 1e-6 && q.z < 2.0 + 1e-6)
              << q.s << ", " << q.z;
        }
      }
      model.release();
      scratch.release();
      coverings::rebuild_model_cache().clear();
    }
  }
}

// Chains that meet end to end close into one polygon, whichever way the second runs; a chain
// left open goes.
TEST_F(wall_openings_test, chains_meeting_end_to_end_close_and_open_ones_go) {
  coverings::opening_table t;
  ASSERT_TRUE(t.create() && t.grow_to(8));
  auto put = [&](std::vector<sz> pts) {
    coverings::opening_polygon& p = *t.at(t.count + 1);
    p = {};
    for (const sz& q : pts) p.points[++p.count] = {q.s, q.z};
    ++t.count;
  };
  put({{0, 0}, {1, 0}, {1, 1}});
  put({{5, 5}, {6, 5}});                  // open, meets nothing
  put({{0, 0}, {0, 1}, {1, 1}});          // runs the other way
  put({{2, 0}, {3, 0}, {3, 1}, {2, 0}});  // closed already
  EXPECT_EQ(coverings::close_polygon_chains(t), 0);
  ASSERT_EQ(t.count, 2);
  std::vector<sz> first, second;
  for (int32_t i = 1; i <= t.at(1)->count; ++i)
    first.push_back({t.at(1)->points[i].s, t.at(1)->points[i].z});
  for (int32_t i = 1; i <= t.at(2)->count; ++i)
    second.push_back({t.at(2)->points[i].s, t.at(2)->points[i].z});
  EXPECT_EQ(first, (std::vector<sz>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(second, (std::vector<sz>{{2, 0}, {3, 0}, {3, 1}}));
  t.release();
}

// Polygons of the model that share an edge become one without the shared run; an equal one
// removes its twin; more than a record holds is refused, the table as it was.
TEST_F(wall_openings_test, polygons_sharing_an_edge_merge) {
  auto polygon_of = [](const std::vector<sz>& points) {
    coverings::opening_polygon p;
    for (sz q : points) p.points[++p.count] = {q.s, q.z};
    return p;
  };
  auto points_of = [](const coverings::opening_polygon& p) {
    std::vector<sz> out;
    for (int32_t i = 1; i <= p.count; ++i) out.push_back({p.points[i].s, p.points[i].z});
    return out;
  };
  const std::vector<sz> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  coverings::opening_table t;
  ASSERT_TRUE(t.create() && t.grow_to(4));
  *t.at(1) = polygon_of(square);
  t.count = 1;
  EXPECT_EQ(coverings::merge_polygon_by_edge(polygon_of({{1, 0}, {2, 0}, {2, 1}, {1, 1}}), t), 0);
  ASSERT_EQ(t.count, 1);
  EXPECT_EQ(t.at(1)->count, 4) << "4 + 4 - 2 * 2";
  EXPECT_EQ(points_of(*t.at(1)), (std::vector<sz>{{2, 0}, {2, 1}, {0, 1}, {0, 0}}));

  // P walked the other way round shares R's edge in the same direction: R is walked backwards.
  coverings::opening_table same_way;
  ASSERT_TRUE(same_way.create() && same_way.grow_to(4));
  *same_way.at(1) = polygon_of(square);
  same_way.count = 1;
  EXPECT_EQ(
      coverings::merge_polygon_by_edge(polygon_of({{1, 0}, {1, 1}, {2, 1}, {2, 0}}), same_way), 0);
  ASSERT_EQ(same_way.count, 1);
  EXPECT_EQ(points_of(*same_way.at(1)), (std::vector<sz>{{2, 1}, {2, 0}, {0, 0}, {0, 1}}));
  same_way.release();

  coverings::opening_polygon twin = *t.at(1);
  std::rotate(twin.points + 1, twin.points + 3, twin.points + 5);
  EXPECT_EQ(coverings::merge_polygon_by_edge(twin, t), 0);
  EXPECT_EQ(t.count, 0) << "an equal polygon removes its twin";

  // 10 points and 80 sharing one edge with them: 86 would pass the record.
  coverings::opening_polygon& ten = *t.at(1);
  ten = {};
  for (int32_t i = 0; i < 9; ++i) ten.points[++ten.count] = {i * 0.1, 0};
  ten.points[++ten.count] = {0.4, 1};
  t.count = 1;
  const coverings::opening_polygon before = ten;
  coverings::opening_polygon big;
  big.points[++big.count] = {0.1, 0};
  big.points[++big.count] = {0, 0};
  for (int32_t i = 0; i < 78; ++i) big.points[++big.count] = {-0.01 * i, -0.1 - 0.01 * i};
  EXPECT_EQ(coverings::merge_polygon_by_edge(big, t), coverings::too_many_points);
  EXPECT_EQ(t.count, 1);
  EXPECT_EQ(std::memcmp(t.at(1), &before, sizeof before), 0);
  t.release();
}

// A hole of 100 points would pass a record: that window is left out, the other kept, and
// nothing is written past a record (the sanitizer build checks the writes).
TEST_F(wall_openings_test, an_opening_of_100_points_is_left_out_and_the_others_kept) {
  const auto& w = wall();
  opening(w, {op::window_type, 1.5, 1.0, 1.0, 1.0});
  opening(w, {op::window_type, 3.5, 1.0, 1.0, 1.0});
  m3::mesh_builder b;
  auto v = [&](double s, double z) { return b.add_vertex(s, 0, z); };
  std::vector<int32_t> outer{v(0, 0), v(5, 0), v(5, 3), v(0, 3)};
  std::vector<int32_t> round, square{v(3, 1), v(4, 1), v(4, 2), v(3, 2)};
  for (int32_t i = 0; i < 100; ++i) {
    const double a = 2 * 3.14159265358979 * i / 100;
    round.push_back(v(1.5 + 0.5 * std::cos(a), 1.5 + 0.5 * std::sin(a)));
  }
  b.add_face({outer, round, square}, {0, -1, 0}, 1);
  m3::seed(w.guid(), {b.take()});
  ASSERT_EQ(collect(w), 0);
  const auto got = openings();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(from_lowest(got[0].points), (std::vector<sz>{{3, 1}, {4, 1}, {4, 2}, {3, 2}}));
}

host::fn::element_get_memo g_real_memo = nullptr;
host::guid g_stray{};

// The wall's lists as a careless host might hand them: the window block 7 bytes longer than its
// entries, the door block naming a door of another wall.
int32_t careless_memo(host::module_token t, const void* guid, void* memo, uint32_t mask) {
  const int32_t code = g_real_memo(t, guid, memo, mask);
  if (code != host::no_error) return code;
  namespace em = host::element_memo;
  char* windows = host::read<em::windows>(memo);
  const int32_t size = windows ? BMGetPtrSize(windows) : 0;
  char* longer = BMAllocatePtr(size + 7, 0, 0);
  if (windows) std::memcpy(longer, windows, std::size_t(size));
  std::memset(longer + size, 0x5A, 7);
  if (windows) BMKillPtr(&windows);
  host::write<em::windows>(memo, longer);
  char* doors = BMAllocatePtr(16, 0, 0);
  std::memcpy(doors, g_stray.bytes.data(), 16);
  if (char* old = host::read<em::doors>(memo)) BMKillPtr(&old);
  host::write<em::doors>(memo, doors);
  return code;
}

// Bad answers: a GUID block whose size is not a multiple of 16 is read by whole entries; an
// opening naming another wall is left out; a polygon-edge range past the body's edges is not
// read, and its window stands as its rectangle.
TEST_F(wall_openings_test, bad_answers_are_read_within_their_sizes) {
  const auto& other = wall();
  const auto& w = wall();
  opening(w, {op::window_type, 2.5, 1.2, 0.9, 1.5});
  g_stray = opening(other, {op::door_type, 1.0, 0.9, 0, 2.1});
  g_real_memo = host_stub<host::fn::element_get_memo>(host::slot::element_get_memo);
  redirect(host::slot::element_get_memo, reinterpret_cast<void*>(&careless_memo));
  ASSERT_EQ(collect(w), 0);
  auto got = openings();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].rectangle, 0);

  // The face polygon's polygon-edge range runs far past the body's edges.
  m3::mesh_builder b;
  auto v = [&](double s, double z) { return b.add_vertex(s, 0, z); };
  b.add_face(
      {{v(0, 0), v(5, 0), v(5, 3), v(0, 3)}, {v(1.9, 0.9), v(3.1, 0.9), v(3.1, 2.4), v(1.9, 2.4)}},
      {0, -1, 0}, 1);
  m3::body broken = b.take();
  broken.polygons[0].last_reference = 1 << 30;
  m3::seed(w.guid(), {std::move(broken)});
  coverings::wall_tables().openings.count = 0;
  ASSERT_EQ(collect(w), 0);
  got = openings();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].rectangle, 1);
  EXPECT_EQ(from_lowest(got[0].points),
            (std::vector<sz>{{1.9, 0.9}, {3.1, 0.9}, {3.1, 2.4}, {1.9, 2.4}}));
}

// K windows on one wall: the host is asked a constant number of calls more for each further
// opening, and the table is the one built with every read going to the host.
TEST_F(wall_openings_test, host_calls_grow_by_a_constant_per_opening) {
  std::vector<uint64_t> calls;
  for (int32_t k : {1, 2, 4, 8}) {
    SCOPED_TRACE(k);
    const auto& w = wall(2.0 * k + 1);
    for (int32_t i = 0; i < k; ++i) opening(w, {op::window_type, 1.5 + 2.0 * i, 1.0, 1.0, 1.0});
    std::vector<std::vector<polygon_read>> tables;
    for (bool cached : {false, true}) {
      coverings::model_cache::set_enabled(cached);
      coverings::wall_tables().openings.count = 0;
      hostsim::faults::set_call_log(true);
      const std::size_t before = hostsim::faults::calls().size();
      ASSERT_EQ(collect(w), 0);
      uint64_t n = 0;
      for (std::size_t i = before; i < hostsim::faults::calls().size(); ++i)
        n += hostsim::faults::calls()[i].slot != 0;
      hostsim::faults::set_call_log(false);
      if (cached) calls.push_back(n);
      tables.push_back(openings());
    }
    EXPECT_EQ(tables[0], tables[1]);
    EXPECT_EQ(tables[1].size(), std::size_t(k));
  }
  const uint64_t per = calls[1] - calls[0];
  EXPECT_EQ(calls[2] - calls[1], 2 * per);
  EXPECT_EQ(calls[3] - calls[2], 4 * per);
}

}  // namespace
