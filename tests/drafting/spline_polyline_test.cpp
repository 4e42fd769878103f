// Splines write the host's own memo, their control points untouched; polylines answer their
// position from their path and use no attribute but their layer.
#include <gmock/gmock.h>

#include <cstring>

#include "drafting/drafting_fixture.h"
#include "elements/element_support.h"
#include "framework/drafting/spline_polyline.h"
#include "kit/outline_memo.h"

namespace {

using namespace Archi_frame;
using element_support::signed_attribute;
using ::testing::ElementsAre;
namespace sp = host::spline;
namespace pl = host::polyline;
namespace em = host::element_memo;
namespace eh = host::element_header;

// The control points as the host keeps them: bytes the add-on never reads.
const std::vector<unsigned char> control_points = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                   12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                   23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

// Tests put a record and its memo parts straight into the simulated host, wrap the record in an
// Archi_spline or Archi_polyline, and then check the wrapper's own copy or what the host has
// stored after a write. Spline control points are compared byte for byte. Polyline memos are built
// from coordinates and contour ends, while the counts in the record can be set apart from them to
// make an element that cannot be read.
class spline_polyline : public drafting_test::drafting_fixture {
 protected:
  const hostsim::stored_element& seed_spline() {
    // A fresh record, not the type's defaults: only the memo flag and the layer are set here, and
    // the pen test relies on the second pen being 0.
    host::element_record r;
    r.set<eh::has_memo>(1);
    r.set<eh::layer>(1);
    return seed(sp::type, r, {{em::coords::offset, control_points}});
  }
  // An open polyline through the points, its counts at 184 as given (else as they are).
  const hostsim::stored_element& seed_polyline(const std::vector<std::array<double, 2>>& points,
                                               int32_t count = -1) {
    host::element_record r = store().defaults(pl::type, 0);
    // The filler at index 0 moves the points up by one: three points give four coordinates and the
    // ends {0, 3}, while the count stays 3.
    std::vector<std::array<double, 2>> coords{{0, 0}};
    coords.insert(coords.end(), points.begin(), points.end());
    const host::polygon_counts_record c =
        testkit::counts_of(count < 0 ? int32_t(points.size()) : count, 1, 0);
    std::memcpy(r.data() + pl::counts_offset, c.data(), c.size);
    r.set<eh::has_memo>(1);
    return seed(pl::type, r,
                {{em::coords::offset, testkit::bytes_of(coords)},
                 {em::contour_ends::offset,
                  testkit::bytes_of(std::vector<uint32_t>{0, uint32_t(points.size())})}});
  }
};

TEST_F(spline_polyline, a_spline_stores_with_the_hosts_memo_and_its_control_points_intact) {
  const hostsim::stored_element& e = seed_spline();
  Archi_spline s(e.record.full(), &plan(), nullptr);
  host::element_memo_record memo;
  // The spline has no memo of its own to offer, so store has to write with the one it reads from
  // the host.
  EXPECT_FALSE(s.memo_fill(memo));
  EXPECT_FALSE(s.memo_load());
  s.set_pen_1(signed_attribute(1, 5));
  ASSERT_TRUE(s.store(nullptr, nullptr));
  EXPECT_NE(memo_of_last_write(), "none");
  const std::string kept = stored_part(s.get_guid(), em::coords::offset);
  EXPECT_EQ(std::vector<unsigned char>(kept.begin(), kept.end()), control_points);
  EXPECT_EQ(store().find(s.get_guid())->record.get<sp::pen_1>(), 5);

  mark();
  // With that read refused, store must stop before any write call, not write the record without
  // its memo.
  host().inject({"element_get_memo", std::nullopt, 0, host::err_generic});
  EXPECT_FALSE(s.store(nullptr, nullptr)) << "no memo to write with";
  EXPECT_EQ(writes(), 0);
}

TEST_F(spline_polyline, a_new_spline_reads_no_defaults_and_creates_with_an_empty_memo) {
  mark();
  Archi_spline s;
  // The constructor leaves the host's defaults alone, so the type checked next is one it sets
  // itself.
  EXPECT_EQ(calls_of("element_get_defaults"), 0);
  EXPECT_EQ(s.get_type(), sp::type);
  ASSERT_TRUE(s.create(&plan()));
  EXPECT_NE(s.get_index(), 0);
  EXPECT_FALSE(has_part(s.get_guid(), em::coords::offset));
}

TEST_F(spline_polyline, spline_pens_and_line_type) {
  Archi_spline s(seed_spline().record.full(), &plan(), nullptr);
  // The first number is the kind of attribute, here 1 for pens and 3 for line types; the second is
  // the index that the setters put in the record.
  const signed_attribute pen_4(1, 4), pen_9(1, 9);
  s.set_pen_1(pen_4);
  EXPECT_EQ(s.record().get<sp::pen_1>(), 4);
  EXPECT_EQ(s.record().get<sp::pen_2>(), 0);
  // One matching pen is enough: the second is still 0 here.
  EXPECT_TRUE(s.uses_pen(pen_4)) << "the pen at 118 alone";
  s.set_pen_2(pen_9);
  EXPECT_EQ(s.record().get<sp::pen_2>(), 9);
  EXPECT_TRUE(s.uses_pen(pen_9));
  s.set_line_type(signed_attribute(3, 2));
  EXPECT_EQ(s.get_line_type_index(), 2);
  EXPECT_TRUE(s.uses_line_type(signed_attribute(3, 2)));
  s.set_id_string("Spline-ID-too-long");
  // The 18 characters given are cut to the first 15.
  EXPECT_EQ(s.get_id_string(), "Spline-ID-too-l");
}

TEST_F(spline_polyline, a_polylines_position_is_its_path_box_centre) {
  Archi_polyline p(seed_polyline({{0, 0}, {4, 0}, {4, 2}}).record.full(), &plan(), nullptr);
  Archi_point at;
  ASSERT_TRUE(p.get_position(at));
  // The box runs from (0,0) to (4,2), so its centre is (2,1). The mean of the three points would
  // be (8/3, 2/3), which tells the two rules apart.
  EXPECT_EQ(at, Archi_point(2, 1, 0));
  ASSERT_TRUE(p.reload());
  // Asking for the position had loaded the path; reload drops the flag so that the next use reads
  // it again.
  EXPECT_FALSE(p.loaded());
}

// A polyline writes its own path: a stored one given a new path stores it, counts and all, and a
// new one is created with the path it was given.
TEST_F(spline_polyline, a_polyline_stores_and_creates_its_own_path) {
  // Points and the sweeps of the edges starting at them.
  using point_and_sweep = std::pair<Archi_point, double>;
  // Wraps the stored record anew, so that nothing held by the writing object can stand in for what
  // the host has. The points are copied out because the path goes with the local wrapper.
  const auto read_back = [&](const host::guid& g) {
    Archi_polyline p(store().find(g)->record.full(), &plan(), nullptr);
    std::vector<point_and_sweep> out;
    if (const Archi_path* path = p.get_path())
      for (int32_t i = 0; i < path->point_count(); ++i)
        out.push_back({*(*path)[i], (*path)[i]->angle()});
    return out;
  };
  const std::vector<Archi_point> triangle = {{1, 1, 0}, {5, 1, 0}, {5, 4, 0}};
  // Seeded with two points and given three, so the old counts would no longer fit the new path.
  Archi_polyline stored(seed_polyline({{0, 0}, {4, 0}}).record.full(), &plan(), nullptr);
  stored.set_path(Archi_path(triangle, false));
  ASSERT_TRUE(stored.store(nullptr, nullptr));
  EXPECT_THAT(read_back(stored.get_guid()),
              ElementsAre(point_and_sweep{triangle[0], 0}, point_and_sweep{triangle[1], 0},
                          point_and_sweep{triangle[2], 0}));
  // Both edges bent: two arcs, each with its own sweep.
  Archi_path bent(triangle, false);
  // A sweep belongs to the point where its edge starts. In this open path the third point starts
  // no edge and gets none.
  bent[0]->set_angle(0.5);
  bent[1]->set_angle(-1.0);
  stored.set_path(bent);
  ASSERT_TRUE(stored.store(nullptr, nullptr));
  const auto arcs = read_back(stored.get_guid());
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_NEAR(arcs[0].second, 0.5, 1e-12);
  EXPECT_NEAR(arcs[1].second, -1.0, 1e-12);
  const host::polygon_counts_record counts(store().find(stored.get_guid())->record.full().data() +
                                           pl::counts_offset);
  // The count leaves out the filler coordinate: 3 for three points, not 4.
  EXPECT_EQ(counts.get<host::polygon_counts::coords>(), 3);

  // This one has no element in the host yet, so its path can only come from set_path.
  Archi_polyline made;
  made.set_path(Archi_path(triangle, false));
  ASSERT_TRUE(made.create(&plan()));
  EXPECT_EQ(read_back(made.get_guid()).size(), 3u);
  EXPECT_EQ(read_back(made.get_guid())[2].first, triangle[2]);
}

TEST_F(spline_polyline, an_unreadable_polyline_answers_no_position) {
  // Each row fails for one reason. The count 7 claims more than the three points seeded; -1 keeps
  // the true count, leaving the refused read as the only obstacle.
  struct row {
    const char* name;
    int32_t count;
    bool refuse_memo;
  } rows[] = {
      {"counts beyond the coordinates", 7, false},
      {"the memo read refused", -1, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    Archi_polyline p(seed_polyline({{0, 0}, {4, 0}, {4, 2}}, r.count).record.full(), &plan(),
                     nullptr);
    if (r.refuse_memo) host().inject({"element_get_memo", std::nullopt, 1, host::err_generic});
    // Starts from values that no seeded path would give, so that a failed call which still wrote
    // to it would show.
    Archi_point at(5, 6, 7);
    EXPECT_FALSE(p.get_position(at));
    EXPECT_EQ(at, Archi_point(5, 6, 7));
    // Nothing half read may stay behind in the held path.
    EXPECT_EQ(p.held_path().point_count(), 0);
  }
}

TEST_F(spline_polyline, a_polyline_uses_its_layer_only) {
  Archi_polyline p(seed_polyline({{0, 0}, {4, 0}}).record.full(), &plan(), nullptr);
  ASSERT_EQ(p.get_line_type_index(), 1);
  EXPECT_EQ(p.line_type_name(), "Solid Line");
  // The line type is the one the polyline has, index 1, so the false answer below means that the
  // kind is passed over, not that the index differs.
  const signed_attribute own_line_type(3, 1), layer(2, 1), pen(1, 1);
  EXPECT_FALSE(p.uses_attribute(&own_line_type));
  EXPECT_FALSE(p.uses_attribute(&pen));
  EXPECT_TRUE(p.uses_attribute(&layer));
  EXPECT_FALSE(p.uses_attribute(nullptr));
  p.replace_attribute(&own_line_type);
  EXPECT_FALSE(p.is_modified()) << "the line type is not replaced";

  // No line type in the host has index 77: the lookup gives null and the name is empty, not that
  // of the earlier line type.
  p.record().set<pl::line_type>(77);
  EXPECT_EQ(p.line_type(), nullptr);
  EXPECT_EQ(p.line_type_name(), "");
}

}  // namespace
